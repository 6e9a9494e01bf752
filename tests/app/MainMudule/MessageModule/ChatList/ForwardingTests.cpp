// Forwarding used the way a person uses it, against the fake service: people picked in the picker by touch, the
// note typed in the confirmation box through the keyboard model, the copies stored, put into the chat rows and sent
// through the send line in order; the result box with "继续转发" and "进入会话"; copies that cannot be stored never
// counted as forwarded; and the bad input a caller can hand in.
#include "app/Classes/Network/Messaging/MessagingFixture.h"

#include "Classes/Manager/Database/ATChatListDBHelper.h"
#include "Classes/Manager/Database/ATContactListDBHelper.h"
#include "Classes/Manager/Database/ATMessageDBHelper.h"
#include "Classes/Network/Messaging/IDSendMessageManager.h"
#include "MainMudule/MessageModule/ChatList/ATChatListScreens.h"
#include "MainMudule/MessageModule/ChatList/ATForwardMessageController.h"
#include "Shared/ATNavigationController.h"
#include "foundation/Utf16.h"
#include "packages/hud/ProgressHUD.h"
#include "platform/uikit/UikitTestSupport.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/views/UIKeyboard.h"
#include "uikit/views/UIWindow.h"

#include <set>

namespace {

std::shared_ptr<ATContactItem> person(std::int64_t id, const std::string& name) {
    auto c = std::make_shared<ATContactItem>();
    c->contactId = id;
    c->groupId = id + 100;
    c->branchId = 1;
    c->setNickname(name);
    return c;
}

std::shared_ptr<ATMessageItem> stored(const std::string& guid, std::uint64_t type, const std::string& content,
                                      const std::string& url = "") {
    auto m = std::make_shared<ATMessageItem>();
    m->guid = guid;
    m->chatId = 111;
    m->fromId = 11;
    m->msgType = type;
    m->content = content;
    m->fileurl = url;
    m->msgTime = 1690000000;
    m->status = ATMessageItem::kStatusDone;
    m->msgid = 42;
    if (type == ATMessageItem::kTypeImage)
        m->width = 300, m->height = 200;
    return m;
}

} // namespace

class Forwarding : public MessagingFixture {
protected:
    void SetUp() override {
        MessagingFixture::SetUp();
        UIKeyboard::shared().reset();
        ATContactListBranchItem group;
        group.branchId = 1, group.branchName = "同事";
        ASSERT_TRUE(ATContactListDBHelper::insertBranch(group));
        for (const auto& c : {zhang, li, wang}) {
            ASSERT_TRUE(ATContactListDBHelper::insertOrReplaceContact(*c));
            ATChatListItem row;
            row.contactId = c->contactId;
            row.groupId = c->groupId;
            row.nickname = c->nickname();
            row.lastMsgTime = 1690000000 + c->contactId;
            ASSERT_TRUE(ATChatListDBHelper::insertOrUpdateChatListItem(row));
        }
        NSNotificationCenter::defaultCenter().addObserver(observer, ATMessageCenterUpdateChatlistDataNoti,
                                                          [this](const NSNotification&) { ++reloads; });
    }
    void TearDown() override {
        window->endEditing(true);
        page.reset();
        nav.reset();
        window.reset();
        UIKeyboard::shared().reset();
        MessagingFixture::TearDown();
    }

