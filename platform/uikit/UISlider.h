// A slider: a value between minimum and maximum, moved by dragging the thumb (continuous: value-changed on every
// move, otherwise once on release); setValue in code sends nothing. Main thread only.
#pragma once

#include "uikit/UIControl.h"

class UISlider : public UIControl {
public:
    explicit UISlider(CGRect frame = CGRectZero) : UIControl(frame) { setOpaque(false); }
    const char* className() const override { return "UISlider"; }
    float value() const { return value_; }
    void setValue(float v, bool animated = false);
    float minimumValue = 0;
    float maximumValue = 1;
    bool continuous = true;
    std::optional<UIColor> minimumTrackTintColor, maximumTrackTintColor;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void drawRect(CGRect rect) override;

private:
    void track(const UITouchSet& touches, bool send);
    float value_ = 0;
    bool changed_ = false;
};
