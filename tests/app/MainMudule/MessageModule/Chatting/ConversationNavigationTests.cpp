// The conversation's navigation bar (unread badge, title, buttons), the reminder banner for another chat's message,
// the jump banner, the side-list rows and header, pull up to type, and which inputs count as a draft.
#include "ChatFixture.h"

#include "Classes/Manager/Database/ATChatListDBHelper.h"
#include "Classes/Manager/Database/ATContactListDBHelper.h"
#include "Classes/Network/Messaging/ATMessageCenterNotifications.h"
#include "MainMudule/MessageModule/Chatting/IDATRemindView.h"
#include "MainMudule/MessageModule/Chatting/IDRecentContactCell.h"
#include "MainMudule/MessageModule/Voice/ATAudioPlayer.h"
#include "Shared/UIColor+ATAdditions.h"
#include "foundation/NSUserDefaults.h"
#include "uikit/controls/UINavigationBar.h"

namespace {

// Adds to the chat fixture a way to open the chat on top of another page, and builders for
// chat-list rows and incoming messages, which the tests store or post as notifications.
struct ConversationNavigation : ChatFixture {
    std::shared_ptr<UIViewController> root;

    // The chat pushed over a first page, as the app opens it from the chat list.
    void openPushed(std::int64_t chatId) {
        // Makes a new window root, navigation controller and chat on every call, so one test can
        // open the chat twice. The page underneath gives the back button somewhere to go: the
        // stack counts 2 pages before leaving and 1 after.
        root = std::make_shared<UIViewController>();
        nav = UINavigationController::create(root);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        settle();
        chat = IDMT_BaseChatController::create(context);
        // The contact is set before the push, so the chat is already known when the screen appears
        // and builds its bar.
        chat->configCurrentChatViewController(contact(chatId), 1);
        nav->pushViewController(chat, false);
        settle();
    }

    // Writes the row for a chat, replacing one with the same group id: storing 88 again changes
    // its count and adds no second chat. It returns void because ASSERT_TRUE may be used only in
    // such functions.
    static void storeChatRow(std::int64_t groupId, std::int32_t unread, bool markUnRead = false) {
        ATChatListItem row;
        row.groupId = groupId;
        // The contact id is the group id plus one, so chat 77 belongs to contact 78, the id the
        // call button passes on.
        row.contactId = groupId + 1;
        row.nickname = "会话" + std::to_string(groupId);
        row.unReadCount = unread;
        row.markUnRead = markUnRead;
        row.lastMsgTime = 1700000000;
        ASSERT_TRUE(ATChatListDBHelper::insertOrUpdateChatListItem(row));
    }

    // Announces a message through the notification centre as if it had just arrived. Nothing is
    // written to the database here.
    void postReceived(const std::shared_ptr<ATMessageItem>& m) {
        NSNotificationCenter::defaultCenter().postNotificationName(ATMessageCenterDidReceivedMessageNoti,
                                                                   NSNotificationObject(m));
    }

    // Gives every message a new guid and the next message id, so two with the same text still
    // count as different ones. The time comes from the fixture's clock.
    std::shared_ptr<ATMessageItem> incoming(std::int64_t chatId, std::int64_t fromId, const std::string& text,
                                            std::uint64_t type = 0) {
        auto m = std::make_shared<ATMessageItem>();
        m->guid = IDConversationNewGuid();
        m->chatId = chatId;
        m->fromId = fromId;
        m->msgid = nextMsgid++;
        m->msgTime = std::int64_t(clock.now());
        m->msgType = type;
        m->content = text;
        return m;
    }

    // Gives an empty string while the bar has no title label, so a comparison fails with readable
    // text and no null is followed.
    std::string titleText() const { return chat->titleLabel() ? chat->titleLabel()->text() : std::string(); }
    UINavigationBar& bar() { return *nav->navigationBar(); }
};

} // namespace

