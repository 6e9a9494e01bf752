// The user picker, used the way a person uses it: tabs, group headers, row taps with the limit and unselectable
// people, and the search field (by name, pinyin and initials; an older text's answer never shows).
#include "Classes/Manager/Database/ATChatListDBHelper.h"
#include "Classes/Manager/Database/ATContactListDBHelper.h"
#include "MainMudule/MessageModule/ChatList/ATSelectUsersListView.h"
#include "SignedInStore.h"
#include "foundation/RunLoop.h"
#include "platform/uikit/UikitTestSupport.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/controllers/UIAlertController.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

namespace {

// The group id is the contact id plus 100, so contact 5 has group 105. SetUp's chat rows follow
// the same rule, which is how a recent chat leads to its contact.
std::shared_ptr<ATContactItem> contact(std::int64_t id, const std::string& name, std::int64_t branch) {
    auto c = std::make_shared<ATContactItem>();
    c->contactId = id;
    c->groupId = id + 100;
    c->branchId = branch;
    c->setNickname(name);
    return c;
}

// Stands in for the screen that hosts the picker. It keeps a copy of each reported selection, and
// owns the controller it lends out, on which the picker presents its alert.
struct Owner : ATSelectUsersListViewDelegate {
    std::vector<ATContactList> reports;
    std::shared_ptr<UIViewController> ctl = std::make_shared<UIViewController>();
    void selectUsersUpdate(const ATContactList& s) override { reports.push_back(s); }
    UIViewController* currentCtl() override { return ctl.get(); }
};

// Keeps the list's order, so comparisons check the order of picking as well as who was picked.
std::vector<std::int64_t> ids(const ATContactList& list) {
    std::vector<std::int64_t> out;
    for (const auto& p : list)
        out.push_back(p->contactId);
    return out;
}

struct Picker : ::testing::Test {
    FixedTextScope text;
    TestClock clock{1700000000};
    SignedInStore store;
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    std::shared_ptr<ATSelectUsersListView> picker;

    void SetUp() override {
        ATContactListBranchItem work, family;
        work.branchId = 1, work.branchName = "同事", work.sort = 2;
        // 同事 has the larger sort value and 家人 the smaller one; the tests expect 同事 as section 0.
        family.branchId = 2, family.branchName = "家人", family.sort = 1;
        ASSERT_TRUE(ATContactListDBHelper::insertBranch(work));
        ASSERT_TRUE(ATContactListDBHelper::insertBranch(family));
        // 张飞 points at branch 9, which is not stored, so he can be reached through the recent
        // chats but through no group.
        for (const auto& c : {contact(1, "张三", 1), contact(2, "李四", 1), contact(3, "Tom", 2), contact(4, "王五", 2),
                              contact(5, "张飞", 9)})
            ASSERT_TRUE(ATContactListDBHelper::insertOrReplaceContact(*c));
        // The id is added to the time, giving 1699990005 for contact 5 and 1699990002 for contact
        // 2, so 张飞 is the newer chat and comes first in the recent list.
        for (std::int64_t id : {5, 2}) {
            ATChatListItem row;
            row.contactId = id;
            row.groupId = id + 100;
            row.lastMsgTime = 1699990000 + id;
            ASSERT_TRUE(ATChatListDBHelper::insertOrUpdateChatListItem(row));
        }
    }
    // With max left at 0 the tests pick three people and meet no limit. The lists are filled after
    // the view is made, so this waits for the groups before a test touches a row.
    void open(std::int32_t max = 0, ATContactList unable = {}) {
        picker = ATSelectUsersListView::initMaxCount(max, {}, unable, owner);
        auto root = std::make_shared<UIViewController>();
        root->view()->addSubview(picker);
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        settle([&] { return !picker->friendDataList().empty(); });
    }
    void settle(std::function<bool()> until = [] { return false; }) {
        RunLoop::main().runUntil(std::move(until), until ? 2.0 : 0.0);
        // New data changes rows and frames, so layout runs here before a test looks up a cell or
        // works out a touch point.
        window->layoutIfNeeded();
    }
    // The point is in the view's own coordinates, and a negative x stands for the centre. Headers
    // need an explicit point because their parts react differently.
    void tapView(const std::shared_ptr<UIView>& v, CGPoint at = {-1, -1}) {
        const CGRect b = v->bounds();
        CGPoint p = at.x < 0 ? CGPoint{b.size.width / 2, b.size.height / 2} : at;
        TouchDriver(window).tap(v->convertPointToView(p, window.get()));
        window->layoutIfNeeded();
    }
    void tapRow(const std::shared_ptr<UITableView>& t, long row, long section = 0) {
        auto cell = t->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, section));
        // A failed ASSERT returns from this helper alone, not from the calling test, which then
        // goes on without the tap.
        ASSERT_TRUE(cell) << row;
        tapView(cell);
    }
    // The field is emptied first, so the key replaces the previous search instead of being added
    // to it. It is tapped just when it lacks focus.
    void type(const std::string& key) {
        auto field = picker->searchBarView()->inputView();
        if (!field->isFirstResponder())
            tapView(field);
        field->setText("");
        field->insertText(key);
    }
    std::vector<std::string> resultNames() {
        std::vector<std::string> out;
        for (const auto& p : picker->searchUserDataList())
            out.push_back(p->nickname());
        return out;
    }
};

} // namespace

