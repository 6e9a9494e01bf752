// ATMineNavView: the mine tab's own top bar, floating over the page: the settings button (70 x 30, 16 from the
// right, 7 above the bottom) and the title "我的" centred on the button's height. Clear without a title until the
// page has scrolled 44 points, then yellow with the title (configStateWithClearColor).
//
// Main thread only; the view tree owns the subviews; the callback runs only when set.
#pragma once

#include "uikit/controls/UIButton.h"
#include "uikit/controls/UILabel.h"
#include "uikit/views/UIView.h"

#include <functional>
#include <memory>

class ATMineNavView : public UIView {
public:
    static std::shared_ptr<ATMineNavView> create();
    ATMineNavView() : UIView(CGRectZero) {}
    const char* className() const override { return "ATMineNavView"; }

    std::function<void()> navSetClickBlock;
    void configStateWithClearColor(bool clear);
    void clickSetBtn();
    bool isClear() const { return clear_; }

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIButton>& setBtn() const { return setBtn_; }

    void layoutSubviews() override;

private:
    void commonInit();
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIButton> setBtn_;
    bool clear_ = true;
};
