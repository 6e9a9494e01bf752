// ATOwnerCreateDoneController: the screen after a report was sent: "恭喜您，推荐成功" with two ways out and no
// other (no bar, no swipe back). "继续推荐" pops to the lowest owner list on the stack (else to the root); "我的推荐"
// pops to the root without animation and pushes the report lists on the top display screen's stack.
//
// Main thread only.
#pragma once

#include "Shared/ATGradientButton.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"

class ATOwnerCreateDoneController : public UIViewController {
public:
    const char* className() const override { return "ATOwnerCreateDoneController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void continueBtnClicked();
    void backRecBtnClicked();
    const std::shared_ptr<ATGradientButton>& continueBtn() const { return continueBtn_; }
    const std::shared_ptr<UIButton>& recommendBtn() const { return recommendBtn_; }

private:
    std::shared_ptr<UIImageView> iconView_;
    std::shared_ptr<UILabel> titleLabel_, infoLabel_;
    std::shared_ptr<ATGradientButton> continueBtn_;
    std::shared_ptr<UIButton> recommendBtn_;
};
