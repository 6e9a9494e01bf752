// The message tab driven like a person uses it: rows from the store in order, burst coalescing and reloads deferred
// while scrolling or dragging a badge, each swipe action, the badge dragged away, the header's red dots, the title
// by connection state, row taps into conversations and notice lists; and the notice list's pages and live notices.
#include "Classes/Manager/Database/ATChatListDBHelper.h"
#include "Classes/Manager/Database/ATContactListDBHelper.h"
#include "Classes/Manager/Database/ATNoticeMessageDBHelper.h"
#include "Classes/Network/Messaging/ATMessageCenterNotifications.h"
#include "Classes/Network/Messaging/IDSendMessageManager.h"
#include "MainMudule/MessageModule/ChatList/ATChatListController.h"
#include "MainMudule/MessageModule/ChatList/ATChatListScreens.h"
#include "MainMudule/MessageModule/ChatList/ATMessageListController.h"
#include "Shared/ATNavigationController.h"
#include "SignedInStore.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/RunLoop.h"
#include "platform/uikit/UikitTestSupport.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

namespace {

// The group id is set to id + 1000 so the two keys can't be confused: 张三 is contact 1 in group
// 1001. The tests later look rows up in the store by the group id, for example 1001, even where
// the helper's name says contact id.
ATChatListItem chat(std::int64_t id, const std::string& name, std::int64_t time, std::int32_t unread = 0) {
    ATChatListItem row;
    row.contactId = id;
    row.groupId = id + 1000;
    row.nickname = name;
    row.content = name + "的消息";
    row.lastMsgTime = time;
    row.unReadCount = unread;
    return row;
}

// A notice row is marked by categoryType 1 and keyed by its group id alone; no contact id is set.
// The fixed time is older than any chat seeded below, so a group shown as a row sorts last.
ATChatListItem noticeGroup(std::int64_t group, std::int32_t unread) {
    ATChatListItem row;
    row.categoryType = 1;
    row.groupId = group;
    row.nickname = "通知" + std::to_string(group);
    row.unReadCount = unread;
    row.lastMsgTime = 1699990000;
    return row;
}

// Reads the page's loaded rows, not the store, so a change in the store shows here only once the
// page has loaded again.
std::vector<std::string> names(const ATChatListController& page) {
    std::vector<std::string> out;
    for (const auto& row : page.dataList())
        out.push_back(row->nickname);
    return out;
}

// Each test starts from a page that is already on screen and loaded, over a signed-in store and a
// clock that moves only when told to. Delays are therefore exact steps of that clock, not real
// waiting.
struct ChatList : ::testing::Test {
    FixedTextScope text;
    TestClock clock{1700000000};
    SignedInStore store;
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<ATChatListController> page = std::make_shared<ATChatListController>();
    std::shared_ptr<ATNavigationController> nav;

