// What a person meets on the sign-in screens: the code boxes take focus from a tap on any box with the app's
// tap-outside rule on, the cursor shows, the agreement's links open their pages; the role page wraps its title,
// lists the roles in its table with the sub-role tags, scrolls on a small screen and loads again after a failure;
// the consent text scrolls to its end. PNGs: sign-in-code-focus, role-choice-320, consent-phone, consent-short.
#include "AppEntry/ATTabBarController.h"
#include "AppEntry/AppDelegate.h"
#include "Classes/Network/ATInterfaceConfig.h"
#include "Classes/Screens/ATWebViewController.h"
#include "LoginModule/ATAutoLoginController.h"
#include "LoginModule/ATLoginAccountController.h"
#include "LoginModule/ATPrivacyPolicyAlertController.h"
#include "LoginModule/ATRoleChooseController.h"
#include "Shared/ATNavigationController.h"
#include "Shared/ATPlaceholderView.h"
#include "Shared/UIView+YFPlaceholder.h"
#include "ShellFixture.h"
#include "foundation/NSUserDefaults.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controls/UITabBar.h"

namespace {

class SignInScreens : public ShellFixture {
protected:
    std::shared_ptr<AppDelegate> delegate;
    std::shared_ptr<UIWindow> window;

    void launch() {
        NSUserDefaults::standardUserDefaults().setBool(true, ATUserDefaultsOfLaunchGuideDisplayed);
        NSUserDefaults::standardUserDefaults().setBool(true, ATUserDefaultsOfPrivacyGuideAgree);
        delegate = std::make_shared<AppDelegate>();
        UIApplication::sharedApplication().setDelegate(delegate);
        UIApplication::sharedApplication().launch();
        runFor(0.05);
        window = delegate->window();
    }
    // The code sign-in page as the gate of the message tab opens it.
    std::shared_ptr<ATLoginAccountController> openSignIn() {
        launch();
        auto shell = std::dynamic_pointer_cast<ATTabBarController>(window->rootViewController());
        TouchDriver(window).tap(centreInWindow(*shell->tabBar()->buttonAtIndex(1)));
        std::shared_ptr<ATLoginAccountController> login;
        EXPECT_TRUE(runUntil([&] {
            auto* nav = dynamic_cast<UINavigationController*>(shell->presentedViewController().get());
            auto entry =
                nav ? std::dynamic_pointer_cast<ATAutoLoginController>(nav->viewControllers().front()) : nullptr;
            login = entry ? entry->codeLoginPage() : nullptr;
            return login && login->isVisible();
        }));
        return login;
    }
    void restoreRoleList() {
        const char* source = std::getenv("QUILLORY_SOURCE_DIR");
        fakeservice::FakeFixtures::loadFolder(std::string(source ? source : ".") + "/resources/fake-service")
            .applyTo(shellService());
    }
};

TEST_F(SignInScreens, EveryCodeBoxTakesFocusWithTheCursorAndTheAgreementLinksOpenTheirPages) {
    auto login = openSignIn();
    ASSERT_TRUE(login);
    TouchDriver touch(window);
    auto code = login->codeView();
    ASSERT_TRUE(code->showCursor);
    const CGRect boxes = code->convertRectToView(code->bounds(), nullptr);
    const double box = code->boxWidth(), gap = code->bottomLineMargin;
    for (int i = 0; i < 4; ++i) {
        // Focus elsewhere first, so only the tap on the box can bring it to the code input.
        ASSERT_TRUE(login->phoneField()->becomeFirstResponder());
        touch.tap({boxes.origin.x + (box + gap) * i + box / 2, CGRectGetMidY(boxes)});
        runFor(0.3);
        EXPECT_TRUE(code->textField()->isFirstResponder()) << "box " << i;
        EXPECT_FALSE(code->cursorIV()->isHidden()) << "box " << i;
    }
    code->textField()->insertText("12");
    EXPECT_EQ(code->text(), "12");
    // The cursor stands in the third box.
    EXPECT_NEAR(code->cursorIV()->center().x, (box + gap) * 2 + box / 2, 0.01);
    EXPECT_FALSE(saveScreenshot(window->layer(), "sign-in-code-focus").empty());

    // "用户协议" is a link of the agreement text; the page it opens is pushed on the sign-in flow.
    const auto link = pointOfLinkInWindow(*login->agreementView(), "userProtocol");
    ASSERT_TRUE(link);
    auto* nav = login->navigationController();
    ASSERT_TRUE(nav);
    touch.tap(*link);
    runFor(0.5);
    auto web = std::dynamic_pointer_cast<ATWebViewController>(nav->topViewController());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->url, ATInterfaceConfig::shared().userProtocolUrl());
    EXPECT_TRUE(pointOfLinkInWindow(*login->agreementView(), "privateProtocol"));
}

