// ProgressRingView: a circular loading ring. A faint full circle with an arc over it whose length shows the
// progress (0 to 1, clamped; anything that is not a number counts as 0), drawn by two shape layers; while it
// spins the arc turns once per rotationDuration seconds. An error state shows a crossed ring and stops the spin, so a
// load that ends without a result never leaves a ring turning forever. Radius, line width and colour are settable.
// Main thread only; make it with create().
#pragma once

#include "uikit/drawing/CAShapeLayer.h"
#include "uikit/views/UIView.h"

class ProgressRingView : public UIView {
public:
    static std::shared_ptr<ProgressRingView> create(CGRect frame = CGRectMake(0, 0, 40, 40));
    const char* className() const override { return "ProgressRingView"; }

    double progress() const { return progress_; }
    void setProgress(double progress);
    double radius() const { return radius_; }
    void setRadius(double radius);
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width);
    UIColor strokeColor() const { return strokeColor_; }
    void setStrokeColor(const UIColor& colour);
    double rotationDuration = 0.8;

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    // Shows the failure look (a crossed ring, no spin) until the next startAnimating or setProgress.
    void showError();
    bool isShowingError() const { return error_; }

    const std::shared_ptr<CAShapeLayer>& arcLayer() const { return arc_; }
    void layoutSubviews() override;

    explicit ProgressRingView(CGRect frame) : UIView(frame) {}

private:
    void build();
    void updatePaths();

    double progress_ = 0, radius_ = 13, lineWidth_ = 4;
    UIColor strokeColor_ = UIColor::whiteColor();
    bool animating_ = false, error_ = false;
    std::shared_ptr<CAShapeLayer> track_, arc_, cross_;
};
