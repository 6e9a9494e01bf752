// The sign-in and role gate, the page-link router and the dialler, as tables.
#include "AppEntry/ATTabBarController.h"
#include "Classes/Screens/ATWebViewController.h"
#include "LoginModule/ATAutoLoginController.h"
#include "LoginModule/ATControllerPushHelper.h"
#include "LoginModule/ATLoginAccountController.h"
#include "LoginModule/ATPrivacyPolicyAlertController.h"
#include "LoginModule/ATRoleChooseController.h"
#include "LoginModule/ATRoleChooseDoneController.h"
#include "MainMudule/AuthModule/ATAuthCardController.h"
#include "MainMudule/HomePageModule/ATBrandDetailController.h"
#include "MainMudule/HomePageModule/ATBrandListController.h"
#include "MainMudule/HomePageModule/ATCollectContainerController.h"
#include "MainMudule/MineModule/ATWithdrawController.h"
#include "MainMudule/MineModule/ATWithdrawRecordController.h"
#include "Shared/ATNavigationController.h"
#include "ShellFixture.h"
#include "WorkTasks/Employer/ATBothWorkContainerController.h"
#include "WorkTasks/Employer/ATRecruitWorkerDetailController.h"
#include "WorkTasks/Worker/ATGrabOrderDetailController.h"
#include "foundation/NSUserDefaults.h"
#include "uikit/controllers/UIApplication.h"

namespace {

// Checks decisions that lead from a plain value to a page or a text, mostly as tables of input and
// expected result. The fixture puts an ATTabBarController in a window of its own, without
// launchApp, and the Gate tests act on it by taps on the tab bar or by calls to
// ATControllerPushHelper. What they read back is the page presented over the shell, the selected
// tab, the controller given to a completion or the list of opened URLs. The tests at the end need
// no window: they call static functions for the role choice, phone number formatting and badge
// text.
class Gate : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // Stored before the shell appears, because a consent dialog over it would be taken for the
        // page that the gate presents.
        NSUserDefaults::standardUserDefaults().setBool(true, ATUserDefaultsOfPrivacyGuideAgree);
        window = UIWindow::create();
        shell = std::make_shared<ATTabBarController>();
        window->setRootViewController(shell);
        window->makeKeyAndVisible();
        runFor(0.1);
    }
    ScopedScreen screen{ScreenProfile{}};
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ATTabBarController> shell;
};

// Names what is presented over the given controller, or returns "" for nothing. A navigation
// controller gives "nav:" and the class of its first page, not its top one, so a sign-in flow
// reads "nav:ATAutoLoginController" however deep it has gone, while a page presented alone gives
// just its class.
std::string presentedName(const std::shared_ptr<UIViewController>& presenter) {
    auto presented = presenter->presentedViewController();
    if (!presented)
        return "";
    if (auto* nav = dynamic_cast<UINavigationController*>(presented.get()))
        return std::string("nav:") + nav->viewControllers().front()->className();
    return presented->className();
}