TEST_F(ConversationNavigation, UnreadCountOfTheOtherChatsGivesTheBadgeWidthTextAndTitleWidth) {
    struct Case {
        std::int32_t count;
        double width;
        const char* text;
    };
    // The width goes by digits: 22 for one, 30 for two, 42 for anything above 99. 99 and 100 sit
    // on either side of the cap. The plus sign is the full-width one, unlike the "99+" of the side
    // list.
    const Case cases[] = {{0, 0, ""},     {1, 22, "1"},      {9, 22, "9"},     {10, 30, "10"},
                          {99, 30, "99"}, {100, 42, "99＋"}, {250, 42, "99＋"}};
    open(77);
    // The open chat's own unread messages never count.
    storeChatRow(77, 40);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // The pure rule is checked first and the built bar after it, so a failure shows whether
        // the rule or the layout is wrong.
        auto badge = IDMT_BaseChatController::unreadBadgeForCount(c.count);
        EXPECT_EQ(badge.width, c.width);
        EXPECT_EQ(badge.text, c.text);

        // Rewrites the row of chat 88, so the counts of earlier cases do not add up. The 40 unread
        // messages of chat 77 would show in every case if the open chat were counted.
        storeChatRow(88, c.count);
        chat->configNavigationItem();
        auto title = chat->navigationItem().titleView;
        ASSERT_TRUE(title);
        // Without unread messages no label is made at all. The left view is then 40 wide, and the
        // title gets 375 - 150 = 225.
        if (c.count == 0) {
            EXPECT_FALSE(chat->navUnreadBadgeLabel());
            EXPECT_EQ(chat->navigationItem().leftBarButtonItem()->customView->frame().size.width, 40);
            EXPECT_EQ(title->frame().size.width, 375 - 150);
            continue;
        }
        auto label = chat->navUnreadBadgeLabel();
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), c.text);
        // The badge starts at x = 32. Even the widest ends at 32 + 42 = 74, inside the 85 pt of
        // the left view, which is the same for all badge widths.
        EXPECT_EQ(label->frame(), CGRectMake(32, 11, c.width, 22));
        EXPECT_EQ(chat->navigationItem().leftBarButtonItem()->customView->frame().size.width, 85);
        EXPECT_EQ(title->frame().size.width, 180);
    }
    // A chat marked unread without a count adds one.
    storeChatRow(88, 0, true);
    chat->configNavigationItem();
    ASSERT_TRUE(chat->navUnreadBadgeLabel());
    EXPECT_EQ(chat->navUnreadBadgeLabel()->text(), "1");
}

// Each unread change restarts a 0.4 s delay, and a rebuild makes a new title label. Comparing
// label objects therefore tells whether the bar was rebuilt.
TEST_F(ConversationNavigation, ABurstOfUnreadChangesRebuildsTheBarOnce0Point4SecondsAfterTheLast) {
    open(77);
    // Holding the old label keeps it alive, so a new label cannot get the same address and pass
    // for the old one.
    auto first = chat->titleLabel();
    ASSERT_TRUE(first);
    storeChatRow(88, 5);
    // The three posts spread over 0.9 s, but no gap between them reaches 0.4 s. A delay counted
    // from the first post would fire inside this loop.
    for (int i = 0; i < 3; ++i) {
        NSNotificationCenter::defaultCenter().postNotificationName(ATMessageCenterDidMessageReadNotification);
        wait(0.3);
        EXPECT_EQ(chat->titleLabel(), first) << "rebuilt before the burst ended";
    }
    // The loop ended 0.3 s after the last post. With 0.15 s more that makes 0.45 s, just past the
    // delay.
    wait(0.15);
    auto rebuilt = chat->titleLabel();
    EXPECT_NE(rebuilt, first);
    ASSERT_TRUE(chat->navUnreadBadgeLabel());
    EXPECT_EQ(chat->navUnreadBadgeLabel()->text(), "5");
    wait(1);
    // A second later the label is still the same, so the three changes caused one rebuild and not
    // three.
    EXPECT_EQ(chat->titleLabel(), rebuilt);

    // A pending rebuild is dropped when the screen leaves the chat.
    NSNotificationCenter::defaultCenter().postNotificationName(ATMessageCenterDidMessageReadNotification);
    chat->removeOldData();
    wait(1);
    EXPECT_EQ(chat->titleLabel(), rebuilt);
}