    // The page pushed over a root page, the way the conversation opens it.
    void open(ATForwardMessageController::Messages messages, std::function<void()> finish = nullptr,
              std::int32_t maxCount = 100) {
        auto root = std::make_shared<UIViewController>();
        nav = ATNavigationController::create(root);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        page = std::make_shared<ATForwardMessageController>();
        page->setMessageList(std::move(messages));
        page->setMaxForwardCount(maxCount);
        if (finish)
            page->forwardMessageFinishBlock = std::move(finish);
        nav->pushViewController(page, false);
        settle();
    }
    void settle(double seconds = 0) {
        clock.advance(seconds);
        RunLoop::main().runUntil([] { return false; }, 0.0);
        window->layoutIfNeeded();
    }
    void tap(const std::shared_ptr<UIView>& v) {
        ASSERT_TRUE(v);
        const CGRect b = v->bounds();
        TouchDriver(window).tap(v->convertPointToView({b.size.width / 2, b.size.height / 2}, window.get()));
        settle();
    }
    // Taps the "最近" row of that person (rows are newest first: 王五, 李四, 张三).
    void pick(const std::shared_ptr<ATContactItem>& who) {
        const auto& recent = page->listView()->recentDataList();
        for (std::size_t i = 0; i < recent.size(); ++i) {
            if (recent[i]->contactId == who->contactId) {
                tap(page->listView()->recentTableView()->cellForRowAtIndexPath(
                    NSIndexPath::indexPathForRow(static_cast<long>(i), 0)));
                return;
            }
        }
        FAIL() << "not in the recent list: " << who->nickname();
    }
    void typeNote(const std::string& text) {
        auto field = page->forwardAlertView()->inputTextView;
        tap(field);
        ASSERT_TRUE(field->textView()->isFirstResponder());
        field->textView()->insertText(text);
        settle(UIKeyboard::kAnimationDuration);
    }
    // Confirms in the box and waits until the send line has sent `copies` messages.
    void sendAndWait(std::size_t copies) {
        tap(page->forwardAlertView()->deterBtn);
        ASSERT_TRUE(waitFor([&] { return page->lastPass().has_value(); }));
        ASSERT_TRUE(waitFor([&] {
            clock.advance(0.05);
            return messaging->sentContents().size() >= copies && IDSendMessageManager::shared().sendLineCount() == 0;
        }));
        settle();
    }
    std::string hudText() {
        auto hud = ProgressHUD::HUDForView(*page->view());
        return hud ? hud->label()->text() + hud->detailsLabel()->text() : std::string();
    }
    std::vector<std::shared_ptr<ATMessageItem>> sentCopies() {
        std::vector<std::shared_ptr<ATMessageItem>> out;
        for (const auto& sent : messaging->sentContents())
            out.push_back(ATMessageDBHelper::selectMessageWithGuid(sent["pro_msg_id"].get<std::string>()));
        return out;
    }

    FixedTextScope text;
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<ATNavigationController> nav;
    std::shared_ptr<ATForwardMessageController> page;
    std::shared_ptr<ATContactItem> zhang = person(11, "张三"), li = person(12, "李四"), wang = person(13, "王五");
    std::shared_ptr<int> observer = std::make_shared<int>(0);
    int reloads = 0;
};

TEST_F(Forwarding, TwoMessagesToTwoPeopleWithANoteArriveInOrderThroughTheSendLine) {
    const std::string pieces = "第一条{\"type\":\"2\",\"msg\":\"微笑\"}.^|";
    auto text = stored("src-text", ATMessageItem::kTypeText, pieces);
    auto image = stored("src-image", ATMessageItem::kTypeImage, "", "http://files/a.jpg");
    ASSERT_TRUE(ATMessageDBHelper::insertMessage(*text));
    ASSERT_TRUE(ATMessageDBHelper::insertMessage(*image));
    int finished = 0;
    open({text, image}, [&] { ++finished; });
    EXPECT_EQ(page->title(), "转发");
    EXPECT_TRUE(page->navRightBtn()->isHidden());

    pick(li);
    pick(zhang);
    EXPECT_FALSE(page->navRightBtn()->isHidden());
    EXPECT_EQ(page->navRightBtn()->titleForState(UIControlStateNormal), "确定(2)");
    tap(page->navRightBtn());
    auto box = page->forwardAlertView();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->superview().get(), window.get()) << "the box covers the navigation bar too";
    EXPECT_EQ(box->bigTitleLabel->text(), "发送到 李四等2人");
    EXPECT_EQ(box->contentLabel1->text(), "张三: 第一条[微笑]") << "read as a person reads it";
    EXPECT_EQ(box->contentLabel2->text(), "张三: [图片]");
    EXPECT_EQ(box->smallTitleLabel->text(), "共2条转发消息");
    typeNote("好的");
    EXPECT_EQ(box->MessageContent, "好的");
    EXPECT_LT(box->viewDistanceTop->constant(), box->viewDistancebottom->constant()) << "raised above the keyboard";
    saveScreenshot(window->layer(), "forward-confirm");

    sendAndWait(6);
    EXPECT_FALSE(page->forwardAlertView());
    ASSERT_EQ(messaging->sentContents().size(), 6u);
    // m1 -> r1, m1 -> r2, m2 -> r1, m2 -> r2, note -> r1, note -> r2.
    struct Want {
        std::int64_t chatId;
        std::uint64_t type;
        std::string content;
    };
    const Want want[] = {{112, 0, pieces}, {111, 0, pieces}, {112, 3, ""},
                         {111, 3, ""},     {112, 0, "好的"}, {111, 0, "好的"}};
    auto copies = sentCopies();
    std::set<std::string> guids;
    for (std::size_t i = 0; i < 6; ++i) {
        ASSERT_TRUE(copies[i]) << i;
        EXPECT_EQ(copies[i]->chatId, want[i].chatId) << i;
        EXPECT_EQ(copies[i]->msgType, want[i].type) << i;
        EXPECT_EQ(copies[i]->content, want[i].content) << i;
        EXPECT_EQ(copies[i]->fromId, 1234) << i;
        EXPECT_TRUE(copies[i]->isMyMsg) << i;
        EXPECT_EQ(copies[i]->status, ATMessageItem::kStatusDone) << "sent: " << i;
        guids.insert(copies[i]->guid);
    }
    EXPECT_EQ(guids.size(), 6u);
    EXPECT_FALSE(guids.count("src-text") || guids.count("src-image"));
    EXPECT_EQ(copies[2]->fileurl, "http://files/a.jpg") << "sent by its address, no new upload";
    EXPECT_EQ(service->requestCount("customer.visitor.msg.send"), 6u);

    // The sources are untouched, in memory and in the store.
    for (const auto& source : {text, image}) {
        EXPECT_EQ(source->chatId, 111);
        EXPECT_EQ(source->status, ATMessageItem::kStatusDone);
        EXPECT_EQ(source->msgid, 42);
        auto row = ATMessageDBHelper::selectMessageWithGuid(source->guid);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->msgTime, 1690000000);
        EXPECT_EQ(row->msgid, 42);
        EXPECT_EQ(row->chatId, 111);
    }
    for (const auto& who : {zhang, li})
        EXPECT_EQ(ATChatListDBHelper::selectChatListItemWithContactId(who->groupId)->content, "好的");
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(finished, 1);

    auto done = page->successAlertView();
    ASSERT_TRUE(done);
    EXPECT_EQ(done->superview().get(), window.get());
    EXPECT_EQ(done->doneLabel()->text(), "转发成功");
    EXPECT_TRUE(done->continueButton());
    EXPECT_FALSE(done->chatButton()) << "two recipients: only \"继续转发\"";
    EXPECT_TRUE(page->selectDataList().empty());
    EXPECT_TRUE(page->navRightBtn()->isHidden());
    saveScreenshot(window->layer(), "forward-done");

    tap(done->continueButton());
    EXPECT_FALSE(done->superview());
    ASSERT_EQ(page->sendMessageList().size(), 2u) << "the note is dropped for the next pass";
    EXPECT_EQ(nav->topViewController(), page);
}

