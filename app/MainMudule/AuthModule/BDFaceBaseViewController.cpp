/*
 * Shows the front camera's picture in a round window and passes its frames on for judging, with
 * prompts, a progress ring, action demonstrations and a time-out panel around it. Frames travel
 * from the capture device on its serial queue to the controller, which posts the picture to the
 * main thread and calls faceProcesss on the camera queue. The atomic flags runningStatus_ and
 * hasFinished_ gate that path at its two ends, while session start and stop are queued behind each
 * other. Demonstration pictures may be loaded off the main thread, so an action asked for too
 * early is held until they are ready. The delegate has to be attached before the session starts,
 * which viewWillAppear does on each appearance.
 */
#include "MainMudule/AuthModule/BDFaceBaseViewController.h"

#include "Shared/ATHasHomeIndicatorInset.h"
#include "foundation/Log.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/RunLoop.h"
#include "foundation/WeakSelf.h"
#include "kits/faceliveness/FaceLiveness.h"
#include "uikit/controllers/UIAlertController.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/drawing/CAShapeLayer.h"
#include "uikit/drawing/CGContext.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/UIFont.h"
#include "uikit/views/UITapGestureRecognizer.h"

#include <cmath>
#include <cstdio>

// --- the action demonstration --------------------------------------------------------------------------------------

namespace {

// Frame counts by action index, in the order of the action names: 16 for index 0, 12 for index 1
// and 18 for each of the rest. frameNames builds picture names from them, so a count must match
// the pictures in the bundle.
constexpr int kDemonstrationFrames[BDFaceRemindAnimationView::kActionCount] = {16, 12, 18, 18, 18, 18, 18};

} // namespace

// Logs after the base class has drawn, and clears the mark so that later frames of the same run
// stay silent. A redraw while no animation runs leaves the mark in place for the frame that
// counts.
void BDFaceDemonstrationImageView::drawRect(CGRect rect) {
    UIImageView::drawRect(rect);
    if (!announced_ || !isAnimating())
        return;
    LOG_INFO("face check: demonstration of action {} drawn", *announced_);
    announced_.reset();
}

BDFaceRemindAnimationView::BDFaceRemindAnimationView(CGRect frame) : UIView(frame) {
    setBackgroundColor(UIColor::clearColor());
    setUserInteractionEnabled(false);
    // The picture view has a fixed size of 86.7 x 113.3 and is centred: in a frame 262.5 wide its
    // left edge is at (262.5 - 86.7) / 2 = 87.9.
    imageView_ = std::make_shared<BDFaceDemonstrationImageView>(
        CGRectMake((frame.size.width - 86.7) / 2, (frame.size.height - 113.3) / 2, 86.7, 113.3));
    addSubview(imageView_);
}

// Numbers start at 1 and are padded to two digits: action 2 gives "2_01" to "2_09", then "2_10" to
// "2_18". An index outside 0 to 6 gives an empty list, which also keeps the count table from being
// read out of range.
std::vector<std::string> BDFaceRemindAnimationView::frameNames(int action) {
    std::vector<std::string> names;
    if (action < 0 || action >= kActionCount)
        return names;
    char name[16];
    for (int j = 1; j <= kDemonstrationFrames[action]; ++j) {
        std::snprintf(name, sizeof name, j < 10 ? "%d_0%d" : "%d_%d", action, j);
        names.emplace_back(name);
    }
    return names;
}

// The images are dropped at once; the gain is that imageNamed has them cached for setActionImages.
// The task touches no view object, so it may outlive the page that started it.
void BDFaceRemindAnimationView::warmFrames() {
    dispatch_async(dispatch_get_global_queue(0), [] {
        for (int action = 0; action < kActionCount; ++action)
            for (const std::string& name : frameNames(action))
                (void)UIImage::imageNamed(name);
    });
}

// Builds the whole map in a local first and takes the lock just to move it in, so the main thread
// does not wait on picture loading.
void BDFaceRemindAnimationView::setActionImages() {
    if (isImageSuccess_)
        return;
    std::map<std::string, std::vector<UIImagePtr>> dict;
    for (int action = 0; action < kActionCount; ++action) {
        std::vector<UIImagePtr>& frames = dict[std::to_string(action)];
        for (const std::string& name : frameNames(action))
            frames.push_back(UIImage::imageNamed(name));
    }
    std::lock_guard lock(mutex_);
    imageDict_ = std::move(dict);
    // Set after the map is filled: a reader that sees true must find the frames there.
    isImageSuccess_ = true;
}

