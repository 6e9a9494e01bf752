// A dark mask over a picture with a round window, and a pulsing percentage disc in the middle. At 100 % it
// fades, shrinks the disc and opens the window, then hides itself. Passive: the owner sets the fraction.
// Main thread only.
#pragma once

#include "uikit/controls/UILabel.h"
#include "uikit/drawing/CAShapeLayer.h"

class ATDownloadProgressView : public UIView, public CAAnimationDelegate {
public:
    explicit ATDownloadProgressView(CGRect frame = CGRectZero);
    static std::shared_ptr<ATDownloadProgressView> create(CGRect frame) {
        return std::make_shared<ATDownloadProgressView>(frame);
    }
    const char* className() const override { return "ATDownloadProgressView"; }

    double progress() const { return progress_; }
    // Shows the whole percentage ("45%"); at 1 or more runs the completion animation.
    void setProgress(double progress);
    // Starts the waiting pulse of the centre disc.
    void startAnima();
    // The window back to fraction 0.
    void resetState();

    // The mask path for a fraction: the bounds plus a circle of radius showRadius x 0.65 + width x fraction.
    CGPath maskPathForProgress(double progress) const;

    const std::shared_ptr<CAShapeLayer>& edgeShapeLayer() const { return edgeShapeLayer_; }
    const std::shared_ptr<UIView>& centerView() const { return centerView_; }
    const std::shared_ptr<UILabel>& progressLabel() const { return progressLabel_; }

    void layoutSubviews() override;
    void animationDidStop(CAAnimation& animation, bool finished) override;

private:
    std::shared_ptr<CAAnimationDelegate> selfAsDelegate();

    double progress_ = 0;
    std::shared_ptr<CAShapeLayer> edgeShapeLayer_;
    std::shared_ptr<UIView> centerView_;
    std::shared_ptr<UILabel> progressLabel_;
};