TEST_F(Picker, ListsRecentChatsAndGroupsAndPicksByTouch) {
    open();
    EXPECT_EQ(ids(picker->recentDataList()), (std::vector<std::int64_t>{5, 2}));
    ASSERT_EQ(picker->friendDataList().size(), 2u); // 张飞's group is not stored: no section
    EXPECT_EQ(picker->friendDataList()[0].group->branchName, "同事");
    EXPECT_EQ(picker->friendTableView()->numberOfRowsInSection(0), 0); // groups start collapsed

    // Row 1 is contact 2 and row 0 is contact 5. Tapping them in this order shows that the
    // selection follows the order of picking, not that of the list.
    tapRow(picker->recentTableView(), 1);
    tapRow(picker->recentTableView(), 0);
    EXPECT_EQ(ids(picker->selectedDataList()), (std::vector<std::int64_t>{2, 5}));
    EXPECT_EQ(ids(owner->reports.back()), (std::vector<std::int64_t>{2, 5}));

    tapView(picker->tabView(1));
    EXPECT_EQ(picker->currentTab(), 1);
    // The current tab changes with the tap, but the container reaches its offset of one page width
    // after the animation, so the clock has to move first.
    clock.advance(1); // the paging animation
    settle();
    EXPECT_EQ(picker->scrollContainerView()->contentOffset().x, picker->bounds().size.width);
    auto header =
        std::dynamic_pointer_cast<ATSelectUsersListHeader>(picker->friendTableView()->headerViewForSection(0));
    ASSERT_TRUE(header);
    tapView(header, {200, 22}); // the name area expands
    EXPECT_EQ(picker->friendTableView()->numberOfRowsInSection(0), 2);
    // Row 1 of 同事 is the same person picked in the recent list. The tap removes him there too,
    // because both tabs work on one selection.
    tapRow(picker->friendTableView(), 1); // 李四 again: unpicked
    EXPECT_EQ(ids(picker->selectedDataList()), (std::vector<std::int64_t>{5}));
    header = std::dynamic_pointer_cast<ATSelectUsersListHeader>(picker->friendTableView()->headerViewForSection(0));
    // Select-all leaves 张飞, who is outside this group, where he was and adds the group's members
    // behind him in row order: 5, then 1 and 2.
    tapView(header, {27, 22}); // select-all
    EXPECT_EQ(ids(picker->selectedDataList()), (std::vector<std::int64_t>{5, 1, 2}));
    saveScreenshot(window->layer(), "user-picker");

    tapView(picker->selectStripView()->subviews().front()); // the strip's first avatar removes 张飞
    EXPECT_EQ(ids(picker->selectedDataList()), (std::vector<std::int64_t>{1, 2}));
}

