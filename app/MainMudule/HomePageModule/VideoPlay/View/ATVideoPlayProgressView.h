// ATVideoPlayProgressView: the thin playing-position bar along the bottom of a feed page: its own background is the
// unplayed part, `tintView` (textYellowColor unless set) the played part, pinned to the top, bottom and left with a
// width of the bar's width times the fraction. Main thread only.
#pragma once

#include "uikit/views/UIView.h"

#include <memory>

class ATVideoPlayProgressView : public UIView {
public:
    static std::shared_ptr<ATVideoPlayProgressView> create(CGRect frame = CGRectZero);
    explicit ATVideoPlayProgressView(CGRect frame) : UIView(frame) {}
    const char* className() const override { return "ATVideoPlayProgressView"; }
    void layoutSubviews() override;

    void setupBgColor(const UIColor& color) { setBackgroundColor(color); }
    void setupTintColor(const UIColor& color);
    // The played fraction (clamped to 0..1); animated: laid out inside a 0.5 s animation at once, otherwise at the
    // next layout.
    void updateProgress(double fraction, bool animated);
    double progress() const { return progress_; }
    const std::shared_ptr<UIView>& tintView();

private:
    std::shared_ptr<UIView> tintView_;
    double progress_ = 0;
};
