// The one-tap sign-in flow over the carrier kit, falling back to the code sign-in.
#include "LoginModule/ATAutoLoginController.h"

#include "Classes/Network/ATUdpNetwork.h"
#include "LoginModule/ATAccountManager.h"
#include "LoginModule/ATControllerPushHelper.h"
#include "LoginModule/ATLoginAccountController.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/ATNavigationController.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "foundation/Log.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/drawing/UIScreen.h"

using carrierlogin::CarrierLogin;
using carrierlogin::CarrierResult;

namespace {
// Runs the sign-in page as a chain of asynchronous steps: viewDidLoad hands the kit its page
// configuration and starts pre-login, a good pre-login opens the authorisation page, and the token
// from there is exchanged with the server. A restart code or a refused exchange clears the kit's
// cache and leads back to checkPreLogin, while a failed pre-login leads to the code page. The
// callbacks hold this page weakly, and carrier and server answers are dropped once closed_ is set.
// The ways out meet in dismissContainer, which does its work once.
constexpr int kPreLoginTimeoutMs = 10000;
}

// Without the home indicator inset both offsets are 12 larger (-32 against -44, 78 against 66),
// the same step buildCustomArea takes for its own button (26 against 14). Change the three
// together, or the spacing between them shifts on one kind of phone.
carrierlogin::AuthorisationConfig ATAutoLoginController::customAutoLoginUIConfig(std::function<void()> closeAction) {
    carrierlogin::AuthorisationConfig config;
    config.closeImage = "btn_nav_close_black_normal";
    config.closeHighlightedImage = "btn_nav_close_black_high";
    config.closeAction = std::move(closeAction);
    config.loginButtonTitle = "一键登录";
    config.loginButtonImages[0] = "icon_button_normal";
    config.loginButtonImages[1] = "icon_button_disable";
    config.loginButtonImages[2] = "icon_button_pressed";
    const bool inset = ATHasHomeIndicatorInset();
    config.loginButtonCentreYOffset = inset ? -44 : -32;
    config.agreementCentreYOffset = inset ? 66 : 78;
    config.agreementTicked = true;
    return config;
}

void ATAutoLoginController::viewDidLoad() {
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(true, false);
    view()->setBackgroundColor(UIColor::whiteColor());
    const CGSize size = UIScreen::mainScreen().bounds().size;
    spinner_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::gray);
    // Half of the 40-point side comes off the screen's centre: on a 320 by 480 screen the spinner
    // starts at (140, 220).
    spinner_->setFrame(CGRectMake(size.width / 2 - 20, size.height / 2 - 20, 40, 40));
    spinner_->startAnimating();
    view()->addSubview(spinner_);
    auto weak = weakSelf(this);
    // Has to come before checkPreLogin, whose success goes straight on to quickAuth and the page
    // that uses this configuration. The kit keeps both closures, so they hold this page weakly and
    // do nothing once it is gone.
    CarrierLogin::setAuthorisationConfig(customAutoLoginUIConfig([weak] {
                                             if (auto self = weak.lock())
                                                 self->navCloseClick();
                                         }),
                                         [weak](const std::shared_ptr<UIView>& area) {
                                             if (auto self = weak.lock())
                                                 self->buildCustomArea(area);
                                         });
    checkPreLogin();
}

void ATAutoLoginController::buildCustomArea(const std::shared_ptr<UIView>& area) {
    auto button = UIButton::buttonWithType(UIButtonType::system);
    button->setTitle("其他手机号码登录", UIControlStateNormal);
    button->setTitleColor(UIColor_textBlackColor(), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::boldSystemFontOfSize(16));
    button->layer().setBorderWidth(0.5);
    button->layer().setBorderColor(UIColor_tableViewSeparatorColor());
    button->layer().setCornerRadius(5);
    button->layer().setMasksToBounds(true);
    const CGRect bounds = area->bounds();
    const double centreY = bounds.size.height / 2 + (ATHasHomeIndicatorInset() ? 14 : 26);
    // In an area of 320 by 400 with the inset, centreY is 214, so the button starts at (40, 190)
    // and is 240 wide and 48 high.
    button->setFrame(CGRectMake(40, centreY - 24, bounds.size.width - 80, 48));
    auto weak = weakSelf(this);
    button->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->loginFromAutoClicked();
        },
        UIControlEventTouchUpInside);
    area->addSubview(button);
    // Both are kept as weak references: the area owns the button as its subview, and neither is
    // held alive from here. They read as null once the authorisation page has let them go, which
    // is why later steps test the area before showing anything on it.
    otherNumberButton_ = button;
    oneClickAuthorView_ = area;
}

void ATAutoLoginController::checkPreLogin() {
    auto weak = weakSelf(this);
    CarrierLogin::preLogin(kPreLoginTimeoutMs, [weak](const CarrierResult& result) {
        auto self = weak.lock();
        // The answer may arrive up to the timeout later, when the page was closed or freed; going
        // on would open a sign-in page over whatever is shown by then.
        if (!self || self->closed_)
            return;
        if (result.code == carrierlogin::kPreLoginSuccess)
            self->autoLoginHandle();
        else
            self->presentCodeLogin();
    });
}