// Either plays the action now or parks it in pendingAction_. A second early request replaces the
// first, so the latest one is played once the pictures arrive.
void BDFaceRemindAnimationView::startActionAnimating(int action) {
    if (action < 0 || action >= kActionCount)
        return;
    if (!isImageSuccess_) {
        pendingAction_ = action;
        return;
    }
    pendingAction_.reset();
    std::vector<UIImagePtr> frames;
    {
        std::lock_guard lock(mutex_);
        auto found = imageDict_.find(std::to_string(action));
        if (found == imageDict_.end())
            return;
        // Copies the list under the lock and lets go of it before any view call.
        frames = found->second;
    }
    imageView_->setAnimationImages(std::move(frames));
    imageView_->setAnimationRepeatCount(1);
    imageView_->setAnimationDuration(3);
    // Marks the action before the animation starts, so that the first frame drawn finds the mark.
    imageView_->announce(action);
    imageView_->startAnimating();
}

// Does nothing when no action is held or the pictures are not there yet. startActionAnimating
// clears the held action itself, so a second call does not replay it.
void BDFaceRemindAnimationView::startPendingAction() {
    if (pendingAction_ && isImageSuccess_)
        startActionAnimating(*pendingAction_);
}

void BDFaceRemindAnimationView::stopActionAnimating() {
    // Without this a held action would still count as animating in isActionAnimating and could
    // start after the stop.
    pendingAction_.reset();
    imageView_->stopAnimating();
}

bool BDFaceRemindAnimationView::isActionAnimating() const {
    return pendingAction_.has_value() || imageView_->isAnimating();
}

// --- camera -------------------------------------------------------------------------------------------------------

std::shared_ptr<BDFaceVideoCaptureDevice> BDFaceVideoCaptureDevice::create() {
    return std::shared_ptr<BDFaceVideoCaptureDevice>(new BDFaceVideoCaptureDevice);
}

// Blocks queued by stopSession hold weak references and do nothing once the object is gone, so the
// session is stopped here directly.
BDFaceVideoCaptureDevice::~BDFaceVideoCaptureDevice() {
    if (session_)
        session_->stopRunning();
}