TEST_F(ConversationNavigation, TheBackButtonAndTheBadgeBothLeaveTheChatAndPng) {
    storeChatRow(88, 12);
    NSUserDefaults::standardUserDefaults().setBool(true, ATUserDefaultsOfAudioPlayState); // the icon in the PNG
    openPushed(77);
    // The setting is put back at once. The icon stays visible for the screenshot because it
    // changes only when the bar is rebuilt.
    NSUserDefaults::standardUserDefaults().setBool(false, ATUserDefaultsOfAudioPlayState);
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_FALSE(chat->navEarpieceModeBtn()->isHidden());
    auto badge = chat->navUnreadBadgeLabel();
    ASSERT_TRUE(badge);
    // A label can exist without being on screen. The tap below needs one that sits in the shown
    // window.
    ASSERT_EQ(badge->window(), window.get()) << "the badge is not in the shown bar";
    EXPECT_EQ(titleText(), "王师傅");
    EXPECT_FALSE(saveScreenshot(window->layer(), "conversation-navigation-badge").empty());
    TouchDriver touch(window);
    touch.tap(centerInWindow(*badge));
    settle();
    wait(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    openPushed(77);
    // The back button is the first subview of the left view. The row with 12 unread messages is
    // still stored, so the badge is there as well.
    auto back = chat->navigationItem().leftBarButtonItem()->customView->subviews().front();
    touch.tap(centerInWindow(*back));
    settle();
    wait(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(ConversationNavigation, TheEarpieceIconFollowsThePlayModeAtTheNextRebuildAndSitsBeforeTheName) {
    open(77);
    EXPECT_TRUE(chat->navEarpieceModeBtn()->isHidden());
    NSUserDefaults::standardUserDefaults().setBool(true, ATUserDefaultsOfAudioPlayState);
    EXPECT_TRUE(chat->navEarpieceModeBtn()->isHidden()) << "the icon follows only at a rebuild";
    chat->configNavigationItem();
    auto icon = chat->navEarpieceModeBtn();
    ASSERT_FALSE(icon->isHidden());
    icon->superview()->layoutIfNeeded();
    EXPECT_EQ(icon->frame().size, CGSizeMake(20, 44));
    // The icon's right edge meets the title's left edge exactly, so the two neither overlap nor
    // leave a gap.
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(icon->frame()), chat->titleLabel()->frame().origin.x);
    EXPECT_GT(chat->titleLabel()->frame().size.width, 0);
    NSUserDefaults::standardUserDefaults().setBool(false, ATUserDefaultsOfAudioPlayState);
    chat->configNavigationItem();
    EXPECT_TRUE(chat->navEarpieceModeBtn()->isHidden());
}

TEST_F(ConversationNavigation, TheRightButtonsCallContactAndCancelMultiSelect) {
    std::vector<std::string> calls;
    // The call service is a process-wide function slot, and this lambda refers to the local
    // `calls`. It is cleared further down, before that vector goes out of scope.
    IDMT_BaseChatController::virtualPhoneCall() = [&](const std::string& id, const std::shared_ptr<UIView>& hud) {
        EXPECT_TRUE(hud);
        calls.push_back(id);
    };
    openPushed(77);
    TouchDriver touch(window);
    auto right = chat->navigationItem().rightBarButtonItem()->customView;
    ASSERT_TRUE(right);
    ASSERT_EQ(right->subviews().size(), 2u);
    auto call = right->subviews()[0];
    auto detail = right->subviews()[1];
    EXPECT_EQ(call->frame(), CGRectMake(0, 0, 40, 44));
    EXPECT_EQ(detail->frame(), CGRectMake(44, 0, 40, 44));

    touch.tap(centerInWindow(*call));
    settle();
    // The service gets the contact's id, 78, and not the chat's id, 77.
    EXPECT_EQ(calls, std::vector<std::string>{"78"});
    // Without a call service the button does nothing.
    IDMT_BaseChatController::virtualPhoneCall() = nullptr;
    touch.tap(centerInWindow(*call));
    settle();
    EXPECT_EQ(calls.size(), 1u);

    // The contact button closes the keyboard and marks the chat read, opening no page.
    touch.tap(centerInWindow(*chat->messageInputView()->inputTextView()));
    settle();
    ASSERT_EQ(chat->textViewInputViewType(), 1u);
    // Opening the chat may already have sent read marks, so the test compares with the count just
    // before the tap and not with zero.
    const auto marksBefore = readMarkCount();
    touch.tap(centerInWindow(*detail));
    settle();
    EXPECT_EQ(chat->textViewInputViewType(), 0u);
    EXPECT_GT(readMarkCount(), marksBefore);
    EXPECT_EQ(nav->viewControllers().size(), 2u);

    chat->beginMultiSelect();
    settle();
    auto cancel = chat->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->title, "取消");
    ASSERT_EQ(bar().rightViews().size(), 1u);
    // The cancel item has only a title and no custom view, so the tap goes to the view the bar
    // made for it.
    touch.tap(centerInWindow(*bar().rightViews()[0]));
    settle();
    EXPECT_FALSE(chat->isEditingState());
    // After leaving multi-select, the custom view with the call and contact buttons is back in
    // place of the cancel item.
    EXPECT_TRUE(chat->navigationItem().rightBarButtonItem()->customView);
}

TEST_F(ConversationNavigation, TheTitleShowsTypingAndAMessageFromTheOtherSideBringsTheNameBackAtOnce) {
    open(77);
    wait(0.5); // the rebuild after opening marked the chat read
    EXPECT_EQ(titleText(), "王师傅");
    // The notice names its chat by "uid". Here it is sent for 77, the open one.
    auto post = [](std::int64_t uid) {
        NSNotificationCenter::defaultCenter().postNotificationName(ATMessageCenterForUserInputtingNoti, nullptr,
                                                                   nlohmann::json{{"uid", uid}});
    };
    post(77);
    EXPECT_EQ(titleText(), "对方正在输入.");
    // The first dot shows at once. By 0.4 s there are two and by 0.7 s three.
    wait(0.4);
    EXPECT_EQ(titleText(), "对方正在输入..");
    wait(0.3);
    EXPECT_EQ(titleText(), "对方正在输入...");
    postReceived(incoming(77, 78, "到了"));
    settle();
    EXPECT_EQ(titleText(), "王师傅");
    // One second is longer than the steps between the dots, so a timer that still ran would have
    // replaced the name by now.
    wait(1);
    EXPECT_EQ(titleText(), "王师傅") << "the dots kept going after the message";

    // While multi-selecting the notice is ignored.
    chat->beginMultiSelect();
    post(77);
    EXPECT_EQ(titleText(), "王师傅");
    chat->endMultiSelect();

    // While the screen disappears a title change waits for the next appearance, which shows the name again.
    IDConversationTestAccess::setViewWillDisappear(*chat, true);
    chat->configWorkRedPointNav("对方正在输入.");
    EXPECT_EQ(titleText(), "王师傅");
    // The refused change leaves a mark behind, which tells the screen that its bar has to be
    // brought up to date on the next appearance.
    EXPECT_TRUE(chat->isNavigationControllerBarsChanged());
    IDConversationTestAccess::setViewWillDisappear(*chat, false);
    chat->configWorkRedPointNav("对方正在输入.");
    chat->viewDidAppear(false);
    EXPECT_EQ(titleText(), "王师傅");
}

TEST_F(ConversationNavigation, AnotherChatsMessageShowsTheReminderBannerWhichHidesFiveSecondsAfterTheLastOne) {
    // The sender is stored as a contact, because the banner shows a name while the message carries
    // only ids.
    ATContactItem sender;
    sender.groupId = 99;
    sender.contactId = 100;
    sender.setNickname("李工");
    ASSERT_TRUE(ATContactListDBHelper::insertOrReplaceContact(sender));
    open(77);
    const auto rowsBefore = rowTexts();
    auto banner = chat->mChatReminderView();
    EXPECT_TRUE(banner->isHidden());

    postReceived(incoming(99, 100, "明天几点到"));
    settle();
    // The message belongs to chat 99, so the rows of the open chat must be the same as before.
    EXPECT_EQ(rowTexts(), rowsBefore);
    EXPECT_FALSE(banner->isHidden());
    EXPECT_EQ(chat->mChatReminderLabel()->text(), "李工:明天几点到");
    EXPECT_EQ(chat->mChatReminderLabel()->font().pointSize(), 14);
    ASSERT_TRUE(chat->chatReminderUser());
    EXPECT_EQ(chat->chatReminderUser()->contactId, 100);
    // Gives the slide-in time to finish, so that both the position and the screenshot are taken at
    // rest.
    wait(0.6);
    EXPECT_EQ(banner->frame().origin.y, 0);
    EXPECT_FALSE(saveScreenshot(window->layer(), "conversation-reminder-banner").empty());

    // A second message 3 s later replaces the text and restarts the 5 s.
    wait(2.4);
    // A picture message has no text of its own, so the banner names its kind after the sender.
    postReceived(incoming(99, 100, "", 3));
    settle();
    EXPECT_EQ(chat->mChatReminderLabel()->text(), "李工:图片");
    // This is 5.2 s after the second message and about 8.2 s after the first. A hide still pending
    // from the first would have come long before, while the second one's is not complete until
    // some time in the following second.
    wait(0.5 + 4.7);
    EXPECT_FALSE(banner->isHidden()) << "the first message's hide was not cancelled";
    wait(1);
    EXPECT_TRUE(banner->isHidden());
    // Hiding also moves the banner 44 pt above the top edge, where the next slide-in can start.
    EXPECT_EQ(banner->frame().origin.y, -44);
}

TEST_F(ConversationNavigation, JumpBannerKindsAndCounts) {
    // Count banners stop at 999, so 1500 shows as 999. In a frame 120 wide the arrow starts at 120
    // - 23.5 = 96.5, and the text ends at 89.5, 7 pt before it.
    auto count = IDATRemindView::create(CGRectMake(0, 0, 120, 40), 0, "", 1500);
    EXPECT_EQ(count->textLabel()->text(), "999条新消息");
    EXPECT_EQ(count->textLabel()->font().pointSize(), 13);
    EXPECT_EQ(count->textLabel()->frame(), CGRectMake(10, 10, 79.5, 20));
    EXPECT_EQ(count->arrowView()->frame(), CGRectMake(96.5, 16, 8.5, 8));
    EXPECT_FALSE(count->avatarView());
    // Type 7 is not one of the named kinds and falls back to the count text. 99 still uses the 14
    // pt font, and 100 is the first count with 13 pt.
    auto few = IDATRemindView::create(CGRectMake(0, 0, 120, 40), 7, "", 99);
    EXPECT_EQ(few->textLabel()->text(), "99条新消息");
    EXPECT_EQ(few->textLabel()->font().pointSize(), 14);
    EXPECT_EQ(IDATRemindView::create(CGRectMake(0, 0, 120, 40), 0, "", 100)->textLabel()->font().pointSize(), 13);

    struct Kind {
        unsigned type;
        const char* text;
        double textWidth;
    };
    // The short mention text has a fixed width of 35. The other two take the banner's width less
    // 58, here 142. These kinds make room for an avatar, so their text starts at x = 40 and not at
    // 10.
    for (const Kind& k : {Kind{1, "@我", 35}, Kind{2, "全体成员", 200 - 58}, Kind{3, "回复了我", 200 - 58}}) {
        SCOPED_TRACE(k.type);
        auto b = IDATRemindView::create(CGRectMake(0, 0, 200, 40), k.type, "https://img.example/a.png", 0);
        EXPECT_EQ(b->textLabel()->text(), k.text);
        EXPECT_EQ(b->textLabel()->frame(), CGRectMake(40, 10, k.textWidth, 20));
        ASSERT_TRUE(b->avatarView());
        EXPECT_EQ(b->avatarView()->frame(), CGRectMake(5, 5, 30, 30));
        EXPECT_EQ(b->arrowView()->frame(), CGRectMake(200 - 23.5, 16, 8.5, 8));
    }
}

TEST_F(ConversationNavigation, SideListRowBadgeFollowsTheCountAndAReusedRowHidesIt) {
    struct Case {
        std::int32_t unread;
        bool markUnRead;
        bool shown;
        const char* text;
        double width;
        bool redDotImage;
    };
    const Case cases[] = {
        {7, false, true, "7", 13, false}, {42, false, true, "42", 20, false}, {150, false, true, "99+", 20, false},
        {0, true, true, "1", 13, true},   {0, false, false, "", 0, false},
    };
    // One cell serves all cases, as it does when a table reuses rows. The hidden case comes last,
    // after rows that showed a badge, so a leftover badge would be noticed.
    auto cell = IDRecentContactCell::create();
    cell->setFrame(CGRectMake(0, 0, 54, 77));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unread);
        ATChatListItem row;
        row.nickname = "张姐";
        row.unReadCount = c.unread;
        row.markUnRead = c.markUnRead;
        cell->prepareForReuse();
        cell->configWithUser(row);
        cell->layoutIfNeeded();
        EXPECT_TRUE(cell->mLogoImageView->isHidden());
        EXPECT_EQ(cell->nameLabel->text(), "张姐");
        EXPECT_EQ(cell->numberBackgroudView->isHidden(), !c.shown);
        EXPECT_EQ(cell->numL->isHidden(), !c.shown);
        if (!c.shown)
            continue;
        EXPECT_EQ(cell->numL->text(), c.text);
        // One digit gives 13 and anything longer 20, for the background as well as for the label.
        // "99+" has to fit into the same 20 as "42".
        EXPECT_EQ(cell->numberBackgroudView->frame().size.width, c.width);
        EXPECT_EQ(cell->numL->frame().size.width, c.width);
        auto image = cell->numberBackgroudView->image();
        ASSERT_TRUE(image);
        // Compares two booleans, so the test fails both when the red-dot image is missing and when
        // it shows up for a real count.
        EXPECT_EQ(image->name() == "消息_红点", c.redDotImage);
    }
}