TEST_F(SignInScreens, ThePhoneFieldKeepsTheCursorWhereTheMemberTypesAndClears) {
    auto login = openSignIn();
    ASSERT_TRUE(login);
    auto field = login->phoneField();
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_FALSE(field->isClearButtonShown()) << "nothing to clear yet";
    field->insertText("1380000000");
    EXPECT_EQ(field->text(), "138 0000 000");
    EXPECT_TRUE(field->isClearButtonShown());
    // A digit typed after the "8": it lands there and the cursor stays behind it, across the moved blank.
    field->setSelectedRange(NSMakeRange(3, 0));
    field->insertText("9");
    EXPECT_EQ(field->text(), "138 9000 0000");
    EXPECT_EQ(field->selectedRange().location, 5u);
    EXPECT_TRUE(login->countBtn()->isEnabled());
    // A 12th digit puts back the number and the cursor as they were.
    ASSERT_TRUE(field->becomeFirstResponder());
    field->setSelectedRange(NSMakeRange(5, 0));
    field->insertText("7");
    EXPECT_EQ(field->text(), "138 9000 0000");
    EXPECT_EQ(field->selectedRange().location, 5u);
    // The "3" deleted: the cursor stays where it was, after the "1".
    field->setSelectedRange(NSMakeRange(2, 0));
    field->deleteBackward();
    EXPECT_EQ(field->text(), "189 0000 000");
    EXPECT_EQ(field->selectedRange().location, 1u);
    EXPECT_FALSE(login->countBtn()->isEnabled());
    // The clear button empties the field and turns the code button off.
    EXPECT_TRUE(field->pressClearButton());
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(login->countBtn()->isEnabled());
    // The placeholder: 17-point text in the placeholder colour, the typed text 20.
    const NSAttributedString& shown = field->textLabel()->attributedText();
    EXPECT_EQ(shown.string(), "输入手机号");
    ASSERT_TRUE(shown.attributesAtIndex(0).font);
    EXPECT_EQ(shown.attributesAtIndex(0).font->pointSize(), 17);
    EXPECT_EQ(field->font().pointSize(), 20);
}

