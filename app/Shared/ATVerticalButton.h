// A button with its image above its title: the image centred at the top, the title across the full width with
// its bottom 5 points above the button's bottom. Main thread only.
#pragma once

#include "uikit/controls/UIButton.h"

class ATVerticalButton : public UIButton {
public:
    using UIButton::UIButton;
    static std::shared_ptr<ATVerticalButton> create(CGRect frame = CGRectZero) {
        return std::make_shared<ATVerticalButton>(frame);
    }
    const char* className() const override { return "ATVerticalButton"; }
    void layoutSubviews() override;
};