TEST_F(ConversationNavigation, TheOpenChatHeaderShowsNoBadgeHasTheGreyBackdropAndSwallowsTouches) {
    // The open chat has 5 unread messages, so the hidden badge below is a rule of the header and
    // not the result of an empty count.
    storeChatRow(77, 5);
    open(77);
    auto side = chat->chatlistTableView();
    EXPECT_EQ(chat->heightForHeaderInSection(*side, 0), 77);
    // The same header functions answer for both tables and tell them apart by the argument. The
    // message table must get no header.
    EXPECT_EQ(chat->heightForHeaderInSection(*chat->messageTableView(), 0), 0);
    EXPECT_FALSE(chat->viewForHeaderInSection(*chat->messageTableView(), 0));
    auto header = std::dynamic_pointer_cast<IDRecentContactCell>(chat->viewForHeaderInSection(*side, 0));
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->isHeaderView);
    EXPECT_EQ(header->nameLabel->text(), "会话77");
    EXPECT_TRUE(header->numberBackgroudView->isHidden());
    EXPECT_TRUE(header->numL->isHidden());
    ASSERT_TRUE(header->contentView()->backgroundColor());
    EXPECT_EQ(*header->contentView()->backgroundColor(), UIColor_colorWithHexString("F6F6F6", 1))
        << header->contentView()->backgroundColor()->red() << " " << header->contentView()->backgroundColor()->alpha();
    ASSERT_TRUE(header->mPlaceView->image());
    EXPECT_EQ(header->mPlaceView->image()->name(), "头像点击灰色背景_最近联系人");

    // Touches on the header stop there; a plain row passes them on.
    struct Recorder : UIView {
        using UIView::UIView;
        int touches = 0;
        void touchesBegan(const UITouchSet&, UIEvent*) override { ++touches; }
    };
    // Touches that a subview does not handle travel up to its superview. The recorder holds both
    // cells, so its counter shows which of them let a touch through.
    auto recorder = std::make_shared<Recorder>(CGRectMake(0, 200, 375, 100));
    window->addSubview(recorder);
    auto row = IDRecentContactCell::create();
    header->setFrame(CGRectMake(0, 0, 54, 77));
    // The plain row sits 100 pt to the right of the header, which is 54 wide, so neither tap can
    // hit the other cell.
    row->setFrame(CGRectMake(100, 0, 54, 77));
    recorder->addSubview(header);
    recorder->addSubview(row);
    window->layoutIfNeeded();
    TouchDriver touch(window);
    touch.tap(centerInWindow(*header));
    EXPECT_EQ(recorder->touches, 0);
    touch.tap(centerInWindow(*row));
    EXPECT_EQ(recorder->touches, 1);
    recorder->removeFromSuperview();

    // Without a chat there is no header; a chat without a chat-list row shows an empty one.
    IDConversationTestAccess::setChatUser(*chat, nullptr);
    EXPECT_EQ(chat->heightForHeaderInSection(*side, 0), 0);
    EXPECT_FALSE(chat->viewForHeaderInSection(*side, 0));
    // Chat 55 has no stored row, so the header exists but has no name and no badge to show.
    IDConversationTestAccess::setChatUser(*chat, contact(55));
    auto empty = std::dynamic_pointer_cast<IDRecentContactCell>(chat->viewForHeaderInSection(*side, 0));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->nameLabel->text(), "");
    EXPECT_TRUE(empty->numberBackgroudView->isHidden());
}