void BDFaceVideoCaptureDevice::setDelegate(std::weak_ptr<CaptureDataOutputProtocol> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

// Turns the weak reference into a strong one under the lock, so the receiver stays alive for the
// length of the caller's use. Null means that it was detached or destroyed.
std::shared_ptr<CaptureDataOutputProtocol> BDFaceVideoCaptureDevice::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

// Queues the work and returns at once. As the queue is serial, a stop followed by a start runs in
// that order, which the restart after a time-out depends on.
void BDFaceVideoCaptureDevice::startSession() {
    std::weak_ptr<BDFaceVideoCaptureDevice> weak = weak_from_this();
    dispatch_async(queue_, [weak] {
        if (auto self = weak.lock())
            self->startOnQueue();
    });
}

void BDFaceVideoCaptureDevice::stopSession() {
    std::weak_ptr<BDFaceVideoCaptureDevice> weak = weak_from_this();
    dispatch_async(queue_, [weak] {
        if (auto self = weak.lock())
            self->stopOnQueue();
    });
}

// Camera queue. Opens the front camera, wires the output and starts the session; a repeated start
// without a stop between them is ignored.
void BDFaceVideoCaptureDevice::startOnQueue() {
    if (isSessionBegin_)
        return;
    isSessionBegin_ = true;
    AVCaptureDeviceRef device;
    // Has no break, so with several front cameras the last one listed is used. With none, device
    // stays null and the failure branch below is taken.
    for (const auto& d : AVCaptureDevice::devicesWithMediaType(AVMediaTypeVideo))
        if (d->position() == AVCaptureDevicePosition::front)
            device = d;
    const auto permission = AVCaptureDevice::authorizationStatusForMediaType(AVMediaTypeVideo);
    // A missing camera and a permission other than authorized are folded into the same failed
    // result, so both reach the delegate through captureError. A status that is still undecided
    // counts as a failure too, since nothing here asks for permission.
    auto input = device && permission == AVAuthorizationStatus::authorized
                     ? AVCaptureDeviceInput::deviceInputWithDevice(device)
                     : Result<std::shared_ptr<AVCaptureDeviceInput>, MediaError>(
                           failure(makeMediaError(AVErrorNoDataCaptured, "no front camera")));
    session_ = AVCaptureSession::create();
    // On failure the session is still built, without an input, and isSessionBegin_ stays true. The
    // error is therefore reported once per start, and a later stop clears the state for another
    // try.
    if (!input) {
        if (auto d = delegate())
            d->captureError();
    } else {
        input_ = input.value();
        session_->addInput(input_);
    }
    output_ = AVCaptureVideoDataOutput::create();
    // The device owns the output, so the output gets a weak reference back to it. Passing queue_
    // makes frames arrive on the same queue as start and stop.
    output_->setSampleBufferDelegate(weak_from_this(), queue_);
    session_->addOutput(output_);
    if (auto connection = output_->connectionWithMediaType(AVMediaTypeVideo)) {
        connection->videoOrientation = AVCaptureVideoOrientation::portrait;
        connection->videoMirrored = true;
    }
    session_->startRunning();
}

// Camera queue. Drops the input and output with the session, so the next start builds all three
// anew.
void BDFaceVideoCaptureDevice::stopOnQueue() {
    if (!isSessionBegin_ || !session_)
        return;
    isSessionBegin_ = false;
    session_->stopRunning();
    session_.reset();
    input_.reset();
    output_.reset();
}

void BDFaceVideoCaptureDevice::captureOutputDidOutputSampleBuffer(AVCaptureOutput&, const CMSampleBufferRef& buffer,
                                                                  AVCaptureConnection& connection) {
    // Tested before the image is made, so paused frames cost no conversion. The session itself
    // keeps running while this flag is off.
    if (!runningStatus_)
        return;
    auto d = delegate();
    if (!d)
        return;
    if (auto image = CMSampleBufferCopyImage(buffer, &connection, 480, 640))
        d->captureOutputSampleBuffer(image);
}

// --- ring ---------------------------------------------------------------------------------------------------------

void BDFaceCycleProgressView::setPercent(double percent) {
    percent_ = std::clamp(percent, 0.0, 1.0);
    setNeedsDisplay();
}

int BDFaceCycleProgressView::colouredTicks() const {
    // Rounds down, so a tick is coloured once it is fully earned: 3 of 7 actions give 60 x 0.4286
    // = 25.7 and 25 ticks. The small addend keeps a product that lands a hair below a whole
    // number, such as 41.9999999999999, from losing its tick.
    return static_cast<int>(std::floor(60 * percent_ + 1e-9));
}

void BDFaceCycleProgressView::drawRect(CGRect) {
    CGContext* ctx = UIGraphicsGetCurrentContext();
    if (!ctx)
        return;
    const double side = bounds().size.width;
    // Works from the width alone, so the view is expected to be square; centre and radius are both
    // half the side.
    const double r = side / 2, c = side / 2;
    auto ticks = [&](int count, double startAngle, const UIColor& colour) {
        ctx->setLineWidth(2);
        ctx->setStrokeColor(colour);
        for (int i = 0; i < count; ++i) {
            // Ticks are 6 degrees apart, and each runs from 10 points inside the radius out to the
            // radius.
            const double a = startAngle + i * 2 * M_PI / 60;
            ctx->beginPath();
            ctx->moveToPoint(c + (r - 10) * std::cos(a), c + (r - 10) * std::sin(a));
            ctx->addLineToPoint(c + r * std::cos(a), c + r * std::sin(a));
            ctx->strokePath();
        }
    };
    ticks(60, 0, lineBgColor);
    // Drawn over the grey pass. Starting at -90 degrees puts the first tick at 12 o'clock, and
    // with y pointing down a growing angle goes clockwise. As -90 is a multiple of 6, coloured
    // ticks land exactly on grey ones.
    ticks(colouredTicks(), -M_PI / 2, scaleColor);
}

// --- the screen ---------------------------------------------------------------------------------------------------

BDFaceBaseViewController::BDFaceBaseViewController() {
    videoCapture_ = BDFaceVideoCaptureDevice::create();
}

BDFaceBaseViewController::~BDFaceBaseViewController() {
    // Removal goes by address, because a weak reference to this object can no longer be locked
    // during destruction.
    NSNotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
    videoCapture_->setDelegate({});
    videoCapture_->stopSession();
}

// Builds the views from back to front, so the order of the addSubview calls matters: picture,
// white cover, texts and decoration, then the time-out panel. Vertical places are scaled from a
// height of 667.
void BDFaceBaseViewController::viewDidLoad() {
    view()->setBackgroundColor(UIColor::whiteColor());
    setTitle("实名认证");
    const CGRect screen = UIScreen::mainScreen().bounds();
    const double W = screen.size.width, H = screen.size.height;
    const double s = 0.7;
    detectRect_ = CGRectMake(W * (1 - s) / 2, H * (1 - s) / 2, W * s, H * s);
    // On a 375 x 667 screen the circle is 262.5 wide at x 56.25, y 175.
    const CGRect circle = CGRectMake(W * (1 - s) / 2, H * 175 / 667, W * s, W * s);
    // A full-width square around the same centre: on 375 x 667 it starts at y 175 - 56.25 =
    // 118.75, and both centres lie at y 306.25.
    previewRect_ = CGRectMake(0, H * 175 / 667 - W * (1 - s) / 2, W, W);
    displayImageView_ = UIImageView::create();
    displayImageView_->setFrame(circle);
    displayImageView_->setContentMode(UIViewContentMode::scaleAspectFill);
    displayImageView_->layer().setCornerRadius(circle.size.width / 2);
    displayImageView_->setClipsToBounds(true);
    view()->addSubview(displayImageView_);

    auto cover = UIView::create(screen);
    cover->setBackgroundColor(UIColor::whiteColor());
    auto hole = CAShapeLayer::layer();
    CGPath path;
    path.addRect(screen);
    path.addEllipseInRect(circle);
    hole->setFrame(screen);
    hole->setPath(path);
    // Under the even-odd rule the ellipse inside the rectangle counts twice and is left unfilled.
    // The mask is thus empty there, and the white cover lets the camera picture through in the
    // circle.
    hole->setFillRule(kCAFillRuleEvenOdd);
    hole->setFillColor(UIColor::blackColor());
    cover->layer().setMask(hole);
    // The cover spans the whole screen and would otherwise take touches meant for views below it.
    cover->setUserInteractionEnabled(false);
    view()->addSubview(cover);

    // Grows the circle by 17 points on each side. With ticks 10 points long, a gap of 7 remains
    // between picture and ring.
    circleProgressView_ = std::make_shared<BDFaceCycleProgressView>(CGRectInset(circle, -17, -17));
    // This and the ring are created here without being added to the view.
    remindAnimationView_ = std::make_shared<BDFaceRemindAnimationView>(circle);
    remindLabel_ = UILabel::create(CGRectMake(0, H * 103.3 / 667, W, 22));
    remindLabel_->setFont(UIFont::boldSystemFontOfSize(22));
    remindLabel_->setTextAlignment(NSTextAlignment::center);
    view()->addSubview(remindLabel_);
    remindDetailLabel_ = UILabel::create(CGRectMake(0, H * 139.3 / 667, W, 16));
    remindDetailLabel_->setFont(UIFont::systemFontOfSize(16));
    remindDetailLabel_->setTextColor(UIColor::colorWithWhite(0.4, 1));
    remindDetailLabel_->setTextAlignment(NSTextAlignment::center);
    // Hidden until warningStatus has a second line to show.
    remindDetailLabel_->setHidden(true);
    view()->addSubview(remindDetailLabel_);
    createVoiceSwitch();
    auto pattern = UIImageView::create(UIImage::imageNamed("bg_bottom_pattern"));
    pattern->setFrame(CGRectMake(0, view()->frame().size.height - 221, W, 221));
    view()->addSubview(pattern);
    auto credit = UILabel::create(CGRectMake(0, view()->frame().size.height - 27, W, 12));
    // The judge is asked once, at load, so this line does not follow a judge that is set later.
    auto judge = FaceLivenessConfig::shared().judge();
    credit->setText(judge && judge->isScripted() ? "演示判定：人脸动作按脚本通过，未分析画面"
                                                 : "人脸核验由 Quillory 提供");
    credit->setFont(UIFont::systemFontOfSize(12));
    credit->setTextColor(UIColor::colorWithWhite(0.8, 1));
    credit->setTextAlignment(NSTextAlignment::center);
    view()->addSubview(credit);
    auto guide = UIImageView::create(UIImage::imageNamed("icon_auth_step_3_guide"));
    guide->setFrame(CGRectMake(W / 2 - 142, 12, 286, 47));
    view()->addSubview(guide);
    createTimeOutPanel();

    auto weak = weakSelf(this);
    auto& centre = NSNotificationCenter::defaultCenter();
    // The handlers are virtual; by default they flip hasFinished_, which drops frames while the
    // app is inactive and leaves the camera session as it is. Both closures hold the screen
    // weakly, so a registration does not keep it alive.
    centre.addObserver(weak, UIApplicationWillResignActiveNotification, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->onAppWillResignAction();
    });
    centre.addObserver(weak, UIApplicationDidBecomeActiveNotification, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->onAppBecomeActive();
    });
}

