// A progress bar: progress from 0 to 1 (clamped), drawn as a filled track. Main thread only.
#pragma once

#include "uikit/views/UIView.h"

class UIProgressView : public UIView {
public:
    explicit UIProgressView(CGRect frame = CGRectZero) : UIView(frame) { setOpaque(false); }
    const char* className() const override { return "UIProgressView"; }
    float progress() const { return progress_; }
    void setProgress(float p, bool animated = false);
    std::optional<UIColor> progressTintColor, trackTintColor;
    CGSize intrinsicContentSize() const override { return {UIViewNoIntrinsicMetric, 2}; }
    void drawRect(CGRect rect) override;

private:
    float progress_ = 0;
};
