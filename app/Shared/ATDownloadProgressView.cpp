// The download mask, its pulse and its completion.
#include "Shared/ATDownloadProgressView.h"

#include <cmath>
#include <numbers>

// Layers a faint white veil, a dark mask with a round hole and a disc with the percentage.
// setProgress updates the text below 1 and starts three completion animations from 1 on; they all
// report to animationDidStop, which hides the view and resets the mask. The mask path depends on
// the bounds, so layoutSubviews rebuilds it.
ATDownloadProgressView::ATDownloadProgressView(CGRect frame) : UIView(frame) {
    setBackgroundColor(UIColor::colorWithWhite(1, 0.2));
    setClipsToBounds(true);
    edgeShapeLayer_ = CAShapeLayer::layer();
    edgeShapeLayer_->setFrame(bounds());
    edgeShapeLayer_->setStrokeColor(UIColor::clearColor());
    edgeShapeLayer_->setFillColor(UIColor::colorWithWhite(0, 0.7));
    // Even-odd filling leaves the circle empty because it lies inside both the rectangle and the
    // arc, so the dark colour covers just the area around it.
    edgeShapeLayer_->setFillRule(kCAFillRuleEvenOdd);
    edgeShapeLayer_->setPath(maskPathForProgress(0));
    layer().addSublayer(edgeShapeLayer_);

    centerView_ = std::make_shared<UIView>();
    centerView_->setBackgroundColor(UIColor::colorWithWhite(0, 0.7));
    centerView_->setClipsToBounds(true);
    progressLabel_ = std::make_shared<UILabel>();
    progressLabel_->setTextColor(UIColor::whiteColor());
    progressLabel_->setTextAlignment(NSTextAlignment::center);
    progressLabel_->setFont(UIFont::boldSystemFontOfSize(15));
    centerView_->addSubview(progressLabel_);
    addSubview(centerView_);
}

std::shared_ptr<CAAnimationDelegate> ATDownloadProgressView::selfAsDelegate() {
    // The aliasing constructor shares the view's existing ownership while pointing at its delegate
    // base; a fresh shared_ptr from this would start a second count and delete the view twice.
    return std::shared_ptr<CAAnimationDelegate>(strongSelf(this), this);
}

CGPath ATDownloadProgressView::maskPathForProgress(double p) const {
    const CGRect b = bounds();
    const double showRadius = std::min(b.size.width, b.size.height) / 2;
    // A 100 x 100 view gives 32.5 at fraction 0 and 132.5 at 1, beyond the corners at about 70.7.
    const double r = showRadius * 0.65 + b.size.width * p;
    CGPath path;
    path.addRect(b);
    path.addArc({CGRectGetMidX(b), CGRectGetMidY(b)}, r, 0, 2 * std::numbers::pi, true);
    return path;
}

void ATDownloadProgressView::setProgress(double p) {
    progress_ = p;
    // Truncating keeps 0.999 at "99%", so rounding never shows "100%" early.
    progressLabel_->setText(std::to_string(static_cast<long long>(std::trunc(p * 100))) + "%");
    if (p < 1)
        return;
    // Completion: the text goes, the pulse stops, the veil fades, the disc shrinks and the window opens.
    progressLabel_->setText("");
    // The pulse drives the same transform.scale as the shrink below, so it has to go first.
    centerView_->layer().removeAnimationForKey("centerScale");
    auto delegate = selfAsDelegate();

    auto fade = CABasicAnimation::animationWithKeyPath("backgroundColor");
    // Read before the background is cleared below; afterwards the fade would run from clear to
    // clear.
    fade->fromValue = *backgroundColor();
    fade->toValue = UIColor::colorWithWhite(1, 0);
    fade->duration = 0.3;
    fade->delegate = delegate;
    layer().addAnimation(fade, "backgroundColor");
    setBackgroundColor(UIColor::colorWithWhite(1, 0)); // the veil stays clear afterwards

    auto shrink = CABasicAnimation::animationWithKeyPath("transform.scale");
    shrink->fromValue = 1.0;
    shrink->toValue = 0.0;
    shrink->duration = 0.3;
    shrink->delegate = delegate;
    centerView_->layer().addAnimation(shrink, "transform.scale");

    auto open = CABasicAnimation::animationWithKeyPath("path");
    open->fromValue = *edgeShapeLayer_->path();
    open->toValue = maskPathForProgress(1);
    open->duration = 0.7;
    open->delegate = delegate;
    edgeShapeLayer_->addAnimation(open, "path");
}

void ATDownloadProgressView::animationDidStop(CAAnimation&, bool finished) {
    // An animation that is removed or replaced before its end reports false and must not hide the
    // view.
    if (!finished)
        return;
    setHidden(true);
    edgeShapeLayer_->setPath(maskPathForProgress(0));
}

void ATDownloadProgressView::startAnima() {
    // Removing the old pulse first makes a repeated call restart it.
    centerView_->layer().removeAnimationForKey("centerScale");
    auto pulse = CAKeyframeAnimation::animationWithKeyPath("transform.scale");
    pulse->values = {0.9, 1.1, 0.95, 1.05};
    pulse->duration = 1;
    // Playing the values backwards brings the scale back to 0.9, so each two-second round joins
    // the next without a jump.
    pulse->autoreverses = true;
    pulse->repeatCount = HUGE_REPEAT;
    centerView_->layer().addAnimation(pulse, "centerScale");
}

void ATDownloadProgressView::resetState() {
    edgeShapeLayer_->setPath(maskPathForProgress(0));
}

void ATDownloadProgressView::layoutSubviews() {
    const CGRect b = bounds();
    // A height of 100 gives a side of 58.5 and a radius of 29.25, just inside the 32.5 window of a
    // square view.
    const double side = 0.6 * b.size.height - 1.5;
    centerView_->setFrame(CGRectMake(CGRectGetMidX(b) - side / 2, CGRectGetMidY(b) - side / 2, side, side));
    centerView_->layer().setCornerRadius(side / 2);
    progressLabel_->setFrame(centerView_->bounds());
    edgeShapeLayer_->setFrame(b);
    // The window stays at fraction 0 until the completion opens it; a new size needs a new path.
    edgeShapeLayer_->setPath(maskPathForProgress(0));
}
