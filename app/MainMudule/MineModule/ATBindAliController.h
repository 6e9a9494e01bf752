// ATBindAliController: the modal form that binds (or replaces) the payout account: "姓名" and "支付宝账号", each
// taken exactly as typed (no trimming); "确定" is enabled while both hold something. The form sends
// "qly.UserData.bindingAlipay" {"alipay_name", "alipay_account"}; a refusal shows the server's text for 1.2 s and
// keeps the form filled; a success sets both on the signed-in account, stores it, posts
// "ATPageRefreshOfBindAliNoti", says "绑定成功" and closes the form. Its own top bar closes it at any time.
// The account number is a secret of the member's: it is never written to a log.
//
// ATBindAliInfoController: the bound account ("已添加支付宝", holder and account in full) with "更改", which
// presents a new form; it follows every binding through the notification.
//
// Main thread only; the request completion holds the form weakly (and the closing message keeps it alive).
#pragma once

#include "Shared/ATCustomNavigationView.h"
#include "Shared/ATGradientButton.h"
#include "kits/attextfield/ATTextField.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UILabel.h"

#include <memory>
#include <string>

// The top bar of both pages: close at the right, 88 or 64 high.
std::shared_ptr<ATCustomNavigationView> at_bindAliTopBar(UIViewController& page);

class ATBindAliController : public UIViewController, public ATTextFieldDelegate {
public:
    const char* className() const override { return "ATBindAliController"; }
    void viewDidLoad() override;
    void at_textFieldTextChange(ATTextField& field) override;
    void doneHandle();

    const std::string& name() const { return name_; }
    const std::string& account() const { return account_; }
    std::shared_ptr<ATTextField> nameField() const { return nameField_.lock(); }
    std::shared_ptr<ATTextField> accountField() const { return accountField_.lock(); }
    std::shared_ptr<ATGradientButton> doneBtn() const { return doneBtn_.lock(); }
    std::shared_ptr<ATCustomNavigationView> topBar() const { return topBar_.lock(); }

private:
    void createUI();
    std::string name_, account_;
    std::weak_ptr<ATTextField> nameField_, accountField_;
    std::weak_ptr<ATGradientButton> doneBtn_;
    std::weak_ptr<ATCustomNavigationView> topBar_;
};
