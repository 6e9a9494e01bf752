// The sign-in entry: the carrier sign-in, else the code sign-in.
#include "LoginModule/ATAutoLoginController.h"

#include "LoginModule/ATLoginAccountController.h"
#include "Shared/ATNavigationController.h"
#include "Shared/UIColor+ATAdditions.h"
#include "foundation/Log.h"
#include "foundation/WeakSelf.h"
#include "uikit/UIScreen.h"

void ATAutoLoginController::viewDidLoad() {
    view()->setBackgroundColor(UIColor::whiteColor());
    const double width = UIScreen::mainScreen().bounds().size.width;
    hintLabel_ = std::make_shared<UILabel>(CGRectMake(20, 200, width - 40, 24));
    hintLabel_->setText("本机号码一键登录");
    hintLabel_->setTextAlignment(NSTextAlignment::center);
    hintLabel_->setTextColor(UIColor_textDarkGrayColor());
    view()->addSubview(hintLabel_);
}

void ATAutoLoginController::viewDidAppear(bool) {
    if (presentedCodeLogin_)
        return;
    presentedCodeLogin_ = true;
    // The carrier's pre-login is not available on this device: the member signs in with a code.
    LOG_INFO("carrier sign-in unavailable, code sign-in");
    presentCodeLogin();
}

void ATAutoLoginController::presentCodeLogin() {
    auto page = std::make_shared<ATLoginAccountController>();
    page->enableReturn = false;
    auto weak = weakSelf(this);
    page->loginSuccessHandler = [weak] {
        // Closes the whole sign-in flow.
        if (auto self = weak.lock())
            self->dismissViewControllerAnimated(true);
    };
    codePage_ = page;
    presentViewController(ATNavigationController::create(page), false);
}
