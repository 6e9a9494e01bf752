/*
 * Draws the controls laid over the camera picture and turns touches into calls on a weakly held
 * delegate: action codes, zoom factors and focus points. It does no capturing itself. The record
 * control reports its gestures here; a tap asks for a photo, while a hold asks for start and stop
 * and zooms as the finger moves up. Hold and pinch share one set of scale fields and one reporting
 * step, which drops unchanged values. The delegate's owner drives the view back through
 * showConfirmView, setCurrentProgress and showFocusImageAtPoint. The parts are built once in
 * setup, and layout and the other methods rely on them being there.
 */
#include "MainMudule/MessageModule/ShortVideo/IDShortVideoView.h"

#include "Shared/ATHasHomeIndicatorInset.h"
#include "foundation/RunLoop.h"
#include "foundation/WeakSelf.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/text/UIFont.h"
#include "uikit/views/UIPinchGestureRecognizer.h"
#include "uikit/views/UITapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kButtonSize = 74;
// Limits for the zoom from both the hold-and-drag and the pinch.
constexpr double kMinZoom = 1, kMaxZoom = 8;

// A null name leaves that state without an image. The camera swap button passes two nulls because
// its icon is a separate subview, which can be turned without turning the button.
std::shared_ptr<UIButton> imageButton(const char* normal, const char* pressed) {
    auto b = UIButton::buttonWithType(UIButtonType::custom);
    if (normal)
        b->setImage(UIImage::imageNamed(normal), UIControlStateNormal);
    if (pressed)
        b->setImage(UIImage::imageNamed(pressed), UIControlStateHighlighted);
    return b;
}

// Falls back to 44 x 44 when the image could not be loaded, so the button still has an area to
// touch.
CGSize imageSizeOf(const std::shared_ptr<UIButton>& b) {
    auto image = b->imageForState(UIControlStateNormal);
    return image ? image->size() : CGSizeMake(44, 44);
}

CGRect centredAt(CGPoint c, CGSize s) {
    return CGRectMake(c.x - s.width / 2, c.y - s.height / 2, s.width, s.height);
}

} // namespace

// Setup runs as a second step because it needs a shared pointer to the view, which a constructor
// could not yet provide.
std::shared_ptr<IDShortVideoView> IDShortVideoView::create(CGRect frame) {
    std::shared_ptr<IDShortVideoView> v(new IDShortVideoView);
    v->setFrame(frame);
    v->setup();
    return v;
}

void IDShortVideoView::setup() {
    auto self = std::static_pointer_cast<IDShortVideoView>(strongSelf(this));
    // The view owns its subviews and they hold these handlers, so a strong capture would form a
    // cycle and the view would never be freed.
    std::weak_ptr<IDShortVideoView> weak = self;

    gestureView_ = std::make_shared<UIView>();
    gestureView_->setBackgroundColor(UIColor::clearColor());
    addSubview(gestureView_);
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addTarget(self, [weak](UIGestureRecognizer& r) {
        if (auto v = weak.lock())
            v->tapHandle(r);
    });
    gestureView_->addGestureRecognizer(tap);
    pinch_ = std::make_shared<UIPinchGestureRecognizer>();
    pinch_->delegate = std::static_pointer_cast<UIGestureRecognizerDelegate>(self);
    pinch_->addTarget(self, [weak](UIGestureRecognizer& r) {
        if (auto v = weak.lock())
            v->pinchHandle(r);
    });
    gestureView_->addGestureRecognizer(pinch_);

    // Wraps a member function as a button handler that does nothing once the view is gone.
    auto on = [weak](void (IDShortVideoView::*action)()) {
        return [weak, action](UIControl&) {
            if (auto v = weak.lock())
                ((*v).*action)();
        };
    };
    swapBtn_ = imageButton(nullptr, nullptr);
    swapBtn_->addAction(on(&IDShortVideoView::swapAction), UIControlEventTouchUpInside);
    addSubview(swapBtn_);
    cameraView_ = UIImageView::create(UIImage::imageNamed("btn_camera"));
    // Lets touches on the icon fall through to the swap button beneath it.
    cameraView_->setUserInteractionEnabled(false);
    swapBtn_->addSubview(cameraView_);

    backBtn_ = imageButton("btn_white_downArrow", "btn_white_downArrow_pressed");
    backBtn_->addAction(on(&IDShortVideoView::backAction), UIControlEventTouchUpInside);
    addSubview(backBtn_);

    tipLabel_ = std::make_shared<UILabel>();
    tipLabel_->setTextColor(UIColor::whiteColor());
    tipLabel_->setFont(UIFont::systemFontOfSize(14));
    tipLabel_->setTextAlignment(NSTextAlignment::center);
    tipLabel_->layer().setShadowColor(UIColor::blackColor());
    tipLabel_->layer().setShadowOpacity(1);
    tipLabel_->layer().setShadowRadius(5);
    tipLabel_->layer().setShadowOffset(CGSizeMake(0, -3));
    addSubview(tipLabel_);

    controlView_ = IDSwitchProgressView::create();
    controlView_->delegate = std::static_pointer_cast<IDSwitchProgressViewDelegate>(self);
    addSubview(controlView_);

    revokeBtn_ = imageButton("btn_withdraw", "btn_withdraw_pressed");
    revokeBtn_->addAction(on(&IDShortVideoView::revokeAction), UIControlEventTouchUpInside);
    revokeBtn_->setHidden(true);
    addSubview(revokeBtn_);
    confirmBtn_ = imageButton("btn_confirm", "btn_confirm_pressed");
    confirmBtn_->addAction(on(&IDShortVideoView::confirmAction), UIControlEventTouchUpInside);
    confirmBtn_->setHidden(true);
    addSubview(confirmBtn_);

    // Sets the first tip text, so it must come after the label is created.
    setOnlyTakePhoto(false);
}