namespace {

UIFont mediumFont(double size) {
    // Uses the bold system font of the same size when the named one cannot be made.
    return UIFont::fontWithName("PingFangSC-Medium", size).value_or(UIFont::boldSystemFontOfSize(size));
}

std::shared_ptr<UILabel> centredLabel(CGRect frame, const std::string& text, double size, UIColor colour) {
    auto label = UILabel::create(frame);
    label->setText(text);
    label->setFont(mediumFont(size));
    label->setTextColor(colour);
    label->setTextAlignment(NSTextAlignment::center);
    // These labels lie over the panel's buttons as siblings, so touches have to pass through them
    // to the button below.
    label->setUserInteractionEnabled(false);
    return label;
}

// A button of the time-out panel drawn by its pictures (pressed for both selected and highlighted).
std::shared_ptr<UIButton> panelButton(CGRect frame, const char* normal, const char* pressed, const char* disabled) {
    auto button = UIButton::buttonWithType(UIButtonType::custom);
    button->setFrame(frame);
    button->layer().setCornerRadius(22);
    button->setClipsToBounds(true);
    button->setBackgroundImage(UIImage::imageNamed(normal), UIControlStateNormal);
    button->setBackgroundImage(UIImage::imageNamed(pressed), UIControlStateSelected);
    button->setBackgroundImage(UIImage::imageNamed(pressed), UIControlStateHighlighted);
    if (disabled)
        button->setBackgroundImage(UIImage::imageNamed(disabled), UIControlStateDisabled);
    return button;
}

} // namespace