TEST_F(Gate, TabsAndTheGateFollowTheAccountState) {
    struct Case {
        const char* name;
        std::optional<int> professionStatus; // none: signed out
        const char* page;                    // "" when the tab opens
        bool fail;
        const char* message;
    };
    // Only state 2 opens the tabs. A state that has no meaning of its own, such as 5, is treated
    // like one under review, so an unexpected value keeps the gate closed.
    const Case cases[] = {
        {"signed out", std::nullopt, "nav:ATAutoLoginController", false, ""},
        {"rejected", -1, "ATRoleChooseDoneController", true, "资料不全"},
        {"no role", 0, "nav:ATRoleChooseController", false, ""},
        {"under review", 1, "ATRoleChooseDoneController", false, "您的资料正在审核，请稍后查看！"},
        {"approved", 2, "", false, ""},
        {"unknown state", 5, "ATRoleChooseDoneController", false, "您的资料正在审核，请稍后查看！"},
    };
    TouchDriver touch(window);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts without a member, which is also all that the "signed out" case needs.
        ATAccountManager::exitAccount();
        if (c.professionStatus) {
            signIn(9, *c.professionStatus);
            // Set for all signed-in cases, not just the rejected one. The review cases expect
            // their own fixed message, which shows that the note is displayed only after a
            // rejection.
            ATAccountManager::currentAccount()->checkNote = std::string("资料不全");
        }
        shell->setSelectedIndex(0);
        for (std::size_t tab : {1u, 2u}) {
            touch.tap(centreInWindow(*shell->tabBar()->buttonAtIndex(tab)));
            runFor(0.5);
            EXPECT_EQ(presentedName(shell), c.page);
            // A non-empty page name means the tap was stopped, and then the selection stays on tab
            // 0. For tab 2, "no role" expects 0 and "approved" expects 2.
            EXPECT_EQ(shell->selectedIndex(), *c.page ? 0u : tab);
            if (auto done = std::dynamic_pointer_cast<ATRoleChooseDoneController>(shell->presentedViewController())) {
                EXPECT_EQ(done->isFailStatus, c.fail);
                EXPECT_EQ(done->displayMsg.value_or(""), c.message);
                // The button for committing again exists only after a rejection; in the review
                // state the pointer is null.
                EXPECT_EQ(done->reCommitButton() != nullptr, c.fail);
            }
            if (shell->presentedViewController()) {
                // The presented page covers the tab bar, so it has to be gone before the next tap
                // can reach a button.
                shell->dismissViewControllerAnimated(false);
                runFor(0.1);
            }
            shell->setSelectedIndex(0);
        }
        // The first tab is outside the gate and has to open in every account state, signed out
        // included.
        touch.tap(centreInWindow(*shell->tabBar()->buttonAtIndex(0)));
        runFor(0.1);
        EXPECT_EQ(shell->selectedIndex(), 0u);
        EXPECT_FALSE(shell->presentedViewController());
    }
}

