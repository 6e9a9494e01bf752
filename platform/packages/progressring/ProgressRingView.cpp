/*
 * Draws a ring from three shape layers of one size: a faint full circle, the progress arc over it
 * and a cross for errors. updatePaths rebuilds geometry and colours from the stored values and
 * runs on every layout and setter of radius, width or colour. Progress merely moves the arc's end,
 * and spinning is an animation on the arc layer alone. Starting, setting progress and showing an
 * error keep the error flag and the cross's visibility in step.
 */
#include "packages/progressring/ProgressRingView.h"

#include "uikit/drawing/CAAnimation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr const char* kSpinKey = "progressRingSpin";
} // namespace

// The layers exist only after build(), and the setters use them at once, so a ring made by the
// constructor alone is not ready.
std::shared_ptr<ProgressRingView> ProgressRingView::create(CGRect frame) {
    auto ring = std::make_shared<ProgressRingView>(frame);
    ring->build();
    return ring;
}

void ProgressRingView::build() {
    setUserInteractionEnabled(false);
    track_ = CAShapeLayer::layer();
    arc_ = CAShapeLayer::layer();
    cross_ = CAShapeLayer::layer();
    for (const auto& shape : {track_, arc_, cross_}) {
        shape->setFillColor(UIColor::clearColor());
        shape->setLineCap(kCALineCapRound);
        layer().addSublayer(shape);
    }
    cross_->setHidden(true);
    updatePaths();
}

void ProgressRingView::layoutSubviews() {
    updatePaths();
}

void ProgressRingView::updatePaths() {
    const CGRect b = bounds();
    const CGPoint c{b.size.width / 2, b.size.height / 2};
    for (const auto& shape : {track_, arc_, cross_}) {
        // Each layer fills the bounds, so the circle's centre is also the layer's centre and the
        // arc turns on the track instead of swinging around it.
        shape->setFrame(b);
        shape->setLineWidth(lineWidth_);
    }
    CGPath circle;
    // From twelve o'clock, clockwise on screen.
    circle.addArc(c, radius_, -std::numbers::pi / 2, 3 * std::numbers::pi / 2, false);
    track_->setPath(circle);
    track_->setStrokeColor(strokeColor_.colorWithAlphaComponent(0.3));
    arc_->setPath(circle);
    arc_->setStrokeColor(strokeColor_);
    // The path is one whole turn, so the progress is directly the stroked fraction: 0.25 ends at
    // three o'clock.
    arc_->setStrokeEnd(progress_);
    CGPath cross;
    const double d = radius_ * 0.5;
    cross.moveToPoint({c.x - d, c.y - d});
    cross.addLineToPoint({c.x + d, c.y + d});
    cross.moveToPoint({c.x + d, c.y - d});
    cross.addLineToPoint({c.x - d, c.y + d});
    cross_->setPath(cross);
    cross_->setStrokeColor(strokeColor_);
}

void ProgressRingView::setProgress(double progress) {
    // Checked before the clamp, which would let NaN through. Infinity thus counts as 0, not 1.
    if (!std::isfinite(progress))
        progress = 0;
    progress_ = std::clamp(progress, 0.0, 1.0);
    error_ = false;
    cross_->setHidden(true);
    arc_->setStrokeEnd(progress_);
}

void ProgressRingView::setRadius(double radius) {
    radius_ = std::max(0.0, radius);
    updatePaths();
}

void ProgressRingView::setLineWidth(double width) {
    lineWidth_ = std::max(0.0, width);
    updatePaths();
}

void ProgressRingView::setStrokeColor(const UIColor& colour) {
    strokeColor_ = colour;
    updatePaths();
}

void ProgressRingView::startAnimating() {
    error_ = false;
    cross_->setHidden(true);
    // A running spin is left alone, so a second start does not make it jump back to its first
    // angle. The error look is cleared before this.
    if (animating_)
        return;
    animating_ = true;
    auto spin = CABasicAnimation::animationWithKeyPath("transform.rotation.z");
    spin->fromValue = 0.0;
    spin->toValue = 2 * std::numbers::pi;
    spin->repeatCount = HUGE_REPEAT;
    spin->duration = rotationDuration;
    spin->removedOnCompletion = false;
    spin->timingFunction = kCAMediaTimingFunctionLinear;
    arc_->addAnimation(spin, kSpinKey);
}

void ProgressRingView::stopAnimating() {
    animating_ = false;
    arc_->removeAnimationForKey(kSpinKey);
}

void ProgressRingView::showError() {
    stopAnimating();
    error_ = true;
    // Stored as well as shown, because the next updatePaths sets the arc's end from progress_
    // again.
    progress_ = 0;
    arc_->setStrokeEnd(0);
    cross_->setHidden(false);
}