// Puts the panel's parts straight into the screen's view, not inside the white panel, so their
// frames are in screen coordinates and they are shown and hidden one by one through timeOutViews_.
void BDFaceBaseViewController::createTimeOutPanel() {
    const CGRect screen = UIScreen::mainScreen().bounds();
    const double W = screen.size.width;
    auto dim = UIView::create(screen);
    dim->setBackgroundColor(UIColor::colorWithWhite(0.5, 0.7));
    auto panel = UIView::create(CGRectMake((W - 335) / 2, ATHasHomeIndicatorInset() ? 170.5 : 150.5, 335, 366));
    panel->setBackgroundColor(UIColor::whiteColor());
    panel->layer().setCornerRadius(12);
    auto icon = UIImageView::create(UIImage::imageNamed("icon_overtime"));
    icon->setFrame(CGRectMake(W / 2 - 40, 200.5, 80, 80));
    auto title = centredLabel(CGRectMake(0, 300.5, W, 20), "人脸采集超时", 20, UIColor::blackColor());
    restartButton_ = panelButton(CGRectMake(W / 2 - 130, 382.5, 260, 44), "btn_main_n", "btn_main_p", "btn_main_dis");
    auto restartLabel = centredLabel(CGRectMake(0, 395.5, W, 18), "重新采集", 18, UIColor::whiteColor());
    exitButton_ = panelButton(CGRectMake(W / 2 - 130, 442.5, 260, 44), "btn_minor_n", "btn_minor_p", nullptr);
    auto exitLabel = centredLabel(CGRectMake(0, 455.5, W, 18), "退出核验", 18, UIColor::colorWithWhite(0.2, 1));
    // The buttons belong to this screen and keep their closures, so a strong capture would form a
    // cycle and the screen would not be freed.
    auto weak = weakSelf(this);
    restartButton_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->reStart();
        },
        UIControlEventTouchUpInside);
    exitButton_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->backToPreView();
        },
        UIControlEventTouchUpInside);
    // Order matters: the dimming view comes first because timeOutShown reads its state for the
    // whole panel, and each label follows its button so that it is drawn above it.
    timeOutViews_ = {dim, panel, icon, title, restartButton_, restartLabel, exitButton_, exitLabel};
    for (const auto& v : timeOutViews_) {
        v->setHidden(true);
        view()->addSubview(v);
    }
}

