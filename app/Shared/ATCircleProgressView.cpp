// The wedge progress disc.
#include "Shared/ATCircleProgressView.h"

#include <numbers>

// Stacks three shape layers: a ring, a wedge and a cross. The ring and the cross get their paths
// once here, while setProgress rebuilds the wedge path at each call. The wedge and the cross
// exclude each other: setProgress and showError each show one and hide the other, so a new
// fraction also clears an error.
ATCircleProgressView::ATCircleProgressView(CGRect frame) : UIView(CGRect{frame.origin, {50, 50}}) {
    setBackgroundColor(UIColor::clearColor());
    const CGRect b = bounds();
    const CGPoint c{CGRectGetMidX(b), CGRectGetMidY(b)};
    const UIColor white = UIColor::colorWithWhite(1, 0.8);

    circleLayer_ = CAShapeLayer::layer();
    circleLayer_->setFrame(b);
    CGPath circle;
    circle.addArc(c, 25, 0, 2 * std::numbers::pi, true);
    circleLayer_->setPath(circle);
    circleLayer_->setFillColor(UIColor::colorWithWhite(0, 0.2));
    circleLayer_->setStrokeColor(white);
    circleLayer_->setLineWidth(1);

    fanshapedLayer_ = CAShapeLayer::layer();
    fanshapedLayer_->setFrame(b);
    fanshapedLayer_->setFillColor(white);
    fanshapedLayer_->setStrokeColor(std::nullopt);

    errorLayer_ = CAShapeLayer::layer();
    errorLayer_->setFrame(b);
    CGPath plus;
    plus.addRect(CGRectMake(c.x - 2.5, c.y - 15, 5, 30));
    plus.addRect(CGRectMake(c.x - 15, c.y - 2.5, 30, 5));
    errorLayer_->setPath(plus);
    errorLayer_->setFillColor(white);
    errorLayer_->setStrokeColor(std::nullopt);
    // The path is an upright plus; an eighth of a turn about the layer's centre, which is also c,
    // makes it a cross.
    errorLayer_->setAffineTransform(CGAffineTransformMakeRotation(std::numbers::pi / 4));
    errorLayer_->setHidden(true);

    layer().addSublayer(circleLayer_);
    layer().addSublayer(fanshapedLayer_);
    layer().addSublayer(errorLayer_);
}

void ATCircleProgressView::setProgress(double progress) {
    progress_ = progress;
    errorLayer_->setHidden(true);
    fanshapedLayer_->setHidden(false);
    const CGRect b = bounds();
    const CGPoint c{CGRectGetMidX(b), CGRectGetMidY(b)};
    // With the 50-point height this is 25 - 2.5 = 22.5, which leaves a gap inside the ring.
    const double r = b.size.height / 2 - 2.5;
    constexpr double pi = std::numbers::pi;
    CGPath wedge;
    wedge.moveToPoint(c);
    wedge.addLineToPoint({c.x, c.y - r});
    // Angle 0 points to 3 o'clock, so -pi/2 is the top; progress 0.25 ends at angle 0, a quarter
    // disc.
    wedge.addArc(c, r, -pi / 2, -pi / 2 + progress * 2 * pi, true);
    wedge.closeSubpath();
    fanshapedLayer_->setPath(wedge);
}

void ATCircleProgressView::showError() {
    errorLayer_->setHidden(false);
    fanshapedLayer_->setHidden(true);
}