TEST_F(ConversationNavigation, PullingWellPastTheLastRowOpensTheKeyboardOnlyAfterPassingTheZone) {
    // Thirty rows a minute apart make the list taller than its frame, which the test checks before
    // it pulls.
    for (int i = 0; i < 30; ++i)
        store(77, 1700000000 - 3000 + i * 60);
    struct Case {
        const char* name;
        std::uint64_t mode;
        bool editing;
        int steps;
        bool opens;
    };
    // The 300 pt drag moves the content 150 pt. In 10 steps that is 15 pt at a time, which lands
    // in the zone; in 2 steps it is 75 pt at a time, which skips it. The last two cases cross the
    // zone too, but with a panel open or rows being selected.
    const Case cases[] = {
        {"through the zone", 0, false, 10, true},
        {"jumping over the zone", 0, false, 2, false},
        {"face panel open", 2, false, 10, false},
        {"multi-select", 0, true, 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Opens the chat anew for each case, so a keyboard, panel or selection from the case
        // before does not carry over.
        open(77);
        auto table = chat->messageTableView();
        ASSERT_GT(table->contentSize().height, table->frame().size.height);
        if (c.mode)
            chat->setInputMode(c.mode);
        if (c.editing)
            chat->beginMultiSelect();
        settle();
        // The pull has to begin at the last row, or part of the 300 pt would be spent on ordinary
        // scrolling.
        chat->scrollToBottomAnimated(false);
        settle();
        TouchDriver touch(window);
        CGPoint centre = centerInWindow(*table);
        // The content follows at half speed past the bottom: 300 pt of finger travel overshoot by 150 pt.
        touch.pan(CGPointMake(centre.x, centre.y + 150), CGPointMake(centre.x, centre.y - 150), 0.3, c.steps);
        settle();
        wait(1);
        EXPECT_EQ(chat->messageInputView()->inputTextView()->isFirstResponder(), c.opens);
        // Any drag closes an open panel; the keyboard only opens from a screen with nothing open.
        EXPECT_EQ(chat->textViewInputViewType(), c.opens ? 1u : 0u);
    }
}

TEST_F(ConversationNavigation, OnlyBlanksOrOnlyLineBreaksAreNoDraft) {
    store(77, 1699999000, false, 0, "上一条消息");
    open(77);
    struct Case {
        const char* input;
        bool draft;
    };
    // The first three inputs hold nothing but white space and clear the draft. The other two have
    // text between or before the blanks and count as one.
    for (const Case& c :
         {Case{"   ", false}, Case{"\t \t", false}, Case{"\n\n", false}, Case{"明天 ", true}, Case{"\n明天\n", true}}) {
        // PrintToString writes tabs and line breaks as escapes, so the failing case can be
        // recognised in the output.
        SCOPED_TRACE(testing::PrintToString(c.input));
        // Each case starts from a kept draft.
        chat->setInputText("草稿");
        chat->saveDraftMessage(false, false);
        chat->setInputText(c.input);
        chat->saveDraftMessage(false, false);
        settle();
        auto row = ATChatListDBHelper::selectChatListItemWithContactId(77);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->remindState, c.draft ? 1u : 0u);
        // A draft is stored exactly as typed, blanks and line breaks included: "明天 " keeps its
        // trailing space. Without a draft the row shows the last stored message again.
        EXPECT_EQ(row->content, c.draft ? std::string(c.input) : std::string("上一条消息"));
    }
}