    void SetUp() override {
        // Gives the row numbers used throughout: 0 李四 (…9500), 1 张三 (…9000, 2 unread), 2 王五
        // (…8000), 3 通知9 (3 unread). Group 6 gets no row; it only feeds the header. Changing a
        // time or an unread count here shifts what the tests below tap and expect.
        for (const auto& row : {chat(1, "张三", 1699999000, 2), chat(2, "李四", 1699999500),
                                chat(3, "王五", 1699998000), noticeGroup(6, 1), noticeGroup(9, 3)})
            ASSERT_TRUE(ATChatListDBHelper::insertOrUpdateChatListItem(row));
        // The page is shown only after the rows are stored, so its first load finds them and no
        // test has to post a notification first.
        nav = ATNavigationController::create(page);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }
    // A quick reply leaves its send on the process-wide send line, waiting for an answer this test never runs the
    // loop for; the line is emptied as a sign-out empties it, so the next test starts with an idle line.
    void TearDown() override { IDSendMessageManager::shared().resetForSignOut(); }
    // Moves the clock first, so that work due within that time is ready when the loop runs; the
    // loop then gets a zero timeout and does not wait. With no argument it runs only what is due
    // already.
    void settle(double seconds = 0) {
        clock.advance(seconds);
        RunLoop::main().runUntil([] { return false; }, 0.0);
    }
    void post(const char* name) { NSNotificationCenter::defaultCenter().postNotificationName(name); }
    // Gives null when the table has no chat cell for that row, and the callers mostly use the
    // result unchecked, so ask only for rows on screen. Ask again after a reload or a move,
    // because the row number may then mean another chat.
    std::shared_ptr<ATChatListCell> cellAt(long row) {
        return std::dynamic_pointer_cast<ATChatListCell>(
            page->listTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
    }
    // Touches are given in window coordinates, so the point inside the cell is converted before
    // use.
    CGPoint rowCentre(long row) {
        auto cell = cellAt(row);
        return cell->convertPointToView(CGPointMake(187, 36), window.get());
    }
    // The finger travels 250 points to the left, from 80 right of the row's point to 170 left of
    // it. The settle afterwards gives the row time to finish opening before a test looks at its
    // buttons.
    void swipeLeft(long row) {
        const CGPoint c = rowCentre(row);
        // Starts left of the unread badge, which a finger on it would drag instead.
        TouchDriver(window).pan({c.x + 80, c.y}, {c.x - 170, c.y}, 0.3, 10);
        settle(0.3);
    }
};

} // namespace

TEST_F(ChatList, RowsInStoreOrderWithoutTheHeaderGroups) {
    EXPECT_EQ(names(*page), (std::vector<std::string>{"李四", "张三", "王五", "通知9"}));
    auto header = page->listHeader();
    // Group 6 has one unread notice and lights its dot; nothing was seeded for the other two
    // entries, so theirs stay hidden.
    EXPECT_FALSE(header->orderRedView()->isHidden());
    EXPECT_TRUE(header->recommandRedView()->isHidden());
    EXPECT_TRUE(header->prizeRedView()->isHidden());
    auto zhang = cellAt(1);
    EXPECT_EQ(zhang->nameLabel()->text(), "张三");
    EXPECT_EQ(zhang->bombButton()->bagdeNumber(), 2);
    EXPECT_DOUBLE_EQ(zhang->contentTrailingOffset(), -45);
    auto notice = cellAt(3);
    // Group 9 has 3 unread, yet a notice row shows a plain dot where a chat row shows the number.
    EXPECT_TRUE(notice->bombButton()->isHidden());
    EXPECT_FALSE(notice->redPointView()->isHidden());
    saveScreenshot(window->layer(), "chat-list");
}

TEST_F(ChatList, ABurstOfNotificationsGivesOneReloadAfterTheWindow) {
    const auto before = page->loadCount();
    // Writes to the store only. The page can't know of 赵六 until a reload, which makes the name at
    // the front proof that the reload really read the store.
    ASSERT_TRUE(ATChatListDBHelper::insertOrUpdateChatListItem(chat(4, "赵六", 1700000000, 1)));
    for (int i = 0; i < 10; ++i) {
        post(ATMessageCenterDidReceivedMessageNoti);
        settle(0.015);
    }
    // Ten posts with 0.015 s after each put the clock at 0.15 s with no reload yet. The next 0.06
    // s bring exactly one, so it comes by 0.21 s after the first post.
    EXPECT_EQ(page->loadCount(), before);
    settle(0.06);
    EXPECT_EQ(page->loadCount(), before + 1);
    EXPECT_EQ(names(*page).front(), "赵六");
    // A further second would bring out a second reload left queued by one of the ten posts.
    settle(1);
    EXPECT_EQ(page->loadCount(), before + 1);
}

TEST_F(ChatList, AReloadWaitsWhileTheTableScrolls) {
    const auto before = page->loadCount();
    auto& table = *page->listTableView();
    // The scroll callback is called directly to stand for a moving table; no touch is involved.
    page->scrollViewDidScroll(table);
    post(ATMessageCenterSyncChatlistDataFinishNoti);
    for (int i = 0; i < 5; ++i) {
        settle(0.08);
        page->scrollViewDidScroll(table); // still scrolling
    }
    // By now 0.4 s have passed since the post, well beyond the coalescing delay, so only the
    // scrolling can be holding the reload back. The flag shows that it is remembered, not dropped.
    EXPECT_EQ(page->loadCount(), before);
    EXPECT_TRUE(page->delayTableUpdateAfterScrolling());
    // Counted from the last scroll callback, 0.1 s of quiet is too short and 0.2 s is enough. The
    // 0.08 s steps above stay under that limit, so each callback puts the reload off again.
    settle(0.1); // settled
    EXPECT_EQ(page->loadCount(), before);
    settle(0.1);
    EXPECT_EQ(page->loadCount(), before + 1);
}

TEST_F(ChatList, ANotificationDuringABadgeDragWaitsAndACancelledDragReloadsAtOnce) {
    // Row 1 is the seeded chat with unread messages, so it has a badge to take hold of.
    auto cell = cellAt(1);
    const CGPoint badge = cell->bombButton()->convertPointToView(CGPointMake(20, 20), window.get());
    TouchDriver driver(window);
    auto finger = driver.touchDown(badge);
    driver.touchMove(finger, {badge.x, badge.y + 12});
    ASSERT_TRUE(page->isDragging());
    const auto before = page->loadCount();
    post(ATMessageCenterDidReceivedMessageNoti);
    // 0.3 s is longer than the coalescing delay, so without the drag the reload would have come by
    // now.
    settle(0.3);
    EXPECT_EQ(page->loadCount(), before);
    driver.touchUp(finger); // released near its start
    EXPECT_FALSE(page->isDragging());
    // No settle comes between the release and this check: the held reload must run within the
    // touch-up itself, not after another delay.
    EXPECT_EQ(page->loadCount(), before + 1);
}

TEST_F(ChatList, DraggingTheBadgeAwayClearsTheRowsUnread) {
    auto cell = cellAt(1);
    const CGPoint badge = cell->bombButton()->convertPointToView(CGPointMake(20, 20), window.get());
    TouchDriver driver(window);
    auto finger = driver.touchDown(badge);
    // The short move starts the drag and the long one carries the badge about 190 points away. The
    // release there counts as dragged off, while a release after only 12 points, as in the test
    // before, cancels.
    driver.touchMove(finger, {badge.x, badge.y + 12});
    driver.touchMove(finger, {badge.x - 120, badge.y + 150});
    driver.touchUp(finger);
    EXPECT_FALSE(page->isDragging());
    EXPECT_TRUE(cell->bombButton()->isHidden());
    // 1001 is 张三's group id. Reading the store shows that the cleared count was saved and not just
    // hidden in the cell.
    auto stored = ATChatListDBHelper::selectChatListItemWithContactId(1001);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->unReadCount, 0);
}

