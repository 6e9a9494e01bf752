// The application delegate's start-up and callbacks, the first-launch introduction, the consent dialog and the
// sign-outs of the tab bar shell.
#include "AppEntry/ATTabBarController.h"
#include "AppEntry/AppDelegate.h"
#include "AppEntry/AppRun.h"
#include "Classes/Network/ATIMClientManager.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "Classes/Screens/ATWebViewController.h"
#include "LoginModule/ATAutoLoginController.h"
#include "LoginModule/ATControllerPushHelper.h"
#include "LoginModule/ATPrivacyPolicyAlertController.h"
#include "LoginModule/ATPrivacyPolicyController.h"
#include "Shared/ATNavigationController.h"
#include "Shared/UIBarItem+YLBadge.h"
#include "Shared/UIView+ATHUD.h"
#include "ShellFixture.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/NSUserDefaults.h"
#include "kits/crashreport/CrashReport.h"
#include "uikit/controllers/UIAlertController.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controls/UITabBar.h"

#include <thread>

namespace {

// Launches the application through its delegate and checks the tab bar shell from start-up to
// sign-out. launch() stores the consent and guide flags, starts the app with a URL among its
// options and keeps the delegate and its root controller for the test. Most sign-out checks first
// put the shell into a state worth undoing, such as another tab, a badge or a pushed page, then
// trigger the sign-out and look for the sign-in page.
class AppShell : public ShellFixture {
protected:
    std::shared_ptr<AppDelegate> launch(bool agreed = true, bool guideSeen = true) {
        // Both flags are written before the launch, since they decide what start-up shows. With
        // both true the shell comes up bare; agreed false brings the consent dialog, guideSeen
        // false the introduction.
        NSUserDefaults::standardUserDefaults().setBool(agreed, ATUserDefaultsOfPrivacyGuideAgree);
        NSUserDefaults::standardUserDefaults().setBool(guideSeen, ATUserDefaultsOfLaunchGuideDisplayed);
        delegate = launchApp({{"url", "qly://personal/cash"}});
        shell = std::dynamic_pointer_cast<ATTabBarController>(delegate->window()->rootViewController());
        runFor(0.05);
        return delegate;
    }
    ScopedScreen screen{ScreenProfile{}};
    std::shared_ptr<AppDelegate> delegate;
    std::shared_ptr<ATTabBarController> shell;
};

TEST_F(AppShell, StartUpRunsInItsOrderAndOpensNothingFromTheOptions) {
    // Compared as a before and after count, so that the URL in the launch options is shown to open
    // nothing.
    const std::size_t openedBefore = UIApplication::sharedApplication().openedURLs().size();
    launch(true, false);
    const std::vector<std::string> expected = {
        "window",  "crash report", "file uploader", "request client", "IM channel", "request channel",
        "logging", "reachability", "keyboard",      "badge",          "tab bar",    "introduction scheduled",
        "visible"};
    EXPECT_EQ(delegate->startUpSteps(), expected);
    ASSERT_TRUE(shell);
    EXPECT_TRUE(delegate->window()->isKeyWindow());
    // The cast turns the delegate into the same interface pointer the client holds; a base class
    // can lie at another address than the object itself.
    EXPECT_EQ(ATIMClientManager::shared()->callbackDelegate().get(),
              static_cast<ATIMClientCallbackDelegate*>(delegate.get()));
    EXPECT_EQ(ATUdpNetwork::shared()->callbackDelegate().get(),
              static_cast<ATUdpNetworkCallbackDelegate*>(delegate.get()));
    EXPECT_TRUE(CrashReport::isStarted());
    EXPECT_EQ(UIApplication::sharedApplication().applicationIconBadgeNumber(), 0);
    EXPECT_EQ(UIApplication::sharedApplication().openedURLs().size(), openedBefore);
}

TEST_F(AppShell, FirstLaunchShowsTheIntroductionUntilTheMemberEnters) {
    // Expected positions for a tall phone with a home indicator and a shorter one without. On the
    // 812-point screen the page indicator sits at 812 - 34 - 25 = 753 and the button at 812 - 64 -
    // 44 = 704; on the 667-point one they sit at 642 and 593.
    struct Case {
        bool homeIndicator;
        double indicatorY, buttonY;
    };
    for (const Case& c : {Case{true, 812 - 34 - 25, 812 - 64 - 44}, Case{false, 667 - 25, 667 - 30 - 44}}) {
        SCOPED_TRACE(c.homeIndicator);
        ScopedScreen phone(ScreenProfile::phone(375, c.homeIndicator));
        launch(true, false);
        // The launch has already run the loop for 0.05 seconds, and the view must still be absent:
        // start-up only schedules it.
        EXPECT_FALSE(delegate->introductionView());
        // The introduction comes on the main loop's next passes (how soon depends on the machine's load).
        ASSERT_TRUE(runUntil([&] { return delegate->introductionView() != nullptr; }));
        auto intro = delegate->introductionView();
        EXPECT_EQ(intro->superview().get(), delegate->window().get());
        EXPECT_EQ(intro->numberOfPages(), 4u);
        EXPECT_DOUBLE_EQ(intro->pageControl()->frame().origin.y, c.indicatorY);
        ASSERT_TRUE(intro->enterButton());
        EXPECT_DOUBLE_EQ(intro->enterButton()->frame().origin.y, c.buttonY);
        if (c.homeIndicator) {
            EXPECT_FALSE(saveScreenshot(delegate->window()->layer(), "first-launch-0-introduction").empty());
        }
        // Fires the button's action directly, without hit testing, so the button need not be on
        // the visible page.
        intro->enterButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
        EXPECT_FALSE(delegate->introductionView());
        EXPECT_TRUE(NSUserDefaults::standardUserDefaults().boolForKey(ATUserDefaultsOfLaunchGuideDisplayed));
        NSUserDefaults::standardUserDefaults().setBool(false, ATUserDefaultsOfLaunchGuideDisplayed);
    }
    // A later launch with the flag stored shows none.
    launch(true, true);
    runFor(0.3);
    EXPECT_FALSE(delegate->introductionView());
}

TEST_F(AppShell, RefusingConsentEndsTheProcessAndTheLinksOpenWithoutSharing) {
    // Optional, so that "never exited" stays distinct from exit code 0.
    std::optional<int> exitCode;
    // The hook records the code in place of ending the process, which lets the test go on after
    // the refusal.
    UIApplication::setExitHook([&](int code) { exitCode = code; });
    launch(false, true);
    auto nav = std::dynamic_pointer_cast<UINavigationController>(shell->presentedViewController());
    ASSERT_TRUE(nav);
    auto dialog = std::dynamic_pointer_cast<ATPrivacyPolicyAlertController>(nav->viewControllers().front());
    ASSERT_TRUE(dialog);
    TouchDriver touch(delegate->window());
    // Looks the link up by its target and returns a point to touch, or nothing if the text has no
    // such link.
    const auto link = pointOfLinkInWindow(*dialog->textView(), "privateProtocol");
    ASSERT_TRUE(link) << "the privacy policy's link is not in the text";
    touch.tap(*link);
    runFor(0.5);
    auto web = std::dynamic_pointer_cast<ATWebViewController>(nav->topViewController());
    ASSERT_TRUE(web);
    EXPECT_FALSE(web->isShareEnable());
    EXPECT_NE(web->url.find("/pages/other/"), std::string::npos);
    // The web page was pushed over the dialog on the same navigation controller, so it has to go
    // before the refuse button can be touched.
    nav->popViewControllerAnimated(false);
    touch.tap(centreInWindow(*dialog->refuseButton()));
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(
        NSUserDefaults::standardUserDefaults().objectForKey(ATUserDefaultsOfPrivacyGuideAgree).value_or(false));
    // The hook refers to the local exitCode and must not outlive it.
    UIApplication::setExitHook(nullptr);
}

TEST_F(AppShell, ForcedSignOutFromEachTrigger) {
    // Each row is one trigger and whether it must end the sign-in. The row off the main thread
    // joins its thread at once, so the callback has to return without waiting for the main loop,
    // which is blocked meanwhile.
    struct Case {
        const char* name;
        std::function<void(AppDelegate&)> trigger;
        bool signsOut;
    };
    const Case cases[] = {
        {"request code 110111", [](AppDelegate& d) { d.udpNetworkCommonReqErrorCallback("110111"); }, true},
        {"request code 100010 off the main thread",
         [](AppDelegate& d) { std::thread([&d] { d.udpNetworkCommonReqErrorCallback("100010"); }).join(); }, true},
        {"request code 10002", [](AppDelegate& d) { d.udpNetworkCommonReqErrorCallback("10002"); }, false},
        {"request code 110105", [](AppDelegate& d) { d.udpNetworkCommonReqErrorCallback("110105"); }, false},
        {"IM state 2", [](AppDelegate&) { shellService().pushState(2); }, true},
        {"IM other-device report", [](AppDelegate&) { shellService().pushOtherLogin(); }, true},
        {"HTTP code 10002",
         [](AppDelegate&) {
             // Posts the notification itself; no HTTP answer with that code is involved.
             NSNotificationCenter::defaultCenter().postNotificationName(ATUserDidExistForReqErrorNotification);
         },
         true},
    };
    // One launch serves all rows, so the loop has to bring the shell back to a bare state itself.
    launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        signIn(10001, 2, "fake-session-10001");
        shell->connectIMClient();
        // Waits until the service has recorded a login, because the IM rows push their reports
        // over that connection.
        ASSERT_TRUE(shellService().waitUntil([] { return !shellService().loginTexts().empty(); }));
        // Tab 2 and the badge "7" give the sign-out something to undo: afterwards tab 0 must be
        // selected and the badge hidden.
        shell->setSelectedIndex(2);
        yl_showBadgeText(*shell->viewControllers()[1]->tabBarItem(), "7");
        c.trigger(*delegate);
        // A sign-out ends with the alert over the sign-in page; the service's report may take a while to arrive.
        if (c.signsOut)
            (void)runUntil([] {
                // The wait's result is dropped on purpose; if no alert comes, the ASSERT on it
                // further down reports that.
                return std::dynamic_pointer_cast<UIAlertController>(ATControllerPushHelper::getTopDisplayCtl()) !=
                       nullptr;
            });
        runFor(1.0); // the badge's refresh after its debounce
        EXPECT_EQ(ATAccountManager::isSignedIn(), !c.signsOut);
        if (!c.signsOut) {
            // The member stays signed in on this path, and the next row's signIn() begins by
            // leaving that account.
            EXPECT_FALSE(shell->presentedViewController());
            continue;
        }
        EXPECT_EQ(shell->selectedIndex(), 0u);
        EXPECT_TRUE(yl_badge(*shell->viewControllers()[1]->tabBarItem())->isHidden());
        auto nav = std::dynamic_pointer_cast<UINavigationController>(shell->presentedViewController());
        ASSERT_TRUE(nav);
        // The sign-in page is the root of the presented stack, with the alert on top of it as the
        // topmost controller.
        EXPECT_TRUE(std::dynamic_pointer_cast<ATAutoLoginController>(nav->viewControllers().front()));
        auto alert = std::dynamic_pointer_cast<UIAlertController>(ATControllerPushHelper::getTopDisplayCtl());
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->alertTitle.value_or(""), "您的账号已在其他设备登录");
        EXPECT_FALSE(alert->message);
        EXPECT_TRUE(alert->pressActionWithTitle("重新登录"));
        // Takes the sign-in page away again; a following row that expects no sign-out checks that
        // the shell presents nothing.
        shell->dismissViewControllerAnimated(false);
        runFor(0.2);
        // Drops the recorded logins, so the wait in the row after a sign-out needs a new login and
        // can't be met by an old one.
        shellService().clearRecords();
    }
}

