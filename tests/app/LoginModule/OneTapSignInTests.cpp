// The one-tap sign-in flow over the carrier kit stand-in, against the fake service, driven by touches.
#include "LoginModule/ATAccountManager.h"
#include "LoginModule/ATAutoLoginController.h"
#include "LoginModule/ATLoginAccountController.h"
#include "Shared/ATNavigationController.h"
#include "ShellFixture.h"
#include "foundation/NSNotificationCenter.h"
#include "kits/carrierlogin/CarrierLogin.h"
#include "platform/uikit/UikitTestSupport.h"
#include "uikit/controllers/UINavigationController.h"

#include <cstdlib>
#include <optional>

using carrierlogin::CarrierLogin;
using carrierlogin::CarrierResult;

namespace {

// Drives the one-tap sign-in page by touches and checks where each scripted kit outcome leaves the
// member. Each test scripts CarrierLogin and, where needed, the service's answer, then open()
// presents the page on a bare root controller and tapLogin() presses the button on the kit's
// authorisation page. The script has to be in place before open(). The observer set in SetUp
// counts sign-in notifications and records the state at the moment they arrive, while flowClosed()
// reads the outcome from whether root still presents anything.
class OneTap : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        CarrierLogin::reset();
        window = UIWindow::create();
        root = std::make_shared<UIViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        observer = std::make_shared<int>(0);
        // Zeroed here as well as in the declaration, because the table test calls SetUp again on
        // the same fixture object.
        notified = 0;
        NSNotificationCenter::defaultCenter().addObserver(observer, ATUserDidLoginSuccessNotification, [this](auto&) {
            ++notified;
            notifiedWithAccount = ATAccountManager::isSignedIn();
            // Sampled inside the callback because the page is gone by the time a test could look.
            // True only if the page exists, sits in a navigation controller and that controller is
            // still presented.
            authPageUpWhenNotified =
                CarrierLogin::authorisationPage() && CarrierLogin::authorisationPage()->navigationController() &&
                CarrierLogin::authorisationPage()->navigationController()->presentingViewController();
        });
    }
    void TearDown() override {
        CarrierLogin::reset();
        auto source = std::getenv("QUILLORY_SOURCE_DIR");
        // Puts the folder's answers back on the service before the base tear-down, so that its
        // sign-out steps run with them and not with an answer a case scripted.
        fakeservice::FakeFixtures::loadFolder(std::string(source ? source : ".") + "/resources/fake-service")
            .applyTo(shellService());
        ShellFixture::TearDown();
    }
    std::shared_ptr<ATAutoLoginController> open() {
        auto page = std::make_shared<ATAutoLoginController>();
        root->presentViewController(ATNavigationController::create(page), true);
        runFor(0.6);
        return page;
    }
    void tapLogin() {
        auto page = CarrierLogin::authorisationPage();
        // A failed ASSERT leaves only this helper, not the calling test, so the table test checks
        // the page itself before it calls.
        ASSERT_TRUE(page);
        TouchDriver(window).tap(centreInWindow(*page->loginButton()));
        runFor(0.1);
    }
    bool flowClosed() const { return !root->presentedViewController(); }

    ScopedScreen screen{ScreenProfile{}};
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> root;
    std::shared_ptr<int> observer;
    int notified = 0;
    bool notifiedWithAccount = false;
    bool authPageUpWhenNotified = false;
};

} // namespace