void BDFaceBaseViewController::isTimeOut(bool timeOut) {
    if (!timeOut || timeOutViews_.empty())
        return;
    remindLabel_->setText("");
    remindDetailLabel_->setText("");
    // The flag stops frames at once, while the session stop waits its turn on the camera queue.
    videoCapture_->setRunningStatus(false);
    videoCapture_->stopSession();
    for (const auto& v : timeOutViews_) {
        v->setHidden(false);
        // Raising the views one after another, in list order, puts the group on top and keeps its
        // inner stacking.
        view()->bringSubviewToFront(v);
    }
}

bool BDFaceBaseViewController::timeOutShown() const {
    return !timeOutViews_.empty() && !timeOutViews_.front()->isHidden();
}

// Runs as a later main-thread task, after the button's own event has ended. The stop queued by
// isTimeOut lies ahead of the new start on the serial queue, so the camera ends up running.
void BDFaceBaseViewController::reStart() {
    auto weak = weakSelf(this);
    dispatch_async(dispatch_get_main_queue(), [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        for (const auto& v : self->timeOutViews_)
            v->setHidden(true);
        self->videoCapture_->setRunningStatus(true);
        self->videoCapture_->startSession();
        // Comes last, so a subclass resets its sequence with the panel hidden and the camera
        // already asked to start.
        self->selfReplayFunction();
    });
}

void BDFaceBaseViewController::backToPreView() {
    dismissViewControllerAnimated(true, nullptr);
}

void BDFaceBaseViewController::createVoiceSwitch() {
    auto container = UIView::create(CGRectMake(0, 0, 44, 44));
    voiceImageView_ = UIImageView::create();
    voiceImageView_->setFrame(CGRectMake(11, 11, 22, 22));
    voiceImageView_->setAnimationImages(
        {UIImage::imageNamed("icon_titlebar_voice1"), UIImage::imageNamed("icon_titlebar_voice2")});
    voiceImageView_->setAnimationDuration(2);
    container->addSubview(voiceImageView_);
    auto tap = std::make_shared<UITapGestureRecognizer>();
    auto weak = weakSelf(this);
    tap->addTarget(strongSelf(this), [weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->changeVoidceSet();
    });
    container->addGestureRecognizer(tap);
    auto item = std::make_shared<UIBarButtonItem>();
    item->customView = container;
    navigationItem().setRightBarButtonItem(item);
    // Takes the stored setting, so the icon matches what initSDK or an earlier tap wrote under
    // this key.
    showVoice(NSUserDefaults::standardUserDefaults().boolForKey("SoundMode"));
}

void BDFaceBaseViewController::showVoice(bool on) {
    if (on) {
        // The still "closed" picture is taken away before the two-picture animation starts; the
        // other branch stops the animation before it sets that picture.
        voiceImageView_->setImage(nullptr);
        voiceImageView_->startAnimating();
    } else {
        voiceImageView_->stopAnimating();
        voiceImageView_->setImage(UIImage::imageNamed("icon_titlebar_voice_close"));
    }
}

void BDFaceBaseViewController::changeVoidceSet() {
    // Goes off just when the setting is on and the icon is animating. If the two disagree, for
    // example setting on but animation stopped, the tap turns sound on and brings them back in
    // line.
    const bool on = !(NSUserDefaults::standardUserDefaults().boolForKey("SoundMode") && voiceImageView_->isAnimating());
    showVoice(on);
    NSUserDefaults::standardUserDefaults().setBool(on, "SoundMode");
    // Both detectors keep a sound switch of their own, so each is told in addition to the stored
    // setting.
    FaceLivenessAction::shared().setSoundEnabled(on);
    FaceStillDetection::shared().setSoundEnabled(on);
}

// Undoes what viewDidDisappear and setHasFinished leave behind: a finished flag, a detached
// delegate and a stopped session. The start comes last, so the first frame finds its receiver and
// an open gate.
void BDFaceBaseViewController::viewWillAppear(bool) {
    hasFinished_ = false;
    videoCapture_->setDelegate(std::static_pointer_cast<CaptureDataOutputProtocol>(strongSelf(this)));
    videoCapture_->setRunningStatus(true);
    videoCapture_->startSession();
}