TEST_F(SignInScreens, RolePageWrapsScrollsShowsCellsAndTagsAndLoadsAgainAfterAFailure) {
    ScopedScreen small{ScreenProfile::phone(320, false)};
    signIn(10001, 0);
    shellService().answer("qly.member.getUserRoleCfg", {{"code", "500"}, {"msg", "服务繁忙"}});
    window = UIWindow::create();
    auto page = std::make_shared<ATRoleChooseController>();
    window->setRootViewController(ATNavigationController::create(page));
    window->makeKeyAndVisible();
    ASSERT_TRUE(runUntil([&] { return yf_placeholderContainer(*page->view()) != nullptr; }));
    auto placeholder =
        std::dynamic_pointer_cast<ATPlaceholderView>(yf_placeholderContainer(*page->view())->placeHolderView());
    ASSERT_TRUE(placeholder && placeholder->expandBtn());
    EXPECT_EQ(placeholder->titleLabel()->text(), "服务繁忙");
    EXPECT_FALSE(page->scrollView());

    restoreRoleList();
    window->layoutIfNeeded();
    TouchDriver touch(window);
    touch.tap(centreInWindow(*placeholder->expandBtn()));
    ASSERT_TRUE(runUntil([&] { return !page->dataList().empty(); }));
    EXPECT_FALSE(yf_placeholderContainer(*page->view()));
    window->layoutIfNeeded();

    // The title wraps onto more lines than one and pushes the table down with it.
    const CGRect title = page->titleLabel()->frame();
    EXPECT_GT(title.size.height, 1.5 * page->titleLabel()->font().lineHeight());
    EXPECT_DOUBLE_EQ(page->tableView()->frame().origin.y, CGRectGetMaxY(title) + 15);
    auto first = std::dynamic_pointer_cast<ATRoleChooseCell>(
        page->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->nameLabel()->text(), "水电工");
    EXPECT_EQ(first->reuseIdentifier(), "ATRoleChooseCell");

    // A role with sub-roles shows them as tags; a tap on a tag selects that sub-role.
    touch.tap(centreInWindow(*first));
    runFor(0.1);
    ASSERT_FALSE(page->tagView()->isHidden());
    const auto& tags = page->tagView()->buttonArray();
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[1]->titleForState(UIControlStateNormal), "电工");
    EXPECT_GT(page->tagView()->frame().size.height, 0);
    touch.tap(centreInWindow(*tags[1]));
    runFor(0.1);
    EXPECT_TRUE(page->dataList()[0].subList[1].isSelected);
    EXPECT_EQ(ATRoleChooseController::roleParameter(page->dataList()), "1,12");
    EXPECT_TRUE(page->nextButton()->isEnabled());
    EXPECT_FALSE(saveScreenshot(window->layer(), "role-choice-320").empty());

    // The page is taller than the small screen: dragging brings the invite field into view.
    auto scroll = page->scrollView();
    ASSERT_GT(scroll->contentSize().height, scroll->bounds().size.height);
    const CGRect visible = scroll->convertRectToView(scroll->bounds(), nullptr);
    touch.pan({160, CGRectGetMaxY(visible) - 20}, {160, visible.origin.y + 20}, 0.3, 10, true);
    runFor(1);
    const CGRect field = page->inviteField()->convertRectToView(page->inviteField()->bounds(), nullptr);
    EXPECT_LE(CGRectGetMaxY(field), CGRectGetMaxY(visible) + 0.5);
}

TEST_F(SignInScreens, ConsentTextIsReadToItsLastLineOnAPhoneAndOnAShortWindow) {
    auto show = [&] {
        window = UIWindow::create();
        auto dialog = std::make_shared<ATPrivacyPolicyAlertController>();
        window->setRootViewController(ATNavigationController::create(dialog));
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        return dialog;
    };
    {
        // On a phone the box holds the whole text, links included.
        ScopedScreen phone{ScreenProfile{}};
        auto dialog = show();
        auto text = dialog->textView();
        EXPECT_GE(text->bounds().size.height, 190);
        EXPECT_LE(text->contentSize().height, text->bounds().size.height);
        EXPECT_TRUE(pointOfLinkInWindow(*text, "privateProtocol"));
        EXPECT_TRUE(pointOfLinkInWindow(*text, "userProtocol"));
        EXPECT_FALSE(saveScreenshot(window->layer(), "consent-phone").empty());
    }
    // A window too short for the whole card (a small desktop window): the card keeps its buttons on the screen and
    // what does not fit scrolls inside the box, down to the last line.
    ScopedScreen small{ScreenProfile{{320, 300}, 2, {20, 0, 0, 0}}};
    auto dialog = show();
    auto text = dialog->textView();
    const CGRect agree = dialog->agreeButton()->convertRectToView(dialog->agreeButton()->bounds(), nullptr);
    EXPECT_LE(CGRectGetMaxY(agree), UIScreen::mainScreen().bounds().size.height);
    const double hidden = text->contentSize().height - text->bounds().size.height;
    ASSERT_GT(hidden, 0);
    ASSERT_TRUE(text->isScrollEnabled());
    const CGRect box = text->convertRectToView(text->bounds(), nullptr);
    TouchDriver(window).pan({CGRectGetMidX(box), CGRectGetMaxY(box) - 5}, {CGRectGetMidX(box), box.origin.y + 5}, 0.3,
                            10, true);
    runFor(1);
    EXPECT_NEAR(text->contentOffset().y, hidden, 0.5);
    EXPECT_FALSE(saveScreenshot(window->layer(), "consent-short").empty());
}

} // namespace