TEST_F(AppShell, UserSignOutClearsTheHudAndTheStackAndAsksForSignIn) {
    launch();
    signIn(10001, 2, "fake-session-10001");
    shell->setSelectedIndex(2);
    // Taken while tab 2 is selected. After the sign-out the selection is 0, and the checks below
    // must still look at this stack.
    auto* nav = dynamic_cast<UINavigationController*>(shell->selectedViewController().get());
    nav->pushViewController(std::make_shared<ATPrivacyPolicyController>(), false);
    at_showKJSMessage(nav->view(), "正在退出");
    shell->connectIMClient();
    // Signs out the channel, not the account; the account goes later, while the loop runs.
    ATIMClientManager::shared()->logout();
    ASSERT_TRUE(runUntil([] { return !ATAccountManager::isSignedIn(); }));
    runFor(0.5);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_FALSE(at_hideHUD(nav->view()));
    EXPECT_EQ(shell->selectedIndex(), 0u);
    auto presented = std::dynamic_pointer_cast<UINavigationController>(shell->presentedViewController());
    ASSERT_TRUE(presented);
    EXPECT_TRUE(std::dynamic_pointer_cast<ATAutoLoginController>(presented->viewControllers().front()));
}

TEST_F(AppShell, UnreadNotificationsRefreshTheBadgeOnceAfterTheBurst) {
    launch();
    signIn(10001, 2);
    // Read after launch and sign-in, so the difference below comes from the burst.
    const std::size_t before = shell->unreadReads();
    for (int i = 0; i < 5; ++i) {
        NSNotificationCenter::defaultCenter().postNotificationName("ATMessageCenterDidReceivedMessageNoti");
        runFor(0.06);
    }
    // The five posts span 0.3 seconds and have caused no read yet. Within the next 0.5 seconds
    // exactly one must follow; a refresh per post would give five.
    EXPECT_EQ(shell->unreadReads(), before);
    runFor(0.5);
    EXPECT_EQ(shell->unreadReads(), before + 1);
}

} // namespace