TEST_F(ConversationNavigation, TheChatRowTakesTheDraftsTimeAndTheVoiceModeAndAClearedInputGivesTheLastMessageBack) {
    // The stored message is 1000 s older than the first draft, so the row's time shows whether it
    // came from the message or from a draft.
    store(77, 1699999000, false, 0, "上一条消息");
    open(77);
    chat->setInputText("草稿");
    chat->saveDraftMessage(false, true);
    settle();
    clock.advance(100);
    // A second draft rewrites the row that the first one made, time included.
    chat->setInputText("改过的草稿");
    chat->saveDraftMessage(false, true);
    settle();
    auto row = ATChatListDBHelper::selectChatListItemWithContactId(77);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->content, "改过的草稿");
    // The clock was moved on by 100 s between the drafts, and the row carries the time of the
    // second one.
    EXPECT_EQ(row->lastMsgTime, 1700000100);
    EXPECT_FALSE(row->audioChat);

    // Left in voice mode with the text cleared (clearing in background mode waits for the write).
    chat->didSendVoiceAction(true);
    // Input type 4 is voice mode. The check makes sure the switch really happened before the row
    // is saved.
    ASSERT_EQ(chat->textViewInputViewType(), 4u);
    chat->setInputText("");
    chat->saveDraftMessage(true, true);
    settle();
    row = ATChatListDBHelper::selectChatListItemWithContactId(77);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->remindState, 0u);
    EXPECT_EQ(row->content, "上一条消息");
    // The row's time goes back from 1700000100 to that of the last message, so a dropped draft no
    // longer holds the chat at its newer place in time.
    EXPECT_EQ(row->lastMsgTime, 1699999000);
    // The voice mode is saved even though there is no draft: the two are separate facts in the
    // row.
    EXPECT_TRUE(row->audioChat);
}