TEST_F(Gate, PageLinksOpenTheScreensOfTheTable) {
    struct Case {
        nlohmann::json info;
        bool handled;
        const char* target; // "" for none
        std::string setting;
    };
    // Builds the link's JSON and leaves out a key that is null. The "t4" case therefore has no
    // key2 at all, which is not the same as sending a null one.
    const auto link = [](const char* page, nlohmann::json key1 = nullptr, nlohmann::json key2 = nullptr) {
        nlohmann::json info = {{"page", page}};
        if (!key1.is_null())
            info["key1"] = key1;
        if (!key2.is_null())
            info["key2"] = key2;
        return info;
    };
    // Handled with no target means there was nothing to open: an empty, missing or non-text page,
    // or info that is not an object. Not handled means a page was named but is unknown. Names are
    // case-sensitive, and a class name works only if it is a screen. The recommend number is one
    // above the tab, so 3 opens tab 2 and 4 is refused. For an order's detail, key2 "1" picks the
    // employer's screen; other values or none pick the worker's.
    const Case cases[] = {
        {link("qly://webview", "https://h5.example/a"), true, "ATWebViewController", ""},
        {link("qly://brand", "b7"), true, "ATBrandDetailController", "brandId b7"},
        {link("qly://recommend"), true, "ATOwnerListController", ""},
        {link("qly://business", "b1", "s2"), true, "ATBrandListController", "brandId b1 sellerId s2"},
        {link("qly://sendOrder"), true, "ATBothWorkContainerController", "tab 0"},
        {link("qly://getOrder"), true, "ATBothWorkContainerController", "tab 1"},
        {link("qly://noviceCollege"), true, "ATVideoPlayListController", ""},
        {link("qly://personal/recommend/1"), true, "ATRecommendContainerController", "tab 0"},
        {link("qly://personal/recommend/3"), true, "ATRecommendContainerController", "tab 2"},
        {link("qly://personal/recommend/4"), false, "", ""},
        {link("qly://personal/recommend/detail", "r1"), true, "ATRecommendDetailController", "reportId r1"},
        {link("qly://personal/recommend/detail/objection", "r2"), true, "ATRecommendQuestionController", "reportId r2"},
        {link("qly://personal/browser"), true, "ATBrowseRecordController", ""},
        {link("qly://sendOrder/detail", "t1", "1"), true, "ATRecruitWorkerDetailController", "taskId t1"},
        {link("qly://sendOrder/detail", "t2", "2"), true, "ATGrabOrderDetailController", "taskId t2"},
        {link("qly://sendOrder/detail", "t3", "x"), true, "ATGrabOrderDetailController", "taskId t3"},
        {link("qly://sendOrder/detail", "t4"), true, "ATGrabOrderDetailController", "taskId t4"},
        {link("qly://personal/bookmarks/brand"), true, "ATCollectContainerController", "tab 0"},
        {link("qly://personal/bookmarks/bussenss"), true, "ATCollectContainerController", "tab 1"},
        {link("qly://personal/cash"), true, "ATWithdrawController", ""},
        {link("qly://personal/cash/recorder"), true, "ATWithdrawRecordController", ""},
        {link("qly://personal/award/recorder"), true, "ATPrizeRecordController", ""},
        {link("ATBrowseRecordController"), true, "ATBrowseRecordController", ""},
        {link("ATAccountManager"), false, "", ""},
        {link("QLY://personal/cash"), false, "", ""},
        {link(""), true, "", ""},
        {nlohmann::json::object(), true, "", ""},
        {{{"key1", "x"}}, true, "", ""},
        {{{"page", 5}}, true, "", ""},
        {nlohmann::json::array({1}), true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info.dump());
        int calls = 0;
        bool handled = false;
        std::shared_ptr<UIViewController> target;
        ATControllerPushHelper::getTargetControllerWithPushInfo(c.info, [&](bool h, auto t) {
            ++calls;
            handled = h;
            target = t;
        });
        // Exactly one call, counted without running the loop: the completion has to run before the
        // function returns, also for links that are refused.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(handled, c.handled);
        EXPECT_EQ(target ? std::string(target->className()) : std::string(), c.target);
        // Each cast gives null for other screens, so only the block for the opened class runs. It
        // rebuilds the setting text from the screen's fields: brand b1 and seller s2 become
        // "brandId b1 sellerId s2".
        if (auto stores = std::dynamic_pointer_cast<ATBrandListController>(target)) {
            EXPECT_EQ("brandId " + stores->brandId + " sellerId " + stores->sellerId, c.setting);
            EXPECT_FALSE(stores->enableBottomMenu);
            EXPECT_FALSE(stores->sourceBrandItem);
        }
        if (auto favourites = std::dynamic_pointer_cast<ATCollectContainerController>(target)) {
            EXPECT_EQ("tab " + std::to_string(favourites->defalutSelectIndex), c.setting);
        }
        if (auto detail = std::dynamic_pointer_cast<ATBrandDetailController>(target)) {
            // Stops the test here if the item is missing, since the next line reads through it.
            ASSERT_TRUE(detail->brandItem);
            EXPECT_EQ("brandId " + detail->brandItem->brandId, c.setting);
        }
        if (auto web = std::dynamic_pointer_cast<ATWebViewController>(target)) {
            EXPECT_EQ(web->url, "https://h5.example/a");
        }
        // The work-task screens: the page they open on, or the task they load.
        if (auto work = std::dynamic_pointer_cast<ATBothWorkContainerController>(target)) {
            EXPECT_EQ("tab " + std::to_string(work->defalutSelectIndex), c.setting);
        }
        if (auto employer = std::dynamic_pointer_cast<ATRecruitWorkerDetailController>(target)) {
            EXPECT_EQ("taskId " + employer->detailItem->taskId, c.setting);
        }
        if (auto worker = std::dynamic_pointer_cast<ATGrabOrderDetailController>(target)) {
            EXPECT_EQ("taskId " + worker->orderItem->taskId, c.setting);
        }
    }
}