TEST_F(Forwarding, OneRecipientCanCancelThenEnterTheConversation) {
    open({stored("src", ATMessageItem::kTypeText, "看看这个")});
    pick(wang);
    tap(page->navRightBtn());
    ASSERT_TRUE(page->forwardAlertView());
    EXPECT_EQ(page->forwardAlertView()->bigTitleLabel->text(), "发送到 王五");
    EXPECT_EQ(page->forwardAlertView()->contentLabel1->text(), "看看这个");
    EXPECT_TRUE(page->forwardAlertView()->smallTitleLabel->isHidden());

    tap(page->forwardAlertView()->leftBtn.lock()); // "取消"
    EXPECT_FALSE(page->forwardAlertView());
    EXPECT_TRUE(page->selectDataList().empty());
    EXPECT_TRUE(page->listView()->selectedDataList().empty());
    EXPECT_TRUE(page->navRightBtn()->isHidden());

    pick(wang);
    tap(page->navRightBtn());
    sendAndWait(1);
    EXPECT_EQ(page->sendMessageList().size(), 1u) << "no note: nothing added";
    auto done = page->successAlertView();
    ASSERT_TRUE(done && done->chatButton());
    EXPECT_EQ(done->chatUser->contactId, 13);
    std::weak_ptr<ATForwardMessageController> gone = page;
    page.reset();
    tap(done->chatButton());
    settle(1);
    auto chat = std::dynamic_pointer_cast<IDMT_BaseChatController>(nav->topViewController());
    ASSERT_TRUE(chat);
    EXPECT_EQ(nav->viewControllers().size(), 2u) << "the conversation takes the forwarding page's place";
    EXPECT_FALSE(gone.lock());
    EXPECT_FALSE(done->superview());
}

TEST_F(Forwarding, CopiesThatAreNotStoredAreNeitherSentNorCountedAsForwarded) {
    int finished = 0;
    open({stored("src", ATMessageItem::kTypeText, "在吗")}, [&] { ++finished; });
    pick(zhang);
    pick(li);
    tap(page->navRightBtn());
    signOut(); // nobody signed in: every insert fails
    tap(page->forwardAlertView()->deterBtn);
    ASSERT_TRUE(waitFor([&] { return page->lastPass().has_value(); }));
    settle();
    EXPECT_EQ(page->lastPass()->expected, 2u);
    EXPECT_EQ(page->lastPass()->forwarded, 0u);
    EXPECT_FALSE(page->successAlertView()) << "no \"转发成功\"";
    EXPECT_EQ(hudText(), ATForwardMessageController::kFailedText);
    EXPECT_EQ(IDSendMessageManager::shared().sendLineCount(), 0u);
    waitFor([] { return false; }, 0.1);
    EXPECT_EQ(service->requestCount("customer.visitor.msg.send"), 0u);
    EXPECT_EQ(finished, 1) << "the opener still hears the end of the pass";
    EXPECT_TRUE(page->selectDataList().empty());
}