TEST_F(ChatList, SwipeButtonsFollowTheRow) {
    struct Case {
        long row;
        std::vector<std::string> titles;
        std::vector<double> widths;
    };
    // The page lists its buttons from the right edge inwards, so 删除 comes first here. The cell's
    // buttonViews run the other way, left to right.
    auto titles = [&](long row) {
        std::vector<std::string> t;
        std::vector<double> w;
        for (const auto& b : page->swipeTableCellButtons(*cellAt(row), SwipeDirection::rightToLeft)) {
            t.push_back(b.title);
            w.push_back(b.width);
        }
        return std::make_pair(t, w);
    };
    // The middle button depends on the row: without unread it offers to mark the chat unread, with
    // unread it offers the quick reply, and a notice group has neither.
    EXPECT_EQ(titles(0).first, (std::vector<std::string>{"删除", "标为未读", "置顶"}));
    EXPECT_EQ(titles(1).first, (std::vector<std::string>{"删除", "回复:好的", "置顶"}));
    EXPECT_EQ(titles(1).second, (std::vector<double>{66, 103, 66}));
    EXPECT_EQ(titles(3).first, (std::vector<std::string>{"删除", "置顶"}));
    EXPECT_TRUE(page->swipeTableCellButtons(*cellAt(0), SwipeDirection::leftToRight).empty());
}