// Places everything from the record button's centre. With a height of 667 the centre is at y = 667
// - 50 - 37 = 580 and the top edge at 543; the tip ends 25 above that, at 518, and the focus area
// ends where the tip begins.
void IDShortVideoView::layoutSubviews() {
    const CGRect b = bounds();
    const double w = b.size.width, h = b.size.height;
    const bool inset = ATHasHomeIndicatorInset();
    // The record button: 74 x 74, its bottom 50 above the view's bottom, centred (its press transform kept).
    const CGPoint control = CGPointMake(w / 2, h - 50 - kButtonSize / 2);
    // A frame is only meaningful under the identity transform, so the transform is taken off, the
    // frame set, and the transform put back. The camera icon below gets the same treatment to keep
    // its rotation.
    const CGAffineTransform pressed = controlView_->transform();
    controlView_->setTransform(CGAffineTransformIdentity);
    controlView_->setFrame(centredAt(control, CGSizeMake(kButtonSize, kButtonSize)));
    controlView_->setTransform(pressed);
    const double controlTop = control.y - kButtonSize / 2;

    swapBtn_->setFrame(CGRectMake(w - 5 - 44, inset ? 44 : 20, 44, 44));
    CGSize icon = cameraView_->image() ? cameraView_->image()->size() : CGSizeMake(24, 24);
    const CGAffineTransform turned = cameraView_->transform();
    cameraView_->setTransform(CGAffineTransformIdentity);
    // The centre is worked out in this view's coordinates and then moved into the button's by
    // subtracting its origin: across, (w - 30) - (w - 49) = 19.
    cameraView_->setFrame(centredAt(
        CGPointMake(w - 30 - swapBtn_->frame().origin.x, (inset ? 51 : 39) - swapBtn_->frame().origin.y), icon));
    cameraView_->setTransform(turned);

    backBtn_->setFrame(centredAt(CGPointMake(0.5 * (w / 2) - 18, control.y), CGSizeMake(40, 40)));

    const CGSize revoke = imageSizeOf(revokeBtn_), confirm = imageSizeOf(confirmBtn_);
    // Retake and confirm sit at the sides while confirming and are otherwise stacked on the record
    // button's centre, which gives showConfirmView its starting point for sliding them apart.
    if (confirmLayout_) {
        revokeBtn_->setFrame(CGRectMake(40, control.y - revoke.height / 2, revoke.width, revoke.height));
        confirmBtn_->setFrame(
            CGRectMake(w - 40 - confirm.width, control.y - confirm.height / 2, confirm.width, confirm.height));
    } else {
        revokeBtn_->setFrame(centredAt(control, revoke));
        confirmBtn_->setFrame(centredAt(control, confirm));
    }

    CGSize tip = tipLabel_->sizeThatFits(CGSizeMake(w, 100));
    tipLabel_->setFrame(CGRectMake((w - tip.width) / 2, controlTop - 25 - tip.height, tip.width, tip.height));
    // Stops above the tip, so taps on the tip or the controls do not focus. The lower bound of 0
    // avoids a negative height in a very short view.
    gestureView_->setFrame(CGRectMake(0, 0, w, std::max(0.0, controlTop - 25 - tip.height)));
}

