// The spinner's layers and rotation.
#include "Shared/ATRoundAnimationView.h"

#include <numbers>

// Draws the spinner as two coloured layers cut to shape by ring masks, with an endless turn on the
// arc's layer. The methods share one lazily made configuration: startAnimation builds the layers
// from a copy of it, and updateWithConfigure edits it in place and renews the masks and colours of
// the newest layers.
ATRoundAnimationViewConfigure& ATRoundAnimationView::configure() {
    if (!configure_)
        configure_ = ATRoundAnimationViewConfigure::defaultConfigure();
    return *configure_;
}

std::shared_ptr<CAShapeLayer> ATRoundAnimationView::shapeLayerWithLineWidth(double lineWidth, double strokeStart,
                                                                            double strokeEnd, bool outLayer) {
    const auto& c = configure();
    // f moves a thinner arc inward across the ring. With height 40 and widths 5 and 3 the ring's
    // radius is 17.5, covering 15 to 20; position 0 gives the arc 18.5 (17 to 20), position 1 has
    // f = 2 and gives 17.5 (16 to 19), position 2 has f = 4 and gives 16.5 (15 to 18).
    double f = 0;
    if (!outLayer && c.position == 1)
        f = c.outLineWidth - c.inLineWidth;
    if (!outLayer && c.position == 2)
        f = 2 * (c.outLineWidth - c.inLineWidth);
    const CGRect fr = frame();
    const double W = fr.size.width, H = fr.size.height;
    CGPath circle;
    circle.addArc({W / 2, H / 2}, (H - lineWidth - f) / 2, 0, 2 * std::numbers::pi, true);
    auto shape = CAShapeLayer::layer();
    shape->setPath(circle);
    // A mask counts only opacity: the clear fill keeps the inside of the circle hidden, and the
    // white stroke lets the layer's own colour through.
    shape->setFillColor(UIColor::clearColor());
    shape->setStrokeColor(UIColor::whiteColor());
    shape->setStrokeStart(strokeStart);
    shape->setStrokeEnd(strokeEnd);
    shape->setLineWidth(lineWidth);
    shape->setLineCap(kCALineCapRound);
    shape->setLineDashPhase(0.8);
    return shape;
}

void ATRoundAnimationView::startAnimation() {
    const auto c = configure();
    backgroundLayer_ = CALayer::layer();
    backgroundLayer_->setFrame(layer().bounds());
    backgroundLayer_->setBackgroundColor(c.outBackgroundColor);
    backgroundLayer_->setMask(shapeLayerWithLineWidth(c.outLineWidth, 0, 1, true));

    animationLayer_ = CALayer::layer();
    animationLayer_->setFrame(layer().bounds());
    animationLayer_->setBackgroundColor(c.inBackgroundColor);
    animationLayer_->setMask(shapeLayerWithLineWidth(c.inLineWidth, c.strokeStart, c.strokeEnd, false));

    rotation_ = CABasicAnimation::animationWithKeyPath("transform.rotation.z");
    rotation_->fromValue = 0.0;
    // A full linear turn ends where it began, so the repeats show no jump.
    rotation_->toValue = 2 * std::numbers::pi;
    rotation_->repeatCount = HUGE_REPEAT;
    rotation_->duration = c.duration;
    rotation_->removedOnCompletion = false;
    rotation_->autoreverses = false;
    rotation_->fillMode = kCAFillModeForwards;
    rotation_->timingFunction = kCAMediaTimingFunctionLinear;
    animationLayer_->addAnimation(rotation_, "rotationAnnimation");

    layer().addSublayer(backgroundLayer_);
    layer().addSublayer(animationLayer_);
}

void ATRoundAnimationView::updateWithConfigure(const std::function<void(ATRoundAnimationViewConfigure&)>& block) {
    auto& c = configure();
    if (block)
        block(c);
    // After the block, so that its values are capped before the masks are cut; a wider arc would
    // make f negative.
    c.inLineWidth = std::min(c.inLineWidth, c.outLineWidth);
    if (backgroundLayer_) {
        backgroundLayer_->setBackgroundColor(c.outBackgroundColor);
        backgroundLayer_->setMask(shapeLayerWithLineWidth(c.outLineWidth, 0, 1, true));
    }
    if (animationLayer_) {
        animationLayer_->setMask(shapeLayerWithLineWidth(c.inLineWidth, c.strokeStart, c.strokeEnd, false));
        animationLayer_->setBackgroundColor(c.inBackgroundColor);
    }
    if (rotation_)
        rotation_->duration = c.duration;
}