TEST_F(ChatList, SwipeToPinMarkUnreadAndDelete) {
    swipeLeft(2); // 王五
    auto cell = cellAt(2);
    ASSERT_TRUE(cell->isSwipeOpen());
    ASSERT_EQ(cell->buttonViews().size(), 3u);
    // Buttons on screen, left to right: 置顶, 标为未读, 删除.
    auto pin = cell->buttonViews().front();
    EXPECT_EQ(pin->titleLabel()->text(), "置顶");
    TouchDriver(window).tap(pin->convertPointToView(CGPointMake(20, 36), window.get()));
    // 王五 is the oldest chat, so only the pin can have put it first. 李四 thereby moves to row 1 and
    // 张三 to row 2, and the next steps use these new numbers.
    EXPECT_EQ(names(*page).front(), "王五");
    EXPECT_TRUE(page->dataList().front()->sort);
    EXPECT_EQ(page->swipeTableCellButtons(*cellAt(0), SwipeDirection::rightToLeft).back().title, "取消置顶");

    swipeLeft(1); // 李四: no unread
    auto li = cellAt(1);
    ASSERT_TRUE(li->isSwipeOpen());
    TouchDriver(window).tap(li->buttonViews()[1]->convertPointToView(CGPointMake(20, 36), window.get()));
    auto marked = ATChatListDBHelper::selectChatListItemWithContactId(1002);
    ASSERT_TRUE(marked);
    // Marking sets a flag of its own on the row, and the badge then shows 1 although no message is
    // waiting.
    EXPECT_TRUE(marked->markUnRead);
    EXPECT_EQ(cellAt(1)->bombButton()->bagdeNumber(), 1);

    swipeLeft(3); // the notice group row
    auto group = cellAt(3);
    ASSERT_EQ(group->buttonViews().size(), 2u);
    // A notice row has two buttons; the last, at the right edge, deletes. The group must leave
    // both the list and the store.
    TouchDriver(window).tap(group->buttonViews().back()->convertPointToView(CGPointMake(20, 36), window.get()));
    EXPECT_EQ(names(*page), (std::vector<std::string>{"王五", "李四", "张三"}));
    EXPECT_FALSE(ATChatListDBHelper::selectNoticeItemWithType(9));
}

TEST_F(ChatList, OneOpenRowAtATimeAndATapCloses) {
    swipeLeft(0);
    ASSERT_TRUE(cellAt(0)->isSwipeOpen());
    swipeLeft(1);
    EXPECT_FALSE(cellAt(0)->isSwipeOpen());
    EXPECT_TRUE(cellAt(1)->isSwipeOpen());
    // While a row is open, a tap on it is used up by closing it. The controller count of 1 shows
    // that no conversation was pushed.
    TouchDriver(window).tap(rowCentre(1));
    settle(0.3);
    EXPECT_FALSE(cellAt(1)->isSwipeOpen());
    EXPECT_EQ(nav->viewControllers().size(), 1u) << "the closing tap opens nothing";
}

TEST_F(ChatList, ASwipeActionOnARowThatVanishedDoesNothing) {
    swipeLeft(2);
    auto cell = cellAt(2);
    ASSERT_TRUE(cell->isSwipeOpen());
    auto del = cell->buttonViews().back();
    // Deleting from the store leaves the page's loaded rows as they were, so index 3 is still
    // valid on the next line. Both rows must go: with 王五 alone removed, 通知9 would move up to index
    // 2 and the old button would have a row to act on.
    ASSERT_TRUE(ATChatListDBHelper::deleteChatListWithContact(*page->dataList()[2]));
    ASSERT_TRUE(ATChatListDBHelper::deleteChatListWithContact(*page->dataList()[3]));
    page->initData(); // the reload dropped rows 2 and 3 under the open buttons
    del->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(names(*page), (std::vector<std::string>{"李四", "张三"}));
}

TEST_F(ChatList, QuickReplyClearsTheUnreadAndSendsAMessage) {
    // Called directly, without the swipe. The stored row must lose its unread count and take the
    // reply as its latest content.
    page->replayChatUser(NSIndexPath::indexPathForRow(1, 0)); // 张三, 2 unread
    auto row = ATChatListDBHelper::selectChatListItemWithContactId(1001);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->unReadCount, 0);
    EXPECT_EQ(row->content, "好的");
    page->replayChatUser(NSIndexPath::indexPathForRow(99, 0)); // outside the list: nothing
}

TEST_F(ChatList, TitleByConnectionState) {
    EXPECT_EQ(page->titleForState(2).first, "接收中...");
    EXPECT_EQ(page->titleForState(0).first, "连接中...");
    EXPECT_EQ(page->titleForState(1), (std::pair<std::string, bool>{"消息(5)", true})); // 2 + 3, header groups not
    // This changes the store only, so the page has to load again before its title can follow. With
    // a total of 0 the title drops the brackets altogether.
    ATChatListDBHelper::updateAllChatlistUnReadCountZero();
    page->initData();
    EXPECT_EQ(page->titleForState(1).first, "消息");
}

