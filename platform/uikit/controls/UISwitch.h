// An on/off switch (51 x 31): a tap flips it and sends value-changed; setOn in code sends nothing.
// Main thread only.
#pragma once

#include "uikit/controls/UIControl.h"

class UISwitch : public UIControl {
public:
    explicit UISwitch(CGRect frame = CGRectZero);
    const char* className() const override { return "UISwitch"; }
    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);
    std::optional<UIColor> onTintColor;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    CGSize intrinsicContentSize() const override { return {51, 31}; }
    void drawRect(CGRect rect) override;

private:
    bool on_ = false;
};