void ATAutoLoginController::presentCodeLogin() {
    auto page = std::make_shared<ATLoginAccountController>();
    page->enableReturn = false;
    auto weak = weakSelf(this);
    // The kit is cleaned up even when this page is already gone; only the dismissal needs the
    // page, so only that part locks the weak reference.
    page->loginSuccessHandler = [weak] {
        CarrierLogin::clearPreLoginCache();
        CarrierLogin::finishAuthorisation(false, [weak] {
            if (auto self = weak.lock())
                self->dismissContainer();
        });
    };
    codePage_ = page;
    presentViewController(ATNavigationController::create(page), true);
}

void ATAutoLoginController::autoLoginHandle() {
    view()->endEditing(true);
    auto weak = weakSelf(this);
    CarrierLogin::quickAuth(strongSelf(this), false, [weak](const CarrierResult& result) {
        auto self = weak.lock();
        if (!self || self->closed_)
            return;
        // A token decides before the code is looked at. Without one, a restart code closes the
        // kit's page and begins again at pre-login; any other code only shows an error, and only
        // while the authorisation page is up, so the member can try again there.
        if (!result.loginToken.empty()) {
            self->oneClickTokenLoginHandle(result.loginToken);
        } else if (result.code == carrierlogin::kAuthRestart) {
            CarrierLogin::clearPreLoginCache();
            CarrierLogin::finishAuthorisation(true, [weak] {
                if (auto self = weak.lock())
                    self->checkPreLogin();
            });
        } else if (auto area = self->oneClickAuthorView()) {
            at_showError(area, "一键登录失败", 2);
        }
    });
}

void ATAutoLoginController::oneClickTokenLoginHandle(const std::string& token) {
    if (auto area = oneClickAuthorView())
        at_showKJSMessage(area, "正在登录");
    auto weak = weakSelf(this);
    ATUdpNetwork::shared()->reqWithInterface(
        "qly.login.celerity", {{"loginToken", token}},
        [weak](unsigned status, std::int32_t, const std::optional<std::string>& message,
               const std::optional<nlohmann::json>& data) {
            auto self = weak.lock();
            if (!self || self->closed_)
                return;
            auto area = self->oneClickAuthorView();
            if (status != ATUdpNetwork::kStatusSuccess) {
                LOG_WARN("账号登陆退出_登陆失败={}", message.value_or(""));
                // Pre-login starts again from the finish callback, after the kit has ended the old
                // page and with its cache already cleared. With an area on screen this step is
                // handed over with the error message; without one it runs at once.
                auto again = [weak] {
                    CarrierLogin::clearPreLoginCache();
                    CarrierLogin::finishAuthorisation(true, [weak] {
                        if (auto self = weak.lock())
                            self->checkPreLogin();
                    });
                };
                if (area)
                    at_showError(area, message, 1.2, again);
                else
                    again();
                return;
            }
            LOG_WARN("账号登陆退出_登陆成功！！！");
            if (area)
                at_hideHUD(area);
            // The previous member is signed out before the new account is installed; the other way
            // round, exitAccount would sign out the newcomer. If the data then holds no usable
            // account, nobody is signed in, no notification is posted, and the page still closes.
            ATAccountManager::exitAccount();
            // Only an installed account is announced as signed in.
            if (ATAccountManager::setupAccountInfo(data.value_or(nlohmann::json())))
                NSNotificationCenter::defaultCenter().postNotificationName(ATUserDidLoginSuccessNotification);
            CarrierLogin::clearPreLoginCache();
            CarrierLogin::finishAuthorisation(false, [weak] {
                if (auto self = weak.lock())
                    self->dismissContainer();
            });
        });
}

void ATAutoLoginController::loginFromAutoClicked() {
    // getTopPresentCtl returns the presented container and not the page inside it, so the cast
    // succeeds while a navigation controller is on top. With anything else there, or nothing
    // presented, the tap has no effect.
    auto top = std::dynamic_pointer_cast<UINavigationController>(ATControllerPushHelper::getTopPresentCtl());
    if (!top)
        return;
    auto page = std::make_shared<ATLoginAccountController>();
    page->enableReturn = true;
    auto weak = weakSelf(this);
    page->loginSuccessHandler = [weak] {
        CarrierLogin::finishAuthorisation(false, nullptr);
        CarrierLogin::clearPreLoginCache();
        if (auto self = weak.lock())
            self->dismissContainer();
    };
    codePage_ = page;
    top->pushViewController(page, true);
}

void ATAutoLoginController::navCloseClick() {
    CarrierLogin::clearPreLoginCache();
    auto weak = weakSelf(this);
    CarrierLogin::finishAuthorisation(false, [weak] {
        if (auto self = weak.lock())
            self->dismissContainer();
    });
}

void ATAutoLoginController::dismissContainer() {
    // The flag is set before the dismissal, so a second way out finishing later returns here
    // instead of dismissing another container, and answers still on their way are ignored.
    if (closed_)
        return;
    closed_ = true;
    if (auto nav = navigationController())
        nav->dismissViewControllerAnimated(true);
    else
        dismissViewControllerAnimated(true);
}
