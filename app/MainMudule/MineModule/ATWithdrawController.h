// ATWithdrawController: "提现", moving the member's available bonus to the bound payout account. The payout row
// shows "支付宝" / "24小时内到账" while an account is bound, else "添加账号"; a tap presents the bound-account page or
// the binding form, and a binding made there ("ATPageRefreshOfBindAliNoti") updates the row at once.
//
// The amount field is the service's money field (type 3) whose maximum is the available amount; the field
// compares in whole cents, so the full amount (123.45 read as 123.4499969) can be typed, and an entry above it is
// refused with "输入金额不可大于当前可提现金额". A lone "." becomes "0."; "提现" is enabled while the entry reads
// above 0.009. "全部提现" enters the available amount exactly as the server sent it. The withdrawal sends
// "qly.UserData.userWithdraw" {"way": "2", "amount": the field's text}; every refusal is the server's (shown for
// 1.2 s, the entry kept); a success posts "ATPageRefreshOfWithdrawFinishNoti", shows the server's text and then
// puts the withdrawal records where this page was. "提现" follows the keyboard.
//
// Main thread only; the request completion and the keyboard handler hold the page weakly.
#pragma once

#include "Shared/ATGradientButton.h"
#include "kits/attextfield/ATTextField.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"

#include <memory>

class ATWithdrawController : public UIViewController, public ATTextFieldDelegate {
public:
    const char* className() const override { return "ATWithdrawController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void configPlatformInfo();
    void configTotalRemindLabel();
    void addKeyboardCtl();
    void updateBindInfo();
    void tapPlatformView();
    void allBtnClick();
    void withdrawBtnClick();

    void at_textFieldTextChange(ATTextField& field) override;
    void at_textFieldDidMatchMaxPrice(ATTextField& field) override;

    std::shared_ptr<ATTextField> textField() const { return textField_.lock(); }
    std::shared_ptr<ATGradientButton> withdrawBtn() const { return withdrawBtn_.lock(); }
    std::shared_ptr<UIButton> allButton() const { return allBtn_.lock(); }
    std::shared_ptr<UIView> platformView() const { return platformView_.lock(); }
    std::shared_ptr<UILabel> platformTitleLabel() const { return platformTitleLabel_.lock(); }
    std::shared_ptr<UILabel> platformInfoLabel() const { return platformInfoLabel_.lock(); }
    std::shared_ptr<UILabel> addAccountLabel() const { return addAccountLabel_.lock(); }
    std::shared_ptr<UILabel> totalRemindLabel() const { return totalRemindLabel_.lock(); }
    bool keyboardControlAdded() const { return addKeyboardCtl_; }

private:
    void createUI();
    void placeSubmit(double bottomOffset);

    std::weak_ptr<UIImageView> platformIconView_;
    std::weak_ptr<UILabel> platformTitleLabel_, platformInfoLabel_, addAccountLabel_, totalRemindLabel_;
    std::weak_ptr<UIView> platformView_;
    std::weak_ptr<ATTextField> textField_;
    std::weak_ptr<UIButton> allBtn_;
    std::weak_ptr<ATGradientButton> withdrawBtn_;
    bool addKeyboardCtl_ = false;
    double submitOffset_ = 12; // the submit button's distance from the page's bottom
};
