// ATMineEarnView: the earnings card of the mine tab: "我的奖金", the total bonus ("全部奖金") and the part not yet
// withdrawn ("未提现"), each shown exactly as the server sent it followed by a smaller "元", the entry to the
// withdrawal records and the "提现" button, which is enabled while the available amount reads above 0.005 (a text
// that is no number reads 0). A tap on the total's area (amount and caption) fires clickWithdrawContainerBlock.
// The card reads the signed-in account at every reloadData; without one the amounts are empty and "提现" is off.
// The page gives the card its width, its white rounded look and its height (125).
//
// Main thread only; the view tree owns the subviews; callbacks run only when set.
#pragma once

#include "Shared/ATGradientButton.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UILabel.h"
#include "uikit/views/UIView.h"

#include <functional>
#include <memory>

class ATMineEarnView : public UIView {
public:
    static std::shared_ptr<ATMineEarnView> create();
    ATMineEarnView() : UIView(CGRectZero) {}
    const char* className() const override { return "ATMineEarnView"; }

    std::function<void()> clickWithdrawRecordBlock;
    std::function<void()> clickWithdrawBlock;
    std::function<void()> clickWithdrawContainerBlock;

    void reloadData();
    void withdrawRecordBtnClick();
    void withdrawBtnClick();
    void tapContainerView();

    // N = ceilf((screen width - 125) / 2): the width of each amount column.
    static double columnWidth();

    const std::shared_ptr<UILabel>& totalLabel() const { return totalLabel_; }
    const std::shared_ptr<UILabel>& notWithdrawnLabel() const { return notWithdrawnLabel_; }
    const std::shared_ptr<ATGradientButton>& withdrawBtn() const { return withdrawBtn_; }
    const std::shared_ptr<UIButton>& recordBtn() const { return recordBtn_; }
    const std::shared_ptr<UIView>& containerView() const { return containerView_; }
    const std::shared_ptr<UILabel>& availableCaption() const { return availableCaption_; }

    void layoutSubviews() override;

private:
    void commonInit();
    std::shared_ptr<UILabel> titleLabel_, totalLabel_, totalCaption_, notWithdrawnLabel_, availableCaption_;
    std::shared_ptr<UIButton> recordBtn_;
    std::shared_ptr<ATGradientButton> withdrawBtn_;
    std::shared_ptr<UIView> separator_, containerView_;
};
