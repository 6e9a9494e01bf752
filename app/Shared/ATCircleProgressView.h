// A 50-point disc whose filled wedge grows with the progress, with an error cross. Passive: the owner sets the
// fraction. Main thread only.
#pragma once

#include "uikit/drawing/CAShapeLayer.h"
#include "uikit/views/UIView.h"

class ATCircleProgressView : public UIView {
public:
    // Keeps the origin and forces 50 x 50.
    explicit ATCircleProgressView(CGRect frame = CGRectZero);
    static std::shared_ptr<ATCircleProgressView> create(CGRect frame) {
        return std::make_shared<ATCircleProgressView>(frame);
    }
    const char* className() const override { return "ATCircleProgressView"; }

    double progress() const { return progress_; }
    // Hides the cross and shows the wedge from 12 o'clock clockwise through progress x 360 degrees.
    void setProgress(double progress);
    // Shows the cross and hides the wedge.
    void showError();

    const std::shared_ptr<CAShapeLayer>& circleLayer() const { return circleLayer_; }
    const std::shared_ptr<CAShapeLayer>& fanshapedLayer() const { return fanshapedLayer_; }
    const std::shared_ptr<CAShapeLayer>& errorLayer() const { return errorLayer_; }

private:
    double progress_ = 0;
    std::shared_ptr<CAShapeLayer> circleLayer_;
    std::shared_ptr<CAShapeLayer> fanshapedLayer_;
    std::shared_ptr<CAShapeLayer> errorLayer_;
};
