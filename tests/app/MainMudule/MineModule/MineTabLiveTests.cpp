// The mine tab against the member book, driven by touches on the manual clock: the verified member, the new member
// and the staff member, the bar over a scrolled page, the pull-down limit and refresh, the routes of the header,
// card and grids, the inviter code and the customer-service chat.
#include "app/MainMudule/MineModule/MineFixture.h"

#include "Classes/Screens/ATWebViewController.h"
#include "MainMudule/MessageModule/Chatting/IDMT_BaseChatController.h"
#include "MainMudule/MineModule/ATBindInviteCodeController.h"
#include "MainMudule/MineModule/ATMineController.h"
#include "MainMudule/MineModule/ATMineServiceChat.h"
#include "MainMudule/MineModule/ATPrizeRecordController.h"
#include "MainMudule/MineModule/ATSetListController.h"
#include "MainMudule/MineModule/ATUserInfoSetController.h"
#include "MainMudule/MineModule/ATWithdrawController.h"
#include "WorkTasks/Employer/ATBothWorkContainerController.h"
#include "uikit/controllers/UINavigationController.h"

namespace {

// Drives the mine page by touches and reads back its labels, grids and the navigation stack. Every
// test goes through open(), which signs in a member of the book, shows a new controller kept in
// `mine` and waits for the account requests. Book changes made before open() are in the first
// answer; later ones need another refresh to reach the labels. The tap targets lie on the root
// page, so a test that has opened another page pops back before it taps the next one.
class MineTab : public MineFixture {
protected:
    // Returns void because the ASSERT macros need it; a failed one ends only this helper, and the
    // calling test runs on.
    void open(std::int64_t uid) {
        signInAs(uid);
        mine = std::make_shared<ATMineController>();
        show(mine);
        // The refresh inside signInAs accounts for one request, so the first open() of a test
        // waits for a second one, the page's own.
        ASSERT_TRUE(runUntil([&] { return frames().requestCount("qly.member.getUserInfo") >= 2; }));
        settle();
    }
    // A button without a title gives an empty string instead of being skipped, so an index here is
    // also the index in entries().
    std::vector<std::string> gridTitles() {
        std::vector<std::string> out;
        for (const auto& button : mine->topGirdView()->entries())
            out.push_back(button->titleForState(UIControlStateNormal).value_or(""));
        return out;
    }
    std::shared_ptr<UIViewController> top() { return nav->topViewController(); }
    // Replaced by each open(); a view taken from the earlier controller does not belong to the new
    // page.
    std::shared_ptr<ATMineController> mine;
};

TEST_F(MineTab, TheVerifiedMembersStandingFromTheBook) {
    open(10001);
    EXPECT_EQ(mine->earnView()->totalLabel()->attributedText().string(), "128.50元");
    EXPECT_EQ(mine->earnView()->notWithdrawnLabel()->attributedText().string(), "123.45元");
    EXPECT_TRUE(mine->earnView()->withdrawBtn()->isEnabled());
    EXPECT_EQ(mine->statisticsView()->nameLabel()->text(), "王师傅");
    EXPECT_EQ(mine->statisticsView()->historyLabel()->text(), "25") << "the visits the history lists";
    EXPECT_EQ(mine->statisticsView()->collectLabel()->text(), "15") << "12 brands and 3 shops";
    // No inviter entry and no reviewer entry for this member, which leaves six titles and puts
    // "接单记录" at index 3, where the routes test taps it.
    EXPECT_EQ(gridTitles(),
              (std::vector<std::string>{"我的浏览", "我的推荐", "发单记录", "接单记录", "我的收藏", "推荐有奖"}));
    EXPECT_TRUE(mine->navView()->isClear());
    shot("mine-verified");

    // The page scrolls under its bar (to its end above the tab bar), which turns yellow with its title from 44.
    auto scroll = mine->scrollContainerView();
    // The finger moves up 300 points, enough to reach the end. The expected offset there is the
    // content height less the visible height.
    touch.pan(CGPointMake(187, 600), CGPointMake(187, 300), 0.4, 10);
    settle();
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, scroll->contentSize().height - scroll->bounds().size.height);
    // 44 and 43.9 pin the switch from both sides: the bar is already coloured at exactly 44 and
    // clear just below it.
    scroll->setContentOffset(CGPointMake(0, 44));
    EXPECT_FALSE(mine->navView()->isClear());
    EXPECT_FALSE(mine->navView()->titleLabel()->isHidden());
    shot("mine-scrolled");
    scroll->setContentOffset(CGPointMake(0, 43.9));
    EXPECT_TRUE(mine->navView()->isClear());