TEST_F(ChatList, TapsOpenAConversationWithAMinimalContactAndNoticeLists) {
    TouchDriver(window).tap(rowCentre(0));
    settle(0.5);
    auto chatPage = std::dynamic_pointer_cast<IDMT_BaseChatController>(nav->topViewController());
    ASSERT_TRUE(chatPage);
    EXPECT_EQ(chatPage->chatUser()->groupId, 1002);
    // Without a stored contact the conversation is built from the row itself: group id 1002 and
    // the name, with the contact id left at 0.
    EXPECT_EQ(chatPage->chatUser()->contactId, 0) << "no stored contact: key and name only";
    EXPECT_EQ(chatPage->chatUser()->nickname(), "李四");
    nav->popToViewController(page, false);

    ATContactItem stored;
    stored.contactId = 2;
    stored.groupId = 1002;
    stored.setNickname("李四");
    stored.avatarUrl = "http://x/a.png";
    // The same row is tapped again with no reload in between, so the contact must be looked up at
    // the moment of the tap. It is matched through group id 1002.
    ASSERT_TRUE(ATContactListDBHelper::insertOrReplaceContact(stored));
    TouchDriver(window).tap(rowCentre(0));
    settle(0.5);
    chatPage = std::dynamic_pointer_cast<IDMT_BaseChatController>(nav->topViewController());
    ASSERT_TRUE(chatPage);
    EXPECT_EQ(chatPage->chatUser()->contactId, 2);
    EXPECT_EQ(chatPage->chatUser()->avatarUrl, "http://x/a.png");
    nav->popToViewController(page, false);

    page->listHeader()->entryButtons()[0]->sendActionsForControlEvents(UIControlEventTouchUpInside);
    settle(0.5);
    auto notices = std::dynamic_pointer_cast<ATMessageListController>(nav->topViewController());
    ASSERT_TRUE(notices);
    EXPECT_EQ(notices->groupItem()->groupId, 6);
    EXPECT_EQ(notices->title(), "消息通知");
}

TEST_F(ChatList, TheNoNetworkBannerShowsOnce) {
    page->displayNoNetworkHeader();
    auto banner = page->tipView();
    page->displayNoNetworkHeader();
    // The same pointer proves that the second call kept the banner instead of building another.
    EXPECT_EQ(page->tipView(), banner);
    post("ATIMClientNetworkEnableNotification");
    settle();
    EXPECT_FALSE(page->tipView());
}

// --- the notice list --------------------------------------------------------------------------------------------

namespace {

// Only builds the item in memory. A test either inserts it into the store or posts it as a live
// notice.
std::shared_ptr<ATNoticeMessageItem> storedNotice(std::int64_t id, std::int32_t group, double time) {
    auto n = std::make_shared<ATNoticeMessageItem>();
    n->messageId = id;
    n->msgType = group;
    n->time = time;
    n->tplId = "4";
    n->tplParamer = {{"key_1", {{"text", "通知 " + std::to_string(id)}, {"color", "#141719"}}},
                     {"key_2", {{"text", "内容"}, {"color", "#666666"}}}};
    n->linkParamer = {{"page", "qly://task"}, {"link_title", {{"text", "查看详情"}}}};
    return n;
}

struct NoticeList : ::testing::Test {
    FixedTextScope text;
    TestClock clock{1700000000};
    SignedInStore store;
    std::shared_ptr<UIWindow> window = UIWindow::create();

    // The group row is made in memory and need not exist in the store. Insert notices before
    // calling this, as the list reads its first page on opening; a second call replaces the
    // window's root with the new list.
    std::shared_ptr<ATMessageListController> open(std::int64_t group) {
        auto row = std::make_shared<ATChatListItem>();
        row->categoryType = 1;
        row->groupId = group;
        auto list = ATMessageListController::initWithMessageGroup(row);
        window->setRootViewController(ATNavigationController::create(list));
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        return list;
    }
};

} // namespace