TEST_F(Gate, TabLinksPopTheStackAndAuthenticationIsPresented) {
    signIn(9, 2);
    shell->setSelectedIndex(1);
    // A plain pointer to the second tab's stack. The shell owns it, so it stays valid after
    // another tab is selected.
    auto* nav = dynamic_cast<UINavigationController*>(shell->selectedViewController().get());
    nav->pushViewController(std::make_shared<ATWithdrawController>(), false);
    nav->pushViewController(std::make_shared<ATPrizeRecordController>(), false);
    int calls = 0;
    ATControllerPushHelper::getTargetControllerWithPushInfo({{"page", "qly://index"}}, [&](auto...) { ++calls; });
    // A link to a tab is carried out on the spot, by popping and selecting, and has no screen to
    // hand over, so the completion is not called.
    EXPECT_EQ(calls, 0);
    // Looks at the stack that was left, not the one now shown: its two pushed pages are gone and
    // only the root remains.
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(shell->selectedIndex(), 0u);
    ATControllerPushHelper::getTargetControllerWithPushInfo({{"page", "qly://personal"}}, [&](auto...) { ++calls; });
    EXPECT_EQ(shell->selectedIndex(), 2u);

    // Starts as true, because the expected answer is false and an uncalled completion must not
    // pass for it. The router presents this page itself and hands none to the caller.
    bool handled = true;
    ATControllerPushHelper::getTargetControllerWithPushInfo({{"page", "qly://personal/authentication"}},
                                                            [&](bool h, auto) { handled = h; });
    runFor(0.5);
    EXPECT_FALSE(handled);
    EXPECT_EQ(presentedName(shell), "nav:ATAuthCardController");
    // The topmost controller is the navigation controller itself, not the page in it. One side is
    // a std::string so that the text is compared and not two pointers.
    EXPECT_EQ(ATControllerPushHelper::getTopDisplayCtl()->className(), std::string("ATNavigationController"));
}

TEST_F(Gate, DiallingChecksTheNumber) {
    struct Case {
        std::optional<std::string> tel;
        const char* opened; // "" when the invalid-number message shows instead
    };
    // Blanks at the end are cut, but those inside stay, as do a leading plus and hyphens. Too few
    // digits or any other character stops the call, so text from a message cannot add a scheme or
    // a query to the URL.
    const Case cases[] = {
        {std::string("13800000000 "), "telprompt://13800000000"},
        {std::string("+86 138-0000-0000"), "telprompt://+86 138-0000-0000"},
        {std::string(""), ""},
        {std::nullopt, ""},
        {std::string("12"), ""},
        {std::string("138;rm -rf"), ""},
        {std::string("tel://evil?x=1"), ""},
    };
    // With the scheme installed, a URL that is not opened can only have been stopped because of
    // its number.
    UIApplication::sharedApplication().setInstalledSchemes({"telprompt"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tel.value_or("<none>"));
        // The list keeps growing over the cases, so each one compares with the length just before
        // its own call.
        const std::size_t before = UIApplication::sharedApplication().openedURLs().size();
        ATControllerPushHelper::displayCallWithTel(c.tel);
        const auto& opened = UIApplication::sharedApplication().openedURLs();
        if (*c.opened) {
            ASSERT_EQ(opened.size(), before + 1);
            EXPECT_EQ(opened.back(), c.opened);
        } else {
            EXPECT_EQ(opened.size(), before);
        }
    }
}

