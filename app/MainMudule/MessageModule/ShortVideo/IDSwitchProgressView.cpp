/*
 * Draws a round button from two discs and a ring layer, and passes its tap and long press to a
 * weakly held delegate. create() runs setup(), which builds the layers and recognizers, and
 * layoutSubviews() sizes them from the bounds. The long press scales the view and its inner disc,
 * so layout must also work in the middle of a press.
 */
#include "MainMudule/MessageModule/ShortVideo/IDSwitchProgressView.h"

#include "Shared/UIColor+ATAdditions.h"
#include "foundation/WeakSelf.h"
#include "uikit/views/UILongPressGestureRecognizer.h"
#include "uikit/views/UITapGestureRecognizer.h"

#include <cmath>

namespace {

constexpr double kRingWidth = 3.5;

} // namespace

std::shared_ptr<IDSwitchProgressView> IDSwitchProgressView::create() {
    std::shared_ptr<IDSwitchProgressView> v(new IDSwitchProgressView);
    // setup() asks for a shared pointer to the view, so it has to run once a shared_ptr owns the
    // object; the constructor would be too early.
    v->setup();
    return v;
}

void IDSwitchProgressView::setup() {
    setBackgroundColor(UIColor_colorWithHexString("#d9d4d1", 1));
    topView_ = std::make_shared<UIView>();
    topView_->setBackgroundColor(UIColor::whiteColor());
    topView_->setUserInteractionEnabled(false);
    addSubview(topView_);
    progressLayer_ = std::make_shared<CAShapeLayer>();
    progressLayer_->setFillColor(std::nullopt);
    progressLayer_->setStrokeColor(UIColor_textGreenColor());
    progressLayer_->setLineWidth(kRingWidth);
    progressLayer_->setLineCap(kCALineCapButt);
    progressLayer_->setStrokeEnd(0);
    layer().addSublayer(progressLayer_);

    auto self = strongSelf(this);
    std::weak_ptr<IDSwitchProgressView> weak = std::static_pointer_cast<IDSwitchProgressView>(self);
    auto press = std::make_shared<UILongPressGestureRecognizer>();
    press->addTarget(self, [weak](UIGestureRecognizer& r) {
        if (auto v = weak.lock())
            v->longPress(r);
    });
    addGestureRecognizer(press);
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addTarget(self, [weak](UIGestureRecognizer& r) {
        if (auto v = weak.lock())
            v->tapAction(r);
    });
    addGestureRecognizer(tap);
}

void IDSwitchProgressView::setCurrentProgress(double progress) {
    progress_ = progress;
    progressLayer_->setStrokeEnd(progress);
    // Setting strokeEnd can start an implicit layer animation; removing it afterwards makes the
    // ring jump. In the other order the new animation would survive.
    progressLayer_->removeAllAnimations();
}

void IDSwitchProgressView::tapAction(UIGestureRecognizer& recognizer) {
    if (auto d = delegate.lock())
        d->switchProgressViewGestureRecognizer(*this, recognizer);
}

void IDSwitchProgressView::longPress(UIGestureRecognizer& recognizer) {
    // Holds the view for the whole call, as the delegate may drop its last owner while it handles
    // the event.
    auto keep = strongSelf(this);
    if (auto d = delegate.lock())
        d->switchProgressViewGestureRecognizer(*this, recognizer);
    auto top = topView_;
    if (recognizer.state() == UIGestureRecognizerState::began) {
        UIView::animateWithDuration(0.3, [keep, top] {
            top->setTransform(CGAffineTransformMakeScale(0.48, 0.48));
            keep->setTransform(CGAffineTransformMakeScale(1.62, 1.62));
        });
    } else if (recognizer.state() == UIGestureRecognizerState::ended ||
               recognizer.state() == UIGestureRecognizerState::cancelled) {
        // A press the system cancels returns the button to its size like a release.
        UIView::animateWithDuration(0.3, [keep, top] {
            top->setTransform(CGAffineTransformIdentity);
            keep->setTransform(CGAffineTransformIdentity);
        });
    }
}

void IDSwitchProgressView::layoutSubviews() {
    CGRect b = bounds();
    const double w = b.size.width, h = b.size.height;
    layer().setCornerRadius(w / 2);
    // A frame is not meaningful under a scale, and layout can run while the press holds the inner
    // disc at 0.48. So the transform is taken off, the frame set, and the transform put back.
    const CGAffineTransform kept = topView_->transform();
    topView_->setTransform(CGAffineTransformIdentity);
    topView_->setFrame(CGRectMake(10, 10, std::max(0.0, w - 20), std::max(0.0, h - 20)));
    topView_->setTransform(kept);
    topView_->layer().setCornerRadius(std::max(0.0, w - 20) / 2);
    progressLayer_->setFrame(b);
    CGPath ring;
    // Half the line lies outside the path: a width of 80 gives a radius of 38.25, which puts the
    // stroke's outer edge at 40, the button's edge. The arc starts at the top and makes one full
    // turn.
    ring.addArc(CGPointMake(w / 2, h / 2), (w - kRingWidth) / 2, -M_PI_2, 3 * M_PI_2, false);
    progressLayer_->setPath(ring);
}
