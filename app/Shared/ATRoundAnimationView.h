// A small spinner: a thin ring and a shorter arc that turns around it. Both are full-size coloured layers masked
// by ring-shaped paths; the arc's layer carries an endless rotation. Start it once; it ends with the view.
// Main thread only.
#pragma once

#include "Shared/ATRoundAnimationViewConfigure.h"
#include "uikit/drawing/CAShapeLayer.h"
#include "uikit/views/UIView.h"

#include <functional>

class ATRoundAnimationView : public UIView {
public:
    using UIView::UIView;
    static std::shared_ptr<ATRoundAnimationView> create(CGRect frame) {
        return std::make_shared<ATRoundAnimationView>(frame);
    }
    const char* className() const override { return "ATRoundAnimationView"; }

    // Made from the default on first use.
    ATRoundAnimationViewConfigure& configure();
    // Runs the block on the configuration (when given), caps inLineWidth at outLineWidth, and applies it to the
    // layers that exist; the next start builds from it otherwise. A running rotation keeps its speed until the
    // next start.
    void updateWithConfigure(const std::function<void(ATRoundAnimationViewConfigure&)>& block);
    // Builds the ring and arc layers and the rotation and adds them on top of the view's layer. Every call adds a
    // new pair.
    void startAnimation();

    // A mask: a full circle of the view's size, stroked white between start and end with round caps.
    std::shared_ptr<CAShapeLayer> shapeLayerWithLineWidth(double lineWidth, double strokeStart, double strokeEnd,
                                                          bool outLayer);

    const std::shared_ptr<CALayer>& backgroundLayer() const { return backgroundLayer_; }
    const std::shared_ptr<CALayer>& animationLayer() const { return animationLayer_; }
    const std::shared_ptr<CABasicAnimation>& rotationAnimation() const { return rotation_; }

private:
    std::optional<ATRoundAnimationViewConfigure> configure_;
    std::shared_ptr<CALayer> backgroundLayer_;
    std::shared_ptr<CALayer> animationLayer_;
    std::shared_ptr<CABasicAnimation> rotation_;
};
