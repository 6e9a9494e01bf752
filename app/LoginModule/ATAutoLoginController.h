// ATAutoLoginController: the first page of the sign-in flow, presented by the gate as the root of a new container.
// It shows a spinner and signs the member in with the phone's own number through the carrier one-tap kit:
// pre-login, the kit's authorisation page, then the kit's login token exchanged at "qly.login.celerity". Where
// pre-login fails it presents the code sign-in page; "其他手机号码登录" on the authorisation page pushes it there.
// Every way out clears the kit's pre-login cache and dismisses this page's container; the sign-in notification is
// posted only once an account was installed.
//
// Main thread only.
#pragma once

#include "kits/carrierlogin/CarrierLogin.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIActivityIndicatorView.h"
#include "uikit/controls/UIButton.h"

#include <memory>
#include <string>

class ATLoginAccountController;

class ATAutoLoginController : public UIViewController {
public:
    const char* className() const override { return "ATAutoLoginController"; }
    void viewDidLoad() override;

    // The code sign-in page, once presented or pushed.
    std::shared_ptr<ATLoginAccountController> codeLoginPage() const { return codePage_.lock(); }
    // The custom area of the kit's authorisation page and its "其他手机号码登录" button.
    std::shared_ptr<UIView> oneClickAuthorView() const { return oneClickAuthorView_.lock(); }
    std::shared_ptr<UIButton> otherNumberButton() const { return otherNumberButton_.lock(); }

    static carrierlogin::AuthorisationConfig customAutoLoginUIConfig(std::function<void()> closeAction);

    void checkPreLogin();
    void autoLoginHandle();
    void oneClickTokenLoginHandle(const std::string& token);
    void loginFromAutoClicked();
    void navCloseClick();

private:
    void buildCustomArea(const std::shared_ptr<UIView>& area);
    void presentCodeLogin();
    void dismissContainer();
    std::weak_ptr<UIView> oneClickAuthorView_;
    std::weak_ptr<UIButton> otherNumberButton_;
    std::weak_ptr<ATLoginAccountController> codePage_;
    std::shared_ptr<UIActivityIndicatorView> spinner_;
    bool closed_ = false;
};