TEST_F(NoticeList, PagesOfTwentyThenTheRest) {
    // The notices are a minute apart with rising ids, so 45 is the newest and must come first.
    for (int i = 1; i <= 45; ++i)
        ASSERT_TRUE(ATNoticeMessageDBHelper::insertMessage(*storedNotice(i, 6, 1699990000 + i * 60)));
    // The group needs a stored row with unread notices, or the check that opening marks it read
    // would prove nothing.
    ASSERT_TRUE(ATChatListDBHelper::insertOrUpdateChatListItem(noticeGroup(6, 45)));
    auto list = open(6);
    EXPECT_EQ(list->messageItems().size(), 20u);
    EXPECT_EQ(list->messageItems().front()->messageId, 45);
    ASSERT_TRUE(list->footer());
    EXPECT_FALSE(list->footer()->isHidden());
    EXPECT_EQ(ATChatListDBHelper::selectNoticeItemWithType(6)->unReadCount, 0) << "opening marks the group read";
    saveScreenshot(window->layer(), "notice-list");
    // Each refresh loads the next page within the call: 20, then 40, then the last 5 for 45. That
    // short page tells the list there is no more, so the footer is hidden and the offset stops at
    // 45.
    list->footer()->beginRefreshing();
    EXPECT_EQ(list->messageItems().size(), 40u);
    list->footer()->beginRefreshing();
    EXPECT_EQ(list->messageItems().size(), 45u);
    EXPECT_TRUE(list->footer()->isHidden());
    EXPECT_EQ(list->dbOffset(), 45);
}

TEST_F(NoticeList, TimeHeadersEveryFiveMinutesAndLiveNotices) {
    const double t = 1699990000;
    ASSERT_TRUE(ATNoticeMessageDBHelper::insertMessage(*storedNotice(4, 4, t)));
    ASSERT_TRUE(ATNoticeMessageDBHelper::insertMessage(*storedNotice(3, 4, t - 200)));
    ASSERT_TRUE(ATNoticeMessageDBHelper::insertMessage(*storedNotice(2, 4, t - 400)));
    ASSERT_TRUE(ATNoticeMessageDBHelper::insertMessage(*storedNotice(1, 4, t - 650)));
    auto list = open(4);
    std::vector<bool> headers;
    for (const auto& n : list->messageItems())
        headers.push_back(n->timeDisplayStatus);
    // The gap is measured from the last notice that got a header, not from the neighbour. t - 200
    // is 200 s from t: none. t - 400 is 400 s from t: header. t - 650 is 250 s from t - 400: none.
    // Neighbours are never 300 s apart here, so comparing those would give just the first header.
    EXPECT_EQ(headers, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(list->footer() && !list->footer()->isHidden());

    NSNotificationCenter::defaultCenter().postNotificationName(ATMessageCenterDidReceivedNoticeMessageNoti,
                                                               NSNotificationObject(storedNotice(99, 5, t + 10)));
    EXPECT_EQ(list->messageItems().size(), 4u) << "another group's notice changes nothing";
    // This notice is never put in the store, so the list must take it from the notification's
    // object. It is newer than the rest and goes to the front.
    NSNotificationCenter::defaultCenter().postNotificationName(ATMessageCenterDidReceivedNoticeMessageNoti,
                                                               NSNotificationObject(storedNotice(5, 4, t + 10)));
    EXPECT_EQ(list->messageItems().size(), 5u);
    EXPECT_EQ(list->messageItems().front()->messageId, 5);
    EXPECT_FALSE(list->isTipVisible()) << "near the top the list scrolls instead";
}

TEST_F(NoticeList, EmptyGroupAndUnsupportedTemplates) {
    auto list = open(5);
    EXPECT_TRUE(list->messageItems().empty());
    // An empty group gets no footer at all, unlike a list paged to its end, which keeps a hidden
    // one.
    EXPECT_FALSE(list->footer());
    auto odd = storedNotice(1, 7, 1699990000);
    // A template the list has no cell for must still give a row, drawn with the fallback cell, so
    // that row numbers and items keep matching.
    odd->tplId = "6";
    ASSERT_TRUE(ATNoticeMessageDBHelper::insertMessage(*odd));
    auto other = open(7);
    auto cell = other->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), "unBuildCellId");
}
