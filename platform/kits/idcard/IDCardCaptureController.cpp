/*
 * Lays out a camera page for one side of an ID card and passes the photo on as an image.
 * viewDidLoad builds the overlay first and calls setUpCamera last, whose result in ready_ decides
 * whether takePicture does anything. session_ stays null when the camera cannot be set up, so the
 * appearance callbacks and the destructor test it before use. A picture travels from the still
 * output's callback straight to the handler, without going through the page again.
 */
#include "kits/idcard/IDCardCaptureController.h"

#include "foundation/Log.h"
#include "foundation/WeakSelf.h"
#include "uikit/drawing/CAShapeLayer.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/UIFont.h"

#include <atomic>

namespace {

// Process-wide, so it outlives a single page: takePicture stores the page's card type here and
// forgetRememberedCard puts it back to 0.
std::atomic<int> rememberedCard{0};

} // namespace

std::shared_ptr<IDCardCaptureController> IDCardCaptureController::create(int cardType, ImageHandler handler) {
    // The constructor is private, which std::make_shared cannot reach, so the object is made with
    // new.
    std::shared_ptr<IDCardCaptureController> page(new IDCardCaptureController);
    page->cardType_ = cardType;
    page->handler_ = std::move(handler);
    page->modalPresentationStyle = UIModalPresentationStyle::fullScreen;
    return page;
}

IDCardCaptureController::~IDCardCaptureController() {
    // Covers a page destroyed without a viewDidDisappear; session_ is null if the view never
    // loaded or the camera setup failed.
    if (session_)
        session_->stopRunning();
}

void IDCardCaptureController::forgetRememberedCard() {
    rememberedCard = 0;
}

// Needs status_ to exist, because the failures are written there. Both failing paths return before
// session_ is created.
bool IDCardCaptureController::setUpCamera() {
    // Only a refusal ends the setup here; an undecided permission goes on to the device like a
    // granted one.
    const auto permission = AVCaptureDevice::authorizationStatusForMediaType(AVMediaTypeVideo);
    if (permission == AVAuthorizationStatus::denied || permission == AVAuthorizationStatus::restricted) {
        status_->setText("无法使用相机，请在设置中允许访问相机");
        return false;
    }
    // The side asked for is what the person holds up to the camera; this screen's input keeps that camera, and
    // the back camera is its own again for every later input.
    AVCaptureDevice::showSceneToBackCamera(cardType_ == 4 ? "idcard-emblem" : "idcard-portrait");
    auto device = AVCaptureDevice::defaultDeviceWithMediaType(AVMediaTypeVideo);
    // A missing device is turned into a failed result, so that it and an input that cannot be
    // opened share the one check below.
    auto input = device ? AVCaptureDeviceInput::deviceInputWithDevice(device)
                        : Result<std::shared_ptr<AVCaptureDeviceInput>, MediaError>(
                              failure(makeMediaError(AVErrorNoDataCaptured, "no camera")));
    // Stands before the check of input so that the early return cannot skip it.
    AVCaptureDevice::showSceneToBackCamera("");
    if (!input) {
        status_->setText("无法捕获图像");
        return false;
    }
    session_ = AVCaptureSession::create();
    session_->addInput(input.value());
    still_ = AVCaptureStillImageOutput::create();
    session_->addOutput(still_);
    if (auto connection = still_->connectionWithMediaType(AVMediaTypeVideo))
        connection->videoOrientation = AVCaptureVideoOrientation::portrait;
    preview_ = AVCaptureVideoPreviewLayer::layerWithSession(session_);
    preview_->setFrame(view()->bounds());
    preview_->setVideoGravity(AVLayerVideoGravityResizeAspectFillName);
    // Index 0 puts the preview beneath the frame, caption, status line and shutter, which
    // viewDidLoad has already added; a plain add would cover them.
    view()->layer().insertSublayerAtIndex(preview_, 0);
    return true;
}

void IDCardCaptureController::viewDidLoad() {
    view()->setBackgroundColor(UIColor::blackColor());
    const CGRect bounds = view()->bounds();
    // The card frame keeps 20 points free on each side and a width to height ratio of 1.58. On a
    // 375 x 667 view it is 335 wide and about 212 high, with its top near 227.5.
    const double width = bounds.size.width - 40, height = width / 1.58;
    auto frame = CAShapeLayer::layer();
    CGPath path;
    path.addRoundedRect(CGRectMake(20, (bounds.size.height - height) / 2, width, height), 12);
    frame->setPath(path);
    frame->setFillColor(UIColor::clearColor());
    frame->setStrokeColor(UIColor::whiteColor());
    frame->setLineWidth(2);
    view()->layer().addSublayer(frame);

    // 44 points above the frame is the label's own height of 24 plus a gap of 20.
    auto caption = UILabel::create(CGRectMake(0, (bounds.size.height - height) / 2 - 44, bounds.size.width, 24));
    caption->setText(cardType_ == 4 ? "请将身份证国徽面放入框内" : "请将身份证人像面放入框内");
    caption->setTextColor(UIColor::whiteColor());
    caption->setFont(UIFont::systemFontOfSize(16));
    caption->setTextAlignment(NSTextAlignment::center);
    view()->addSubview(caption);

    status_ = UILabel::create(CGRectMake(0, (bounds.size.height + height) / 2 + 20, bounds.size.width, 24));
    status_->setTextColor(UIColor::whiteColor());
    status_->setFont(UIFont::systemFontOfSize(14));
    status_->setTextAlignment(NSTextAlignment::center);
    view()->addSubview(status_);

    shutter_ = UIButton::buttonWithType(UIButtonType::custom);
    shutter_->setFrame(CGRectMake((bounds.size.width - 72) / 2, bounds.size.height - 72 - 60, 72, 72));
    shutter_->setBackgroundColor(UIColor::whiteColor());
    // Half of the 72-point side, which makes the button a circle.
    shutter_->layer().setCornerRadius(36);
    shutter_->setTitle("拍照", UIControlStateNormal);
    shutter_->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    // The page owns the button and the button owns this action, so a strong capture would be a
    // cycle that keeps the page and its camera session alive.
    auto weak = weakSelf(this);
    shutter_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->takePicture();
        },
        UIControlEventTouchUpInside);
    view()->addSubview(shutter_);
    ready_ = setUpCamera();
}

void IDCardCaptureController::viewWillAppear(bool) {
    if (session_)
        session_->startRunning();
}

void IDCardCaptureController::viewDidDisappear(bool) {
    if (session_)
        session_->stopRunning();
}

void IDCardCaptureController::takePicture() {
    // takePicture is public and may be called before the view has loaded, when ready_ is still
    // false and still_ is null.
    if (!ready_ || !still_)
        return;
    auto connection = still_->connectionWithMediaType(AVMediaTypeVideo);
    if (!connection)
        return;
    rememberedCard = cardType_;
    // The callback captures a copy of the handler and not the page, so a picture that arrives
    // after the page is gone is still delivered.
    still_->captureStillImageAsynchronouslyFromConnection(
        connection, [handler = handler_](CMSampleBufferRef buffer, std::optional<MediaError> error) {
            // A failed capture is only logged: the handler is not called for it, nor for data that
            // gives no image.
            if (error || !buffer) {
                LOG_WARN("id card: no picture to take ({})", error ? error->localizedDescription : "none");
                return;
            }
            auto image = UIImage::imageWithData(AVCaptureStillImageOutput::jpegStillImageNSDataRepresentation(buffer));
            if (image && handler)
                handler(image);
        });
}