TEST_F(Picker, UnselectablePeopleAndTheLimit) {
    // The unselectable person is a new object with the id of the stored 李四, so the picker has to
    // recognise people by value and not by object.
    open(2, {contact(2, "李四", 1)});
    tapRow(picker->recentTableView(), 1); // 李四 is marked unselectable
    EXPECT_TRUE(picker->selectedDataList().empty());
    EXPECT_EQ(std::dynamic_pointer_cast<ATSelectUsersRecentCell>(
                  picker->recentTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)))
                  ->cellSelectStatus(),
              2u);
    tapRow(picker->recentTableView(), 0); // 张飞: one picked + one unselectable = the limit of 2
    EXPECT_EQ(ids(picker->selectedDataList()), (std::vector<std::int64_t>{5}));

    // The search finds 李四 too, and a tap on that result still adds nobody.
    type("li");
    settle([&] { return !picker->searchUserDataList().empty(); });
    ASSERT_EQ(resultNames(), (std::vector<std::string>{"李四"}));
    picker->removeSearchBackgroundView();
    tapRow(picker->searchResultTableView(), 0);
    EXPECT_EQ(ids(picker->selectedDataList()), (std::vector<std::int64_t>{5}));

    type("tom"); // a third person passes the limit: the alert, and nothing changes
    settle([&] { return !picker->searchUserDataList().empty(); });
    tapRow(picker->searchResultTableView(), 0);
    // The alert is looked for on the controller the delegate lent out. 张飞 is picked and 李四 counts
    // as unselectable, so Tom would be the third against a limit of 2.
    auto alert = std::dynamic_pointer_cast<UIAlertController>(owner->ctl->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle, "最大人数不能超过2人!");
    EXPECT_EQ(ids(picker->selectedDataList()), (std::vector<std::int64_t>{5}));
}

TEST_F(Picker, SearchByNamePinyinAndInitials) {
    open();
    // "LS" shows that initials ignore case, while "om" and "四" show that a name matches from its
    // middle. "zhang三" mixes pinyin with a character and finds nobody.
    struct Case {
        const char* key;
        std::vector<std::string> found;
    };
    // Group matches in group order, then recent ones not found among them (张飞 is only in "最近").
    for (const auto& c : {Case{"张", {"张三", "张飞"}}, Case{"zhang", {"张三", "张飞"}}, Case{"zs", {"张三"}},
                          Case{"LS", {"李四"}}, Case{"om", {"Tom"}}, Case{"四", {"李四"}}, Case{"zhang三", {}}}) {
        type(c.key);
        // An empty list alone cannot tell "nobody found" from "no answer yet", so the wait also
        // ends when the no-match label appears.
        settle([&] { return !picker->searchUserDataList().empty() || !picker->searchResultRemindLabel()->isHidden(); });
        EXPECT_EQ(resultNames(), c.found) << c.key;
        EXPECT_EQ(picker->searchResultRemindLabel()->isHidden(), !c.found.empty()) << c.key;
    }
    type("zs");
    settle([&] { return !picker->searchUserDataList().empty(); });
    // Picking a result ends the search as well: the person is selected, the result list is hidden
    // and the field is emptied.
    tapRow(picker->searchResultTableView(), 0);
    EXPECT_EQ(ids(picker->selectedDataList()), (std::vector<std::int64_t>{1}));
    EXPECT_TRUE(picker->searchResultTableView()->isHidden());
    EXPECT_EQ(picker->searchBarView()->text(), "");
}

TEST_F(Picker, AnAnswerForAnOlderTextNeverLandsInTheNewerResults) {
    open();
    type("zhang");
    type("tom"); // typed before the first scan's answer reached the main thread
    settle([&] { return !picker->searchUserDataList().empty(); });
    // One more turn of the loop after Tom has appeared, so that a late answer for "zhang" would
    // have had its chance to replace him.
    settle();
    EXPECT_EQ(resultNames(), (std::vector<std::string>{"Tom"}));

    type("l");
    picker->searchBarView()->inputView()->deleteBackward(); // cleared before the answer came
    // No result is expected here, so there is no condition to wait for; the loop just gets the
    // chance to deliver the answer for "l".
    settle();
    EXPECT_TRUE(picker->searchResultTableView()->isHidden());
    EXPECT_EQ(resultNames(), (std::vector<std::string>{}));
}

TEST_F(Picker, DimmingFollowsTheEmptyField) {
    open();
    tapView(picker->searchBarView()->inputView());
    ASSERT_TRUE(picker->searchRecordBgView());
    EXPECT_TRUE(picker->searchRecordBgView()->superview());
    type("t");
    EXPECT_FALSE(picker->searchRecordBgView());
    picker->searchBarView()->inputView()->deleteBackward();
    EXPECT_TRUE(picker->searchResultTableView()->isHidden());
    // Holding the view in a local pointer keeps it alive through the tap, which makes the picker
    // let go of it.
    auto dim = picker->searchRecordBgView();
    ASSERT_TRUE(dim && dim->superview());
    tapView(dim);
    EXPECT_FALSE(picker->searchRecordBgView());
    EXPECT_FALSE(picker->searchBarView()->inputView()->isFirstResponder());
}
