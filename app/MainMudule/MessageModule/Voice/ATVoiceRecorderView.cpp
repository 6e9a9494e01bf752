// The hold-to-talk panel: gestures, looks and the recorder's outcomes.
#include "MainMudule/MessageModule/Voice/ATVoiceRecorderView.h"
#include "foundation/WeakSelf.h"

#include "MainMudule/MessageModule/Voice/ATVoiceHooks.h"
#include "MainMudule/MessageModule/Voice/ATVoiceRecordStateView.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "foundation/RunLoop.h"
#include "uikit/controllers/UIAlertController.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/UILongPressGestureRecognizer.h"
#include "uikit/views/UIPanGestureRecognizer.h"
#include "uikit/views/UITapGestureRecognizer.h"
#include "uikit/views/UIViewAnimation.h"
#include "uikit/views/UIWindow.h"

#include <cmath>

namespace {
// Translates touches into recorder calls and the recorder's callbacks into looks and host blocks.
// voiceRecordState_ holds the mode: 0 idle, 1 held down, 2 started by a tap. A gesture sets it,
// shows the preparing look and starts the recorder; voiceRecorderWillRecord then brings up the bin
// and tells the host. Lifting the finger or tapping again blocks touches and ends the recording,
// and the outcome callback returns the panel to idle and accepts touches again. Those callbacks
// can arrive inside the start or stop call itself, so state is set before the recorder is called.
double distance(CGPoint a, CGPoint b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
std::shared_ptr<UIImageView> imageView(const std::string& name) {
    auto view = UIImageView::create(UIImage::imageNamed(name));
    return view;
}
double bottomInset() {
    UIWindow* window = UIWindow::keyWindow();
    return window && window->safeAreaInsets().bottom > 0 ? 34 : 0;
}
} // namespace

// The set-up is separate from construction because it takes shared and weak pointers to the view,
// which exist only once a shared_ptr owns it.
std::shared_ptr<ATVoiceRecorderView> ATVoiceRecorderView::create(CGRect frame) {
    auto view = std::make_shared<ATVoiceRecorderView>();
    view->setFrame(frame);
    view->commonInit();
    return view;
}

std::shared_ptr<ATVoiceRecorderView> ATVoiceRecorderView::self() {
    return strongSelf(this);
}

// The shadow is a subview of the window, not of this panel, so it would stay on screen if it were
// not removed here.
ATVoiceRecorderView::~ATVoiceRecorderView() {
    if (hudShadowView_)
        hudShadowView_->removeFromSuperview();
}

void ATVoiceRecorderView::commonInit() {
    setBackgroundColor(UIColor_chatBackgroundColor());
    deleteLineView_ = imageView("icon_chat_audio_delete_line");
    deleteLineView_->setHidden(true);
    recordView_ = imageView(recordImage_);
    // Half of the 120-point side given in layoutSubviews, which makes the button round.
    recordView_->layer().setCornerRadius(60);
    recordView_->setClipsToBounds(true);
    // Image views ignore touches by default, so without this neither recognizer on the button
    // would fire.
    recordView_->setUserInteractionEnabled(true);
    rubishView_ = imageView(rubishImage_);
    rubishView_->setHidden(true);
    rubishCenterView_ = imageView("icon_chat_audio_delete_darkIcon");
    rubishView_->addSubview(rubishCenterView_);
    stateView_ = ATVoiceRecordStateView::create();
    addSubview(deleteLineView_);
    addSubview(recordView_);
    addSubview(rubishView_);
    addSubview(stateView_);

    std::weak_ptr<ATVoiceRecorderView> weak = self();
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addTarget(strongSelf(this), [weak](UIGestureRecognizer&) {
        if (auto me = weak.lock())
            me->didTapRecordView();
    });
    recordView_->addGestureRecognizer(tap);
    longPressGes_ = std::make_shared<UILongPressGestureRecognizer>();
    // A touch held for less than a tenth of a second does not begin a long press and is left to
    // the tap recognizer.
    longPressGes_->minimumPressDuration = 0.1;
    longPressGes_->addTarget(strongSelf(this), [weak](UIGestureRecognizer& g) {
        if (auto me = weak.lock())
            me->didLongPressRecordView(g);
    });
    recordView_->addGestureRecognizer(longPressGes_);

    voiceRecorder_ = ATVoiceRecorder::create();
    // The panel owns the recorder, and the recorder holds its delegate weakly, so the two do not
    // keep each other alive.
    voiceRecorder_->setRecorderDelegate(self());

    panGesture_ = std::make_shared<UIPanGestureRecognizer>();
    panGesture_->addTarget(strongSelf(this), [weak](UIGestureRecognizer&) {
        if (auto me = weak.lock())
            me->didPanGesture();
    });
    // Off while idle. The preparing look turns it on, and the return to the normal look turns it
    // off.
    panGesture_->setEnabled(false);
    addGestureRecognizer(panGesture_);
    setNeedsLayout();
}

// Used both for drawing the bin and for measuring the finger's distance, so picture and target
// stay together. In a panel of 360 by 240 the centre is at 307, 100.
CGPoint ATVoiceRecorderView::rubishCenter() const {
    const CGRect b = bounds();
    return CGPointMake(b.size.width / 2 + 85 + 42, b.size.height / 2 - 12.5 - 7.5);
}

void ATVoiceRecorderView::layoutSubviews() {
    const CGRect b = bounds();
    const double cx = b.size.width / 2;
    const double cy = b.size.height / 2;
    recordView_->setFrame(CGRectMake(cx - 60, cy - 60, 120, 120));
    deleteLineView_->setFrame(CGRectMake(cx + 60, cy - 12.5 - 12.5, 50, 25));
    const CGPoint bin = rubishCenter();
    // Placed from its centre, so the bin grows evenly on all sides when rubishSide_ changes.
    rubishView_->setFrame(CGRectMake(bin.x - rubishSide_ / 2, bin.y - rubishSide_ / 2, rubishSide_, rubishSide_));
    rubishCenterView_->setFrame(CGRectMake(rubishSide_ / 2 - 9, rubishSide_ / 2 - 11, 18, 22));
    // The bin for tap mode shares the horizontal position but is level with the middle of the
    // button. It does not exist before the first recording started by a tap.
    if (tapRubishView_)
        tapRubishView_->setFrame(CGRectMake(bin.x - 20, cy - 20, 40, 40));
    const double width = UIScreen::mainScreen().bounds().size.width - 60;
    stateView_->setFrame(CGRectMake(cx - width / 2, cy - 80 - 10, width, 20));
}

// Only stores the size; the frames are computed in layoutSubviews, hence the forced pass at the
// end. Dark means that the finger is over the bin.
void ATVoiceRecorderView::setRubishLook(double side, bool dark) {
    rubishSide_ = side;
    rubishImage_ = dark ? "icon_chat_audio_delete_darkRound" : "icon_chat_audio_delete_whiteRound";
    rubishView_->setImage(UIImage::imageNamed(rubishImage_));
    rubishCenterView_->setImage(
        UIImage::imageNamed(dark ? "icon_chat_audio_delete_whiteIcon" : "icon_chat_audio_delete_darkIcon"));
    setNeedsLayout();
    layoutIfNeeded();
}

void ATVoiceRecorderView::cancelRecordVoice() {
    // The look and the state are left to the outcome callback, which also informs the host.
    if (voiceRecordState_ != 0)
        voiceRecorder_->cancelVoiceRecorder();
}

void ATVoiceRecorderView::finishRecordVoice() {
    if (voiceRecordState_ == 0)
        return;
    voiceRecorder_->stopVoiceRecorder();
    // Reset here as well as in the callbacks, because a stop during the preparation is only noted
    // by the recorder and brings no callback yet.
    voiceRecordState_ = 0;
    viewStatusChangedWithNormalState();
}

void ATVoiceRecorderView::viewStatusChangedWithEnd() {
    panGesture_->setEnabled(false);
}

void ATVoiceRecorderView::didTapRecordView() {
    // Keeps a quick double tap from starting a recording and sending it at once.
    if (isTapping_)
        return;
    isTapping_ = true;
    std::weak_ptr<ATVoiceRecorderView> weak = self();
    RunLoop::main().performAfter(std::weak_ptr<void>(weak), 1.0, [weak] {
        if (auto me = weak.lock())
            me->updateTappingState();
    });
    // A second tap sends. Touches are blocked before the stop, because the outcome callback that
    // unblocks them can run inside it.
    if (voiceRecordState_ == 2) {
        setUserInteractionEnabled(false);
        voiceRecorder_->stopVoiceRecorder();
    } else if (voiceRecordState_ == 0) {
        // Set first, because the preparing look picks its picture and text from it, and because a
        // denied permission resets it to 0 from within the start call.
        voiceRecordState_ = 2;
        viewStatusChangedWithRecordPrepareBegin();
        voiceRecorder_->startVoiceRecorder();
    }
}

void ATVoiceRecorderView::didLongPressRecordView(UIGestureRecognizer& gesture) {
    // A recording started by a tap is ended by a tap, so holding the button meanwhile has no
    // effect.
    if (voiceRecordState_ == 2)
        return;
    // Taken in the panel's coordinates, the same ones rubishCenter uses, although the recognizer
    // sits on the button.
    const CGPoint point = gesture.locationInView(this);
    switch (gesture.state()) {
        case UIGestureRecognizerState::began:
            if (voiceRecordState_ == 0) {
                voiceRecordState_ = 1;
                viewStatusChangedWithRecordPrepareBegin();
                voiceRecorder_->startVoiceRecorder();
            }
            break;
        case UIGestureRecognizerState::changed:
            // The recording may have ended under the finger, for example at the time limit. The
            // state is then 0, and further moves and the release are ignored.
            if (voiceRecordState_ != 0)
                viewStatusChangedWithLongPressMove(point);
            break;
        case UIGestureRecognizerState::ended:
        case UIGestureRecognizerState::cancelled:
        case UIGestureRecognizerState::failed:
            if (voiceRecordState_ != 0) {
                const double d = distance(point, rubishCenter());
                setUserInteractionEnabled(false);
                // Lifting the finger within 30 points of the bin's centre discards the recording;
                // further away it is sent.
                if (d <= 30)
                    voiceRecorder_->cancelVoiceRecorder();
                else
                    voiceRecorder_->stopVoiceRecorder();
            }
            break;
        default:
            break;
    }
}

void ATVoiceRecorderView::didTapRubishView() {
    // Blocked before the cancel, which can call back immediately and unblock touches again. The
    // other order would leave the panel dead.
    setUserInteractionEnabled(false);
    voiceRecorder_->cancelVoiceRecorder();
    // The panel goes back to idle without waiting, since a cancel during the preparation is
    // answered only later.
    voiceRecordState_ = 0;
    viewStatusChangedWithNormalState();
    isTapping_ = false;
}

void ATVoiceRecorderView::viewStatusChangedWithLongPressMove(CGPoint point) {
    const double d = distance(point, rubishCenter());
    if (d <= 30) {
        stateView_->updateVoiceRecorderViewStatus(3);
        setRubishLook(60, true);
    } else if (d <= 50) {
        // The bin grows as the finger comes closer: at 50 points it is 40 wide, at 45 it is 45,
        // and towards 30 it nears the 60 of the cancel look.
        setRubishLook(40 + (50 - d), false);
    } else {
        // Status 2 is set only when leaving the cancel hint. Setting it on each move would write
        // 0:00 over the running time.
        if (stateView_->voiceRecorderViewStatus() == 3)
            stateView_->updateVoiceRecorderViewStatus(2);
        setRubishLook(40, false);
    }
}

// Built on the first call, even one that hides it, and reused afterwards. It is attached to the
// window because it covers the area above the panel, outside the panel's own bounds.
void ATVoiceRecorderView::showHUDShadow(bool show) {
    if (!hudShadowView_) {
        const CGRect screen = UIScreen::mainScreen().bounds();
        const double height = screen.size.height - kPanelHeight - bottomInset();
        hudShadowView_ = UIView::create(CGRectMake(0, 0, screen.size.width, height));
        hudShadowView_->setBackgroundColor(UIColor::colorWithWhite(0, 0.3));
        hudTitleLabel_ = UILabel::create(CGRectMake(screen.size.width / 2 - 80, height / 2, 160, 70));
        hudTitleLabel_->setBackgroundColor(UIColor::colorWithWhite(0, 0.7));
        hudTitleLabel_->setTextColor(UIColor::whiteColor());
        hudTitleLabel_->setTextAlignment(NSTextAlignment::center);
        hudTitleLabel_->setFont(UIFont::systemFontOfSize(15));
        hudTitleLabel_->layer().setCornerRadius(6);
        hudTitleLabel_->setClipsToBounds(true);
        hudShadowView_->addSubview(hudTitleLabel_);
        if (UIWindow* window = UIWindow::keyWindow())
            window->addSubview(hudShadowView_);
    }
    hudShadowView_->setHidden(!show);
}

void ATVoiceRecorderView::viewStatusChangedWithRecordPrepareBegin() {
    // Cleared for each attempt, so that an error before voiceRecorderWillRecord is not reported to
    // the host as a failed recording.
    beganRecording_ = false;
    if (preparebeginRecordBlock)
        preparebeginRecordBlock();
    // The spinner is shown only if other audio is playing, the case in which the recorder turns on
    // session activation. Otherwise the line goes straight to the recording look.
    stateView_->updateVoiceRecorderViewStatus(voiceRecorder_->otherAudioPlaying() ? 1 : 2);
    // Has to precede the text set below, because the title label is created in this call.
    showHUDShadow(true);
    const bool tapMode = voiceRecordState_ == 2;
    recordImage_ = tapMode ? "ID_红色录音" : "icon_chat_record_gray_high";
    recordView_->setImage(UIImage::imageNamed(recordImage_));
    hudTitleLabel_->setText(tapMode ? "正在录音，点击发送" : "正在说话，松开发送");
    panGesture_->setEnabled(true);
    // Clears a scale left by an earlier animation before the button swells by 5 percent and
    // settles back.
    recordView_->setTransform(CGAffineTransformIdentity);
    std::weak_ptr<UIView> button = recordView_;
    UIView::animateWithDuration(
        0.2, 0, 0.25, 30, UIViewAnimationOptionCurveLinear,
        [button] {
            if (auto b = button.lock())
                b->setTransform(CGAffineTransformMakeScale(1.05, 1.05));
        },
        [button](bool) {
            UIView::animateWithDuration(0.15, 0, 0.35, 15, UIViewAnimationOptionCurveLinear, [button] {
                if (auto b = button.lock())
                    b->setTransform(CGAffineTransformIdentity);
            });
        });
}

// The two modes offer different ways to discard: after a tap a bin that can be tapped, while
// holding a line that leads to the bin to drag to.
void ATVoiceRecorderView::viewStatusChangedWithRecordBegin() {
    if (voiceRecordState_ == 2) {
        if (!tapRubishView_) {
            tapRubishView_ = imageView("icon_chat_audio_delete_whiteRound");
            tapRubishView_->setUserInteractionEnabled(true);
            auto icon = imageView("icon_chat_audio_delete_darkIcon");
            icon->setFrame(CGRectMake(11, 9, 18, 22));
            tapRubishView_->addSubview(icon);
            std::weak_ptr<ATVoiceRecorderView> weak = self();
            auto tap = std::make_shared<UITapGestureRecognizer>();
            tap->addTarget(strongSelf(this), [weak](UIGestureRecognizer&) {
                if (auto me = weak.lock())
                    me->didTapRubishView();
            });
            tapRubishView_->addGestureRecognizer(tap);
            addSubview(tapRubishView_);
            // The new bin gets its frame in layoutSubviews, which skipped it until now.
            setNeedsLayout();
            layoutIfNeeded();
        }
        tapRubishView_->setHidden(false);
    } else {
        deleteLineView_->setHidden(false);
        rubishView_->setHidden(false);
    }
    stateView_->updateVoiceRecorderViewStatus(2);
}

// The common end of the outcome callbacks. It sets looks only and may run twice for one ending, as
// it does after the tap on the bin.
void ATVoiceRecorderView::viewStatusChangedWithNormalState() {
    stateView_->updateVoiceRecorderViewStatus(0);
    setRubishLook(40, false);
    recordImage_ = "icon_chat_record_gray_normal";
    recordView_->setImage(UIImage::imageNamed(recordImage_));
    deleteLineView_->setHidden(true);
    rubishView_->setHidden(true);
    showHUDShadow(false);
    if (tapRubishView_)
        tapRubishView_->setHidden(true);
    panGesture_->setEnabled(false);
}

void ATVoiceRecorderView::viewStatusChangedWithPermissionDeny() {
    auto alert = UIAlertController::alertControllerWithTitle(
        "无法使用麦克风", "请在设备的 设置-隐私-麦克风 中允许访问麦克风", UIAlertControllerStyle::alert);
    alert->addAction(UIAlertAction::actionWithTitle("取消", UIAlertActionStyle::defaultStyle));
    alert->addAction(UIAlertAction::actionWithTitle("确定", UIAlertActionStyle::defaultStyle, [](UIAlertAction&) {
        auto& app = UIApplication::sharedApplication();
        const std::string settings = "app-settings:";
        if (app.canOpenURL(settings))
            app.openURL(settings);
    }));
    // A view cannot present an alert, so the hook supplies the page on top. Without one no alert
    // appears.
    if (auto page = ATVoiceHooks::topDisplayController()())
        page->presentViewController(alert, true);
}

void ATVoiceRecorderView::showErrorOnWindow(const std::string& text) {
    if (UIWindow* window = UIWindow::keyWindow())
        at_showError(strongSelf(static_cast<UIView*>(window)), text, 1.2);
}

// Reached from within startVoiceRecorder. Starting does not block touches, so there is nothing to
// unblock here.
void ATVoiceRecorderView::voiceRecorderStopWithPermissionDenied() {
    voiceRecordState_ = 0;
    viewStatusChangedWithNormalState();
    viewStatusChangedWithPermissionDeny();
}

void ATVoiceRecorderView::voiceRecorderWillRecord() {
    viewStatusChangedWithRecordBegin();
    // Remembers that the host is about to be told of a beginning, so that a later start failure is
    // passed on to it too.
    beganRecording_ = true;
    if (beginRecordBlock)
        beginRecordBlock();
}

void ATVoiceRecorderView::voiceRecorderStartFailWithError(const AudioError& error) {
    voiceRecordState_ = 0;
    viewStatusChangedWithNormalState();
    setUserInteractionEnabled(true);
    // The host's begin callback may have disabled the idle timer and scheduled a placeholder row: undo them.
    if (beganRecording_ && failRecordBlock)
        failRecordBlock();
    // After a runaway recording the cancel callback has cleared this flag already, so the error
    // that follows does not give the host a second outcome.
    beganRecording_ = false;
    showErrorOnWindow(error.localizedDescription);
}

void ATVoiceRecorderView::voiceRecorderStartFailWithLastRunning() {
    voiceRecordState_ = 0;
    viewStatusChangedWithNormalState();
}

void ATVoiceRecorderView::voiceRecorderDidVoiceDurationChanged(double seconds) {
    stateView_->updateVoiceRecorderViewDuration(static_cast<std::int32_t>(seconds));
}

void ATVoiceRecorderView::voiceRecorderPeakPowerForChannel(double level) {
    // A level that arrives when the panel is idle again is dropped.
    if (voiceRecordState_ == 1 || voiceRecordState_ == 2)
        stateView_->updateVoiceRecorderViewPeakPowerForChannel(level);
}

void ATVoiceRecorderView::voiceRecorderFailWithRecordVoiceShort() {
    // State and look are reset before the host's block, so the host finds an idle panel. Touches
    // are accepted again only after it returns.
    voiceRecordState_ = 0;
    beganRecording_ = false;
    viewStatusChangedWithNormalState();
    if (failRecordBlock)
        failRecordBlock();
    setUserInteractionEnabled(true);
    showErrorOnWindow("按键时间太短");
}

void ATVoiceRecorderView::voiceRecorderDidFinishRecordWithPath(const std::string& path, std::int32_t duration) {
    voiceRecordState_ = 0;
    beganRecording_ = false;
    viewStatusChangedWithNormalState();
    if (finishRecordBlock)
        finishRecordBlock(path, duration);
    // Ends the tap lock at once, so the next recording can be started without waiting for the
    // one-second timer.
    isTapping_ = false;
    setUserInteractionEnabled(true);
}

// Also the answer when the permission request has not been decided yet. The host can therefore get
// its cancel block without a begin block before it.
void ATVoiceRecorderView::voiceRecorderDidCancelRecord() {
    voiceRecordState_ = 0;
    beganRecording_ = false;
    viewStatusChangedWithNormalState();
    if (cancelRecordBlock)
        cancelRecordBlock();
    setUserInteractionEnabled(true);
}
