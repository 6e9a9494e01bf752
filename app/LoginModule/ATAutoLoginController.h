// ATAutoLoginController: the sign-in entry the gate presents. It asks the carrier sign-in for this device's number;
// where the carrier sign-in is unavailable (always on this device) it presents the code sign-in page as the root
// of a new container, whose close button and successful sign-in both end the whole sign-in flow.
//
// Main thread only.
#pragma once

#include "uikit/UILabel.h"
#include "uikit/UIViewController.h"

#include <memory>

class ATLoginAccountController;

class ATAutoLoginController : public UIViewController {
public:
    const char* className() const override { return "ATAutoLoginController"; }
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // The code sign-in page, once presented.
    std::shared_ptr<ATLoginAccountController> codeLoginPage() const { return codePage_.lock(); }

private:
    void presentCodeLogin();
    bool presentedCodeLogin_ = false;
    std::weak_ptr<ATLoginAccountController> codePage_;
    std::shared_ptr<UILabel> hintLabel_;
};