TEST_F(OneTap, EachKitOutcomeLeadsWhereItShould) {
    // One row per outcome. Without auth nothing is tapped; without answer the service replies from
    // its own fixtures. preLogins counts the whole flow: a restart or a refused token asks the kit
    // a second time, hence 2, while a cancel stays at 1 with the page still open. In the last row
    // the service reports success but sends no member data, so the flow closes with nobody signed
    // in.
    struct Case {
        const char* name;
        int preLogin;
        std::optional<CarrierResult> auth; // tapped when set
        std::optional<nlohmann::json> answer;
        bool signedIn;
        int preLogins;
        bool closed;
        bool codePageUp;
    } cases[] = {
        {"pre-login unavailable", carrierlogin::kPreLoginUnavailable, std::nullopt, std::nullopt, false, 1, false,
         true},
        {"token", carrierlogin::kPreLoginSuccess, CarrierResult{carrierlogin::kAuthSuccess, "tok-1"}, std::nullopt,
         true, 1, true, false},
        {"restart", carrierlogin::kPreLoginSuccess, CarrierResult{carrierlogin::kAuthRestart, ""}, std::nullopt, false,
         2, false, false},
        {"cancelled", carrierlogin::kPreLoginSuccess, CarrierResult{carrierlogin::kAuthCancelled, ""}, std::nullopt,
         false, 1, false, false},
        {"token refused", carrierlogin::kPreLoginSuccess, CarrierResult{carrierlogin::kAuthSuccess, "tok-2"},
         nlohmann::json{{"code", "10001"}, {"msg", "登录失败"}, {"data", nullptr}}, false, 2, false, false},
        {"answer without a member", carrierlogin::kPreLoginSuccess, CarrierResult{carrierlogin::kAuthSuccess, "tok-3"},
         nlohmann::json{{"code", "0"}, {"msg", ""}, {"data", {{"session_token", "s"}}}}, false, 1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest has already run SetUp before the body, so each row first undoes the previous
        // set-up and then makes its own. The last row is left to gtest's own TearDown. Scripting
        // must come after SetUp, which restores the service's script and resets the kit.
        TearDown();
        SetUp();
        CarrierLogin::setPreLoginCode(c.preLogin);
        if (c.auth)
            CarrierLogin::setAuthorisationResult(*c.auth);
        if (c.answer)
            shellService().answer("qly.login.celerity", *c.answer);
        auto page = open();
        if (c.auth) {
            ASSERT_TRUE(CarrierLogin::authorisationPage());
            tapLogin();
            runFor(2.5);
        }
        EXPECT_EQ(ATAccountManager::isSignedIn(), c.signedIn);
        // The success notification goes with a real sign-in only, so the refused and incomplete
        // answers must stay silent.
        EXPECT_EQ(notified, c.signedIn ? 1 : 0);
        EXPECT_EQ(CarrierLogin::preLoginCount(), c.preLogins);
        EXPECT_EQ(flowClosed(), c.closed);
        EXPECT_EQ(page->codeLoginPage() != nullptr, c.codePageUp);
        // The restart and cancelled rows carry an empty token and skip this check. back() takes
        // the newest request.
        if (c.auth && c.auth->loginToken.size()) {
            auto sent = shellService().requests("qly.login.celerity");
            ASSERT_FALSE(sent.empty());
            EXPECT_EQ(sent.back().params()["loginToken"], c.auth->loginToken);
        }
    }
}

TEST_F(OneTap, ATokenSignInAnnouncesTheInstalledAccountBeforeTheAuthorisationPageCloses) {
    CarrierLogin::setPreLoginCode(carrierlogin::kPreLoginSuccess);
    open();
    EXPECT_FALSE(saveScreenshot(window->layer(), "one-tap-authorisation").empty());
    tapLogin();
    // Stops as soon as the account is installed; the second that follows gives the authorisation
    // page time to close before flowClosed() is read.
    ASSERT_TRUE(runUntil([] { return ATAccountManager::isSignedIn(); }));
    runFor(1);
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(notifiedWithAccount);
    // Together with the line above this fixes the order: account installed, notification sent,
    // page closed. Closing first would leave this flag false.
    EXPECT_TRUE(authPageUpWhenNotified);
    EXPECT_EQ(ATAccountManager::currentAccount()->uid, 10001);
    EXPECT_TRUE(flowClosed());
    EXPECT_GE(CarrierLogin::cacheClearCount(), 1);
}

TEST_F(OneTap, CloseAndOtherNumberLeaveTheMemberSignedOut) {
    CarrierLogin::setPreLoginCode(carrierlogin::kPreLoginSuccess);
    auto page = open();
    TouchDriver touch(window);
    // "其他手机号码登录" pushes the code page onto the authorisation page's container; back shows it again.
    ASSERT_TRUE(page->otherNumberButton());
    touch.tap(centreInWindow(*page->otherNumberButton()));
    runFor(0.6);
    auto auth = CarrierLogin::authorisationPage();
    ASSERT_TRUE(auth && auth->navigationController());
    // The code page sits on the kit's own navigation controller, so popping it brings the
    // authorisation page back without a new presentation.
    EXPECT_EQ(auth->navigationController()->topViewController(), page->codeLoginPage());
    auth->navigationController()->popViewControllerAnimated(false);
    runFor(0.6);
    EXPECT_EQ(auth->navigationController()->topViewController(), auth);
    // The close button ends the flow.
    touch.tap(centreInWindow(*auth->closeButton()));
    runFor(1);
    EXPECT_TRUE(flowClosed());
    EXPECT_FALSE(ATAccountManager::isSignedIn());
    EXPECT_EQ(notified, 0);
    // Exactly one clear for the whole path: the detour through the code page and the close button
    // together must not add a second.
    EXPECT_EQ(CarrierLogin::cacheClearCount(), 1);
}