TEST(RoleChoice, RoleParameterAndReviewOutcome) {
    std::vector<ATRoleChooseItem> roles = ATRoleChooseItem::listWithJson(nlohmann::json::parse(R"([
        {"role_id": "11", "name": "A", "child": [{"role_id": "21"}, {"role_id": "22"}]},
        {"role_id": "12", "name": "B"}, 7, {"role_id": 13, "child": "x"}])"));
    // Four entries give three roles: the bare 7 is skipped. The last entry stays although its
    // child is not a list, and its numeric id 13 is read as text.
    ASSERT_EQ(roles.size(), 3u);
    EXPECT_EQ(roles[2].roleId, "13");
    roles[0].isSelected = true;
    roles[0].subList[1].isSelected = true;
    roles[1].isSelected = true;
    // A selected role is followed by its selected children, in list order. Role 11 brings 22 but
    // not the unselected 21, then comes 12; the third role is not selected and is left out.
    EXPECT_EQ(ATRoleChooseController::roleParameter(roles), "11,22,12");
    EXPECT_TRUE(ATRoleChooseItem::listWithJson({{"a", 1}}).empty());

    struct Case {
        std::optional<nlohmann::json> data;
        long code;
    };
    // The code may be a number or a number as text. Whatever holds no readable code gives 1, never
    // 0, so a broken answer is not mistaken for the outcome of a real 0.
    const Case cases[] = {
        {std::nullopt, 1},
        {nlohmann::json(nullptr), 1},
        {nlohmann::json{{"sub_code", 0}, {"msg", ""}}, 0},
        {nlohmann::json{{"sub_code", "0"}}, 0},
        {nlohmann::json{{"sub_code", 1}, {"msg", "审核中"}}, 1},
        {nlohmann::json{{"sub_code", "2"}}, 2},
        {nlohmann::json{{"msg", "no code"}}, 1},
        {nlohmann::json{{"sub_code", ""}}, 1},
        {nlohmann::json::array({0}), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ATRoleChooseController::subCodeOf(c.data), c.code) << (c.data ? c.data->dump() : "none");
}

TEST(CodeSignIn, PhoneNumberFormattingKeepsTheCursorAfterTheSameDigit) {
    using Edit = ATLoginAccountController::PhoneEdit;
    // The cursor is carried over by counting the digits before it and placing it after the same
    // number of digits in the 3-4-4 grouping. In "138 90000 000" at 5 there are four, and the
    // fourth digit of the new text ends at 5. Characters that are not digits drop out and do not
    // count. A full number has 11 digits and two blanks, hence 13; a twelfth digit refuses the
    // whole edit and does not cut it short.
    struct Case {
        const char* typed;
        std::size_t cursor;
        std::optional<Edit> expected;
    } cases[] = {
        {"", 0, Edit{"", 0}},
        {"138", 3, Edit{"138", 3}},
        {"1380", 4, Edit{"138 0", 5}}, // the blank before the 4th digit moves the cursor on
        {"13800000000", 11, Edit{"138 0000 0000", 13}},
        {"138-0000-0000", 13, Edit{"138 0000 0000", 13}}, // hyphens out, blanks in: still after the last digit
        {"138-0000-0000", 4, Edit{"138 0000 0000", 3}},   // after the first hyphen: after the 3rd digit
        {"138 90000 000", 5, Edit{"138 9000 0000", 5}},   // a digit typed in the middle: the cursor after it
        {"13 0000 0000", 2, Edit{"130 0000 000", 2}},     // a digit deleted in the middle: the cursor stays
        {"138 0000 00001", 14, std::nullopt},
        {"a1b2", 4, Edit{"12", 2}},
        {"号1", 99, Edit{"1", 1}}, // past the end: at the end
    };
    for (const auto& c : cases)
        EXPECT_EQ(ATLoginAccountController::formatPhoneNumber(c.typed, c.cursor), c.expected)
            << c.typed << " @" << c.cursor;
}

TEST(Shell, BadgeText) {
    // Zero and negative counts give no text. 99 is the last count shown as it is; from 100 on the
    // text stays "99+".
    const std::pair<std::int32_t, const char*> cases[] = {{-3, ""},   {0, ""},      {7, "7"},
                                                          {99, "99"}, {100, "99+"}, {250, "99+"}};
    for (const auto& [count, text] : cases)
        EXPECT_EQ(ATTabBarController::badgeTextForCount(count), text) << count;
}

} // namespace
