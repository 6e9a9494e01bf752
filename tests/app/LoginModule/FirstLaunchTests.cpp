// A person's first launch against the fake service: the consent dialog, the code sign-in, the role choice and the
// three tabs, each screen saved as a PNG.
#include "AppEntry/ATTabBarController.h"
#include "AppEntry/AppDelegate.h"
#include "AppEntry/AppRun.h"
#include "LoginModule/ATAutoLoginController.h"
#include "LoginModule/ATLoginAccountController.h"
#include "LoginModule/ATPrivacyPolicyAlertController.h"
#include "LoginModule/ATRoleChooseController.h"
#include "Shared/ATNavigationController.h"
#include "ShellFixture.h"
#include "foundation/NSUserDefaults.h"
#include "kits/crashreport/CrashReport.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controls/UITabBar.h"

namespace {

template <class T>
std::shared_ptr<T> presentedOf(const std::shared_ptr<UIViewController>& presenter) {
    auto presented = presenter ? presenter->presentedViewController() : nullptr;
    if (auto* nav = dynamic_cast<UINavigationController*>(presented.get()))
        return std::dynamic_pointer_cast<T>(nav->viewControllers().empty() ? nullptr : nav->viewControllers().front());
    return std::dynamic_pointer_cast<T>(presented);
}

class FirstLaunch : public ShellFixture {
protected:
    std::shared_ptr<AppDelegate> launch() {
        auto delegate = launchApp();
        runFor(0.05);
        return delegate;
    }
    ScopedScreen screen{ScreenProfile{}};
};

TEST_F(FirstLaunch, ConsentCodeSignInRoleChoiceAndTheThreeTabs) {
    NSUserDefaults::standardUserDefaults().setBool(true, ATUserDefaultsOfLaunchGuideDisplayed);
    auto delegate = launch();
    auto window = delegate->window();
    auto shell = std::dynamic_pointer_cast<ATTabBarController>(window->rootViewController());
    ASSERT_TRUE(shell);
    TouchDriver touch(window);

    // The consent dialog covers the shell; agreeing stores the flag and closes it.
    auto consent = presentedOf<ATPrivacyPolicyAlertController>(shell);
    ASSERT_TRUE(consent);
    EXPECT_FALSE(saveScreenshot(window->layer(), "first-launch-1-privacy").empty());
    touch.tap(centreInWindow(*consent->agreeButton()));
    runFor(0.1);
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults().boolForKey(ATUserDefaultsOfPrivacyGuideAgree));
    EXPECT_FALSE(shell->presentedViewController());

    // "消息" is behind the gate: the sign-in flow opens and the tab stays.
    touch.tap(centreInWindow(*shell->tabBar()->buttonAtIndex(1)));
    runFor(0.5);
    EXPECT_EQ(shell->selectedIndex(), 0u);
    auto entry = presentedOf<ATAutoLoginController>(shell);
    ASSERT_TRUE(entry);
    ASSERT_TRUE(runUntil([&] { return entry->codeLoginPage() && entry->codeLoginPage()->isVisible(); }));
    auto login = entry->codeLoginPage();
    EXPECT_FALSE(saveScreenshot(window->layer(), "first-launch-2-sign-in").empty());

    ASSERT_TRUE(login->phoneField()->becomeFirstResponder());
    login->phoneField()->insertText("13800000000");
    EXPECT_EQ(login->phoneField()->text(), "138 0000 0000");
    EXPECT_TRUE(login->countBtn()->isEnabled());
    touch.tap(centreInWindow(*login->countBtn()));
    ASSERT_TRUE(runUntil([&] { return login->countBtn()->isCounting(); }));
    EXPECT_EQ(shellService().requests("qly.login.smsCode").back().params()["phone"], "13800000000");
    touch.tap(centreInWindow(*login->agreeBtn()));
    // The home tab refreshes the account after every sign-in: until a role is set the service says the member has
    // none (profession state 0), as it does for a new member, so the tab bar's check half a second later finds none.
    const auto fixtures = fakeservice::FakeFixtures::loadFolder(std::string(std::getenv("QUILLORY_SOURCE_DIR")) +
                                                                "/resources/fake-service");
    const nlohmann::json approved = fixtures.methods.at("qly.member.getUserInfo");
    nlohmann::json noRole = approved;
    noRole["data"]["user_info"]["profession_state"] = 0;
    shellService().answer("qly.member.getUserInfo", noRole);
    login->codeView()->textField()->insertText("123456");
    ASSERT_TRUE(runUntil([] { return ATAccountManager::isSignedIn(); }));
    EXPECT_EQ(ATAccountManager::currentAccount()->uid, 10001);
    EXPECT_EQ(CrashReport::userIdentifier(), "10001");

    // Half a second after the sign-in the role choice opens for a member without a role.
    ASSERT_TRUE(runUntil([&] { return shell->roleNavCtl() != nullptr; }));
    auto roles = std::dynamic_pointer_cast<ATRoleChooseController>(shell->roleNavCtl()->viewControllers().front());
    ASSERT_TRUE(roles);
    ASSERT_TRUE(runUntil([&] { return !roles->dataList().empty() && roles->isVisible(); }));
    window->layoutIfNeeded();
    EXPECT_FALSE(saveScreenshot(window->layer(), "first-launch-3-role-choice").empty());
    auto secondRow = roles->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0));
    ASSERT_TRUE(secondRow);
    touch.tap(centreInWindow(*secondRow));
    EXPECT_TRUE(roles->nextButton()->isEnabled());
    shellService().answer("qly.member.getUserInfo", approved); // the role is set from here on
    touch.tap(centreInWindow(*roles->nextButton()));
    ASSERT_TRUE(runUntil([&] { return shellService().requestCount("qly.member.setUserRole") > 0; }));
    ASSERT_TRUE(runUntil([&] { return ATAccountManager::currentAccount()->professionStatus == 2; }));
    EXPECT_EQ(shellService().requests("qly.member.setUserRole").back().params()["role"], "2");
    ASSERT_TRUE(runUntil([&] { return !shell->presentedViewController(); }));

    // The three tabs now open.
    const char* names[] = {"first-launch-4-home", "first-launch-5-messages", "first-launch-6-mine"};
    for (std::size_t i = 0; i < 3; ++i) {
        touch.tap(centreInWindow(*shell->tabBar()->buttonAtIndex(i)));
        runFor(0.4);
        EXPECT_EQ(shell->selectedIndex(), i);
        EXPECT_FALSE(shell->presentedViewController());
        EXPECT_FALSE(saveScreenshot(window->layer(), names[i]).empty());
    }
}

} // namespace