    // Pulling down stops at topBgHeight - 10 and refreshes the account.
    scroll->setContentOffset(CGPointMake(0, -400));
    // -400 lies beyond the limit, so this reads the clamped offset, not the one just set.
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, -(mine->topBgHeight() - 10));
    scroll->setContentOffset(CGPointMake(0, 0));
    // The count runs on from the page's opening requests, so the pull is recognised by an increase
    // over this value.
    const auto before = frames().requestCount("qly.member.getUserInfo");
    // Changed before the pull: the page still shows 123.45, so 50.00 can only come from the new
    // answer. The book counts in hundredths, 5000 for 50.00.
    members().setAvailable(10001, 5000);
    touch.pan(CGPointMake(187, 300), CGPointMake(187, 520), 0.4, 10);
    ASSERT_TRUE(runUntil([&] { return frames().requestCount("qly.member.getUserInfo") > before; }));
    // The request being counted does not mean its answer has been shown, hence a second wait on
    // the label itself.
    ASSERT_TRUE(
        runUntil([&] { return mine->earnView()->notWithdrawnLabel()->attributedText().string() == "50.00元"; }));
    settle();
    EXPECT_FALSE(mine->refreshHeader()->isRefreshing());
}

TEST_F(MineTab, NewMemberGetsTheInviterEntryUntilBoundAndStaffTheReviewerEntry) {
    open(10002);
    EXPECT_FALSE(mine->earnView()->withdrawBtn()->isEnabled()) << "0.00 to withdraw";
    // Index 5 is the place between "我的收藏" and "推荐有奖"; the tap below relies on it.
    ASSERT_EQ(gridTitles()[5], "绑定邀请码");
    shot("mine-new-member");

    tapView(mine->topGirdView()->entries()[5]);
    auto page = std::dynamic_pointer_cast<ATBindInviteCodeController>(top());
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->commitBtn()->isEnabled()) << "empty input";
    auto field = page->codeInputView()->inputTextField();
    // Member 10002 enters the code that carries its own uid, and it is refused.
    typeInto(field, "QLY10002");
    ASSERT_TRUE(page->commitBtn()->isEnabled());
    tapView(page->commitBtn());
    ASSERT_TRUE(runUntil([&] { return !page->isBinding(); }));
    settle(1.5);
    EXPECT_EQ(page->codeInputView()->inputTextFieldContent(), "QLY10002") << "a refused code stays";

    // The refused text is still in the field and insertText adds to it; without clearing, the
    // input would be "QLY10002QLY10004".
    field->setText("");
    typeInto(field, "QLY10004");
    // Has to come before the tap: with the answer held back, the page stays in its binding state
    // long enough to be looked at.
    frames().hold("qly.member.setMyInviterCode");
    tapView(page->commitBtn());
    ASSERT_TRUE(runUntil([&] { return frames().heldCount("qly.member.setMyInviterCode") == 1; }));
    EXPECT_FALSE(page->commitBtn()->isEnabled()) << "no second binding while one runs";
    tapView(page->commitBtn());
    shot("invite-code");
    frames().releaseHeld("qly.member.setMyInviterCode");
    frames().answerNow("qly.member.setMyInviterCode");
    ASSERT_TRUE(runUntil([&] { return !page->isBinding(); }));
    // One request for the refused code and one for the accepted code; the tap made while the
    // second was held added none.
    EXPECT_EQ(frames().requestCount("qly.member.setMyInviterCode"), 2u);
    EXPECT_EQ(ATAccountManager::currentAccount()->inviterUid, "10004") << "the inviter's uid, never the code";
    // Read from the same controller, so the grid must have been rebuilt after the binding without
    // reopening the page.
    const auto titles = gridTitles();
    EXPECT_EQ(std::find(titles.begin(), titles.end(), "绑定邀请码"), titles.end());

    // Staff: "审核人员" right after "我的收藏", never the inviter entry.
    nav.reset();
    open(10004);
    EXPECT_EQ(gridTitles(), (std::vector<std::string>{"我的浏览", "我的推荐", "发单记录", "接单记录", "我的收藏",
                                                      "审核人员", "推荐有奖"}));
    shot("mine-staff");
}

