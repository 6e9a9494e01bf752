// A layer filled with an axial gradient through its colours, between two points in unit coordinates of its
// bounds (top centre to bottom centre by default). Main thread only.
#pragma once

#include "uikit/drawing/CALayer.h"

class CAGradientLayer : public CALayer {
public:
    static std::shared_ptr<CAGradientLayer> layer() { return std::make_shared<CAGradientLayer>(); }
    std::vector<UIColor> colors;
    std::vector<double> locations; // empty: evenly spread
    CGPoint startPoint{0.5, 0};
    CGPoint endPoint{0.5, 1};
    void drawInContext(CGContext& ctx) override;
};