void BDFaceBaseViewController::viewDidDisappear(bool) {
    // Gate first, then delegate, then session: frames still waiting on the camera queue are
    // dropped before the queued stop gets its turn.
    videoCapture_->setRunningStatus(false);
    videoCapture_->setDelegate({});
    videoCapture_->stopSession();
}

// Runs on the camera queue. The picture is handed to the main thread without waiting, and the same
// frame is then judged here, so a slow faceProcesss holds up the next frame but not the display
// code's thread.
void BDFaceBaseViewController::captureOutputSampleBuffer(const UIImagePtr& image) {
    if (hasFinished_)
        return;
    auto weak = weakSelf(this);
    dispatch_async(dispatch_get_main_queue(), [weak, image] {
        if (auto self = weak.lock())
            self->displayImageView_->setImage(image);
    });
    faceProcesss(image);
}

// Called on the camera queue, so the status is read here and the rest is moved to the main thread.
// Denied and restricted get the permission text; other causes, such as no front camera, get the
// general one.
void BDFaceBaseViewController::captureError() {
    const auto status = AVCaptureDevice::authorizationStatusForMediaType(AVMediaTypeVideo);
    const std::string message = status == AVAuthorizationStatus::denied || status == AVAuthorizationStatus::restricted
                                    ? "相机权限受限,请在设置中启用"
                                    : "出现未知错误，请检查相机设置";
    auto weak = weakSelf(this);
    dispatch_async(dispatch_get_main_queue(), [weak, message] {
        auto self = weak.lock();
        if (!self)
            return;
        auto alert = UIAlertController::alertControllerWithTitle(std::nullopt, message, UIAlertControllerStyle::alert);
        alert->addAction(UIAlertAction::actionWithTitle("知道啦", UIAlertActionStyle::cancel));
        // Inside a navigation controller the whole stack is dismissed, otherwise just this screen.
        // The cast gives both arms of the choice one pointer type.
        UIViewController* flow =
            self->navigationController() ? static_cast<UIViewController*>(self->navigationController()) : self.get();
        // Fetched before the dismissal, which ends the link between the two screens. The alert
        // waits for the completion because the screen being dismissed cannot carry it.
        auto presenter = flow->presentingViewController();
        flow->dismissViewControllerAnimated(true, [presenter, alert] {
            if (presenter)
                presenter->presentViewController(alert, true);
        });
    });
}

// Posts to the main thread even when called from it, so texts change in the order of the calls but
// not before this returns.
void BDFaceBaseViewController::warningStatus(unsigned status, const std::string& warning) {
    auto weak = weakSelf(this);
    auto apply = [weak, status, warning] {
        auto self = weak.lock();
        if (!self)
            return;
        self->remindLabel_->setHidden(false);
        // Leaves the text of the first line as it was, so a pose hint appears below the current
        // action prompt.
        if (status == 1) {
            self->remindDetailLabel_->setHidden(false);
            self->remindDetailLabel_->setText(warning);
        } else if (status == 2) {
            self->remindLabel_->setText("脸部有遮挡");
            self->remindDetailLabel_->setHidden(false);
            self->remindDetailLabel_->setText(warning);
        } else {
            self->remindLabel_->setText(warning);
            self->remindDetailLabel_->setHidden(true);
        }
    };
    dispatch_async(dispatch_get_main_queue(), apply);
}

void BDFaceBaseViewController::singleActionSuccess(bool) {
    dispatch_async(dispatch_get_main_queue(), [] {});
}

void BDFaceBaseViewController::setHasFinished(bool finished) {
    // Set before the delegate is detached, so a frame that already holds the delegate is still
    // turned away in captureOutputSampleBuffer. Passing false just clears the flag; the camera is
    // not started again here.
    hasFinished_ = finished;
    if (finished) {
        videoCapture_->setDelegate({});
        videoCapture_->stopSession();
    }
}

// Lighter than setHasFinished(true): frames are cut off at both gates, but the delegate stays
// attached and the session runs on until the screen disappears or something else stops it.
void BDFaceBaseViewController::closeAction() {
    hasFinished_ = true;
    videoCapture_->setRunningStatus(false);
}