TEST_F(MineTab, TapsOpenTheirPages) {
    open(10001);
    struct Route {
        // A function rather than a view, so the view is looked up at the moment of the tap, after
        // the page has been left and shown again.
        std::function<std::shared_ptr<UIView>()> target;
        // The exact class name expected on top. Null stands for the chat, which is checked by a
        // cast that also accepts subclasses.
        const char* className;
    } routes[] = {
        {[&] { return std::shared_ptr<UIView>(mine->navView()->setBtn()); }, "ATSetListController"},
        {[&] { return std::shared_ptr<UIView>(mine->statisticsView()->avatarView()); }, "ATUserInfoSetController"},
        {[&] { return mine->statisticsView()->counterViews()[0]; }, "ATCollectContainerController"},
        {[&] { return mine->statisticsView()->counterViews()[1]; }, "ATBrowseRecordController"},
        {[&] { return mine->statisticsView()->counterViews()[2]; }, "ATRecommendContainerController"},
        {[&] { return std::shared_ptr<UIView>(mine->earnView()->recordBtn()); }, "ATWithdrawRecordController"},
        {[&] { return std::shared_ptr<UIView>(mine->earnView()->withdrawBtn()); }, "ATWithdrawController"},
        {[&] { return mine->earnView()->containerView(); }, "ATPrizeRecordController"},
        {[&] { return std::shared_ptr<UIView>(mine->cycleView()); }, "ATWebViewController"},
        {[&] { return std::shared_ptr<UIView>(mine->topGirdView()->entries()[3]); }, "ATBothWorkContainerController"},
        {[&] { return std::shared_ptr<UIView>(mine->bottomGirdView()->entries()[0]); }, nullptr}, // the service chat,
        {[&] { return std::shared_ptr<UIView>(mine->bottomGirdView()->entries()[2]); }, "ATWebViewController"},
    };
    for (const Route& route : routes) {
        tapView(route.target());
        settle(0.5);
        if (route.className)
            EXPECT_STREQ(top()->className(), route.className);
        else
            EXPECT_TRUE(std::dynamic_pointer_cast<IDMT_BaseChatController>(top())) << top()->className();
        // Back to the root without animation, so the next target is on screen again.
        nav->popToRootViewControllerAnimated(false);
        settle(0.3);
    }
    // "接单记录" opens the work side; a tap on "未提现" does nothing.
    tapView(mine->topGirdView()->entries()[3]);
    // The loop checked only the class; this second visit checks which tabs the entry preselects.
    auto work = std::dynamic_pointer_cast<ATBothWorkContainerController>(top());
    ASSERT_TRUE(work);
    EXPECT_EQ(work->defalutSelectIndex, 1);
    EXPECT_EQ(work->grabDefalutSelectIndex, 3);
    nav->popToRootViewControllerAnimated(false);
    settle(0.3);
    tapView(mine->earnView()->availableCaption());
    // A stack of one is the mine page alone, so nothing was pushed.
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // The badge of a verified member only says so.
    tapView(mine->statisticsView()->authBtn());
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_FALSE(mine->presentedViewController());
}

TEST_F(MineTab, WithoutTheServiceContactNoChatOpens) {
    // Set before open(), so the refresh at sign-in already brings an account without a contact.
    members().setProfileField(10001, "official_kf", nullptr);
    open(10001);
    EXPECT_FALSE(ATAccountManager::currentAccount()->officialUid);
    tapView(mine->bottomGirdView()->entries()[0]);
    settle(0.5);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_TRUE(onScreen(ATMineServiceChat::kNoContactMessage));
}

} // namespace