TEST_F(Forwarding, BadInputGetsAClearOutcome) {
    auto me = person(1234, "我");
    auto missing = stored("src-gone", ATMessageItem::kTypeImage, "");
    missing->setFilepath("/nonexistent/picture.png");
    open({stored("src", ATMessageItem::kTypeText, "文字"), missing});

    // The same person twice and the signed-in member: one copy each for the person, none for the member; the
    // picture whose file is gone is not stored at all.
    page->selectUsersUpdate({zhang, zhang, me});
    tap(page->navRightBtn());
    sendAndWait(1);
    EXPECT_EQ(page->lastPass()->expected, 4u);
    EXPECT_EQ(page->lastPass()->forwarded, 1u);
    auto copies = sentCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->chatId, zhang->groupId);
    EXPECT_EQ(copies[0]->content, "文字");
    EXPECT_EQ(ATDatabaseManager::userTableOfMessage()->count().value(), 1) << "nothing else was stored";
    EXPECT_FALSE(ATChatListDBHelper::selectChatListItemWithContactId(me->groupId));
    EXPECT_FALSE(page->successAlertView());
    EXPECT_EQ(hudText(), ATForwardMessageController::kPartlyFailedText);

    // A huge note is cut to the note limit.
    page->selectUsersUpdate({li});
    tap(page->navRightBtn());
    const std::string huge(5000, 'x');
    page->forwardAlertView()->chatToolBarSendText(huge);
    ASSERT_TRUE(waitFor([&] {
        clock.advance(0.05);
        return messaging->sentContents().size() == 3 && IDSendMessageManager::shared().sendLineCount() == 0;
    }));
    auto note = sentCopies().back();
    EXPECT_EQ(note->chatId, li->groupId);
    EXPECT_EQ(Utf16::length(note->content), std::size_t(IDForwardAlertView::kMaxNoteLength));
}

TEST_F(Forwarding, AnEmptyListSendsNothingWithoutANote) {
    open({});
    pick(zhang);
    tap(page->navRightBtn());
    ASSERT_TRUE(page->forwardAlertView());
    EXPECT_EQ(page->forwardAlertView()->smallTitleLabel->text(), "共0条转发消息");
    tap(page->forwardAlertView()->deterBtn);
    EXPECT_FALSE(page->isSending());
    EXPECT_EQ(hudText(), ATForwardMessageController::kNothingToForwardText);
    waitFor([] { return false; }, 0.1);
    EXPECT_EQ(service->requestCount("customer.visitor.msg.send"), 0u);
}

TEST_F(Forwarding, SingleRecipientModeConfirmsOnTheFirstPick) {
    open({stored("src", ATMessageItem::kTypeText, "一条")}, nullptr, 1);
    pick(li);
    ASSERT_TRUE(page->forwardAlertView()) << "the box opens at once";
    waitFor([] { return false; }, 0.1);
    EXPECT_EQ(service->requestCount("customer.visitor.msg.send"), 0u) << "nothing is sent before the user confirms";
}

TEST(ForwardAlertMargins, ByScreenHeight) {
    struct Case {
        double height;
        std::optional<double> margin;
    };
    for (auto c : {Case{480, 131}, Case{568, 146.25}, Case{667, 197.25}, Case{736, 231.75}, Case{812, 269.75},
                   Case{600, std::nullopt}})
        EXPECT_EQ(IDForwardAlertView::marginForScreenHeight(c.height), c.margin) << c.height;
}

TEST_F(Forwarding, APresentedPageOffersCancelAndItsResultBoxCloseDismissesIt) {
    auto root = std::make_shared<UIViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    page = std::make_shared<ATForwardMessageController>();
    page->setMessageList({stored("src", ATMessageItem::kTypeText, "拿去")});
    auto modal = ATNavigationController::create(page);
    root->presentViewController(modal, false);
    settle(1);
    ASSERT_TRUE(page->navigationItem().leftBarButtonItem()) << "\"取消\" on a presented page";

    pick(zhang);
    tap(page->navRightBtn());
    sendAndWait(1);
    auto done = page->successAlertView();
    ASSERT_TRUE(done);
    std::weak_ptr<ATForwardMessageController> gone = page;
    page.reset();
    tap(done->closeButton());
    settle(1);
    EXPECT_FALSE(root->presentedViewController());
    modal.reset();
    EXPECT_FALSE(gone.lock());
    EXPECT_FALSE(done->superview());
}