void IDShortVideoView::setOnlyTakePhoto(bool onlyTakePhoto) {
    onlyTakePhoto_ = onlyTakePhoto;
    // The new text has another size, and both the tip's frame and the focus area depend on it,
    // hence the layout request.
    tipLabel_->setText(std::string(onlyTakePhoto ? "轻触拍照" : "轻触拍照，按住摄像"));
    setNeedsLayout();
}

void IDShortVideoView::setCurrentProgress(double progress) {
    controlView_->setCurrentProgress(progress);
}

void IDShortVideoView::send(long action) {
    // Keeps the view alive through the call, since the delegate may drop its last reference while
    // handling the action.
    auto keep = strongSelf(this);
    if (auto d = delegate.lock())
        d->shortVideoViewAction(*this, action);
}

void IDShortVideoView::swapAction() {
    send(IDShortVideoViewActionSwapCamera);
}

void IDShortVideoView::backAction() {
    send(IDShortVideoViewActionBack);
}

void IDShortVideoView::revokeAction() {
    send(IDShortVideoViewActionRetake);
}

void IDShortVideoView::confirmAction() {
    send(IDShortVideoViewActionConfirm);
}

// Tells the gestures apart by class name: a tap takes a photo, and any other recognizer is treated
// as a hold, which is ignored in photo-only mode. A cancelled hold stops the recording just as a
// release does.
void IDShortVideoView::switchProgressViewGestureRecognizer(IDSwitchProgressView&, UIGestureRecognizer& recognizer) {
    if (std::string(recognizer.className()) == "UITapGestureRecognizer") {
        send(IDShortVideoViewActionTakePhoto);
        backBtn_->setHidden(true);
        return;
    }
    if (onlyTakePhoto_)
        return;
    switch (recognizer.state()) {
        case UIGestureRecognizerState::began:
            backBtn_->setHidden(true);
            send(IDShortVideoViewActionStartRecording);
            break;
        case UIGestureRecognizerState::changed:
            dragZoom(recognizer);
            break;
        case UIGestureRecognizerState::ended:
        case UIGestureRecognizerState::cancelled:
            send(IDShortVideoViewActionStopRecording);
            swapBtn_->setHidden(true);
            controlView_->setHidden(true);
            controlView_->setCurrentProgress(0);
            // All three return to 1 together, so the next gesture starts from 1 and a report of 1
            // is dropped as unchanged.
            effectiveScale_ = beginGestureScale_ = preScaleNum_ = 1;
            break;
        default:
            break;
    }
}

// Zoom grows with the finger's height above the record button's top edge. With that edge at 543, a
// finger at 271.5 gives 271.5 / 543 * 4 = 2, plus a base of 1 makes 3. Below the edge the last
// value stays; the test for top > 0 also prevents a division by zero.
void IDShortVideoView::dragZoom(UIGestureRecognizer& recognizer) {
    const double y = recognizer.locationInView(this).y;
    const double top = controlView_->frame().origin.y;
    if (y - top <= 0 && top > 0)
        effectiveScale_ = std::fabs((y - top) / top * 4) + beginGestureScale_;
    effectiveScale_ = std::clamp(effectiveScale_, kMinZoom, kMaxZoom);
    reportZoom();
}

void IDShortVideoView::pinchHandle(UIGestureRecognizer& recognizer) {
    auto* pinch = dynamic_cast<UIPinchGestureRecognizer*>(&recognizer);
    if (!pinch)
        return;
    // The recognizer's scale counts from the start of the pinch, so it multiplies the zoom stored
    // at that moment: a base of 2 and a scale of 3 give 6, while a scale of 5 is held to 8. A
    // result that is not finite keeps the previous zoom, because clamp would let NaN through.
    double scale = beginGestureScale_ * pinch->scale();
    effectiveScale_ = std::isfinite(scale) ? std::clamp(scale, kMinZoom, kMaxZoom) : effectiveScale_;
    reportZoom();
}

// Sends the zoom only when it differs from the last one sent, so a finger resting at a limit
// causes no repeated calls.
void IDShortVideoView::reportZoom() {
    if (effectiveScale_ == preScaleNum_)
        return;
    auto keep = strongSelf(this);
    if (auto d = delegate.lock())
        d->shortVideoViewZoomLens(*this, effectiveScale_);
    preScaleNum_ = effectiveScale_;
}

// Lets every gesture begin; its real work is to store the current zoom as the pinch's base before
// pinchHandle first multiplies it.
std::optional<bool> IDShortVideoView::gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) {
    if (&recognizer == pinch_.get())
        beginGestureScale_ = effectiveScale_;
    return true;
}

