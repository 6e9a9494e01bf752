// ATVideoPlayVolumeView: the slim upright volume indicator at the feed page's left edge (15 x 190): a speaker icon at
// the bottom, a bar turned upright that fills upward and a white knob riding on the filled part. Each
// updateVolumeView shows it, animates to the level in 0.25 s and hides it (a 0.25 s fade) 1 s after that; a change
// within that second cancels the pending hide. Main thread only.
#pragma once

#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UIProgressView.h"
#include "uikit/views/UIView.h"

#include <memory>

class ATVideoPlayVolumeView : public UIView {
public:
    static constexpr double kKnobTravel = 155;

    static std::shared_ptr<ATVideoPlayVolumeView> create(CGRect frame = CGRectZero);
    explicit ATVideoPlayVolumeView(CGRect frame) : UIView(frame) {}
    const char* className() const override { return "ATVideoPlayVolumeView"; }
    void layoutSubviews() override;

    // v from 0 to 1 (clamped).
    void updateVolumeView(double v);
    void shouldHideVolumView();

    const std::shared_ptr<UIProgressView>& progressView() const { return progressView_; }
    const std::shared_ptr<UIView>& progressAvatorView() const { return progressAvatorView_; }
    const std::shared_ptr<UIImageView>& iconView() const { return iconView_; }
    // The knob's distance from the indicator's top.
    double knobTop() const { return knobTop_; }

private:
    void commonInit();
    std::shared_ptr<UIProgressView> progressView_;
    std::shared_ptr<UIView> progressAvatorView_;
    std::shared_ptr<UIImageView> iconView_;
    double knobTop_ = kKnobTravel;
};