void IDShortVideoView::tapHandle(UIGestureRecognizer& recognizer) {
    auto keep = strongSelf(this);
    // The gesture view starts at (0, 0) of this view, so the point is valid in both coordinate
    // systems.
    CGPoint p = recognizer.locationInView(gestureView_.get());
    if (auto d = delegate.lock())
        d->shortVideoViewFocusAtPoint(*this, p);
}

// Created on first use, invisible, and closed to touches so that it cannot swallow taps meant for
// the focus area.
std::shared_ptr<UIImageView> IDShortVideoView::focusImageView() {
    if (!focusImageView_) {
        focusImageView_ = UIImageView::create(UIImage::imageNamed("icon_video_recorder_focus"));
        focusImageView_->setFrame(CGRectMake(0, 0, 65, 65));
        focusImageView_->setAlpha(0);
        focusImageView_->setUserInteractionEnabled(false);
        addSubview(focusImageView_);
    }
    return focusImageView_;
}

// Shrinks the mark from 1.25 times its size (81.25) to 65 in half a second, then hides it half a
// second later. Points arriving in that time are ignored, so two animations never compete for the
// one image.
void IDShortVideoView::showFocusImageAtPoint(CGPoint point) {
    if (isShowFocus_)
        return;
    isShowFocus_ = true;
    auto focus = focusImageView();
    focus->setTransform(CGAffineTransformIdentity);
    focus->setFrame(centredAt(point, CGSizeMake(65, 65)));
    focus->setTransform(CGAffineTransformMakeScale(1.25, 1.25));
    focus->setAlpha(1);
    auto weak = weakSelf(this);
    UIView::animateWithDuration(
        0.5, [focus] { focus->setTransform(CGAffineTransformIdentity); },
        [weak, focus](bool) {
            // The image is held strongly and the view weakly: a pending delay does not prolong the
            // view's life, and the flag is cleared only if the view still exists.
            RunLoop::main().postAfter(0.5, [weak, focus] {
                focus->setAlpha(0);
                if (auto self = weak.lock())
                    self->isShowFocus_ = false;
            });
        });
}

// Fades the tip in over 0.3 s after a 0.5 s delay, waits 1 s and fades it out over 1 s. It ends
// transparent but not hidden.
void IDShortVideoView::tipLabelAnimation() {
    tipLabel_->setHidden(false);
    auto tip = tipLabel_;
    UIView::animateWithDuration(
        0.3, 0.5, 0, [tip] { tip->setAlpha(1); },
        [tip](bool) { UIView::animateWithDuration(1, 1, 0, [tip] { tip->setAlpha(0); }); });
}

// Showing is animated; going back to the shooting controls takes effect at once and replays the
// tip. The back button is only brought back here, as the record gestures are what hide it.
void IDShortVideoView::showConfirmView(bool show) {
    auto self = std::static_pointer_cast<IDShortVideoView>(strongSelf(this));
    if (show) {
        tipLabel_->setHidden(true);
        UIView::animateWithDuration(0.3, [self] {
            self->revokeBtn_->setHidden(false);
            self->confirmBtn_->setHidden(false);
            self->swapBtn_->setHidden(true);
            self->controlView_->setHidden(true);
            self->confirmLayout_ = true;
            self->setNeedsLayout();
            // Forces the layout inside the animation block, so the new button frames are animated;
            // left to the next layout pass, the buttons would jump to the sides.
            self->layoutIfNeeded();
        });
        return;
    }
    revokeBtn_->setHidden(true);
    confirmBtn_->setHidden(true);
    swapBtn_->setHidden(false);
    backBtn_->setHidden(false);
    controlView_->setHidden(false);
    confirmLayout_ = false;
    tipLabelAnimation();
    setNeedsLayout();
    layoutIfNeeded();
}

// Turns only the icon: 2 gives 180 degrees, 3 gives 90, 4 gives -90, and any other value sets it
// upright. The angle is absolute, so repeated calls do not add up.
void IDShortVideoView::cameraImageRotateToOrientation(long orientation) {
    double degrees = 0;
    switch (orientation) {
        case 2:
            degrees = 180;
            break;
        case 3:
            degrees = 90;
            break;
        case 4:
            degrees = -90;
            break;
        default:
            break;
    }
    auto icon = cameraView_;
    UIView::animateWithDuration(
        0.2, [icon, degrees] { icon->setTransform(CGAffineTransformMakeRotation(degrees * M_PI / 180)); });
}
