// The conversation's long-press menu as a member uses it: which items a bubble offers (age, owner, type, voice
// state, play mode), copy, revoke with its HUDs, multi-select with the bottom bar, forwarding and deletion.
#include "MenuChatFixture.h"

#include "uikit/controllers/UIAlertController.h"

namespace {

// Tests put records straight into the database with add(), then open the chat so that it loads
// them. From there on they find rows by guid, since time rows also take up indexes in the list.
struct ConversationMenu : MenuChatFixture {
    // A stored message of chat 77 of any type.
    std::shared_ptr<ATMessageItem> add(std::uint64_t type, bool mine, std::int64_t time,
                                       const std::function<void(ATMessageItem&)>& more = nullptr) {
        // The record gets complete defaults first: a fresh guid, a server id, and for type 0 a
        // text that carries its time, such as 消息1699999600 for kNow - 400.
        auto m = std::make_shared<ATMessageItem>();
        m->guid = IDConversationNewGuid();
        m->chatId = 77;
        m->msgTime = time;
        m->isMyMsg = mine;
        m->fromId = mine ? 1234 : 78;
        m->msgid = nextMsgid++;
        m->msgType = type;
        m->content = type == 0 ? "消息" + std::to_string(time) : "";
        m->width = 400, m->height = 300;
        // The callback runs after the defaults and before the insert, so it can override any
        // field, such as msgid = 0 for an unsent message.
        if (more)
            more(*m);
        EXPECT_TRUE(ATMessageDBHelper::insertMessage(*m));
        return m;
    }
    using Titles = std::vector<std::string>;
};

// Message times are written as offsets back from this fixed instant, which keeps ages and the
// grouping under time rows the same on every run.
constexpr std::int64_t kNow = 1700000000;

} // namespace

TEST_F(ConversationMenu, ItemsFollowTypeOwnerAgeAndVoiceState) {
    // The records lie ten seconds apart, which fixes their order in the list and gives each one a
    // different age at a given clock setting.
    auto ownText = add(0, true, kNow - 400);
    auto theirText = add(0, false, kNow - 390);
    auto ownImage = add(3, true, kNow - 380);
    auto theirImage = add(3, false, kNow - 370);
    auto place = add(4, false, kNow - 360, [](ATMessageItem& m) { m.content = "建材城"; });
    auto file = add(6, false, kNow - 350, [](ATMessageItem& m) { m.filename = "报价单.pdf"; });
    auto video = add(8, false, kNow - 340);
    auto voice = add(5, true, kNow - 330, [](ATMessageItem& m) { m.duration = 4; });
    auto unsent = add(0, true, kNow - 320, [](ATMessageItem& m) { m.msgid = 0, m.status = 1; });
    open(77);
    // The clock is set relative to the message's own time, so the age under test is exact whatever
    // offset the message was stored with.
    auto at = [&](const std::shared_ptr<ATMessageItem>& m, double age) { clock.setWall(double(m->msgTime) + age); };

    // Revoke is offered while the age is below 300 seconds: 299 still has it, 300 does not.
    at(ownText, 299);
    EXPECT_EQ(longPress(ownText->guid), (Titles{"复制", "撤回"}));
    at(ownText, 300);
    EXPECT_EQ(longPress(ownText->guid), (Titles{"复制"}));
    // The clock still stands at kNow - 100, so this message is 290 seconds old. It is inside the
    // revoke time, and the item is missing because of its owner, not its age.
    EXPECT_EQ(longPress(theirText->guid), (Titles{"复制"}));
    at(unsent, 10);
    EXPECT_EQ(longPress(unsent->guid), (Titles{"复制"})) << "an unsent message has no server id to revoke";

    at(ownImage, 10);
    // An image has no copy item, so revoke stands alone here, and the menu stays away altogether
    // once the image is too old or belongs to someone else.
    EXPECT_EQ(longPress(ownImage->guid), (Titles{"撤回"}));
    EXPECT_EQ(longPress(theirImage->guid), Titles{});
    for (const auto& m : {place, file, video})
        EXPECT_EQ(longPress(m->guid), Titles{}) << m->msgType;
    at(ownImage, 300);
    EXPECT_EQ(longPress(ownImage->guid), Titles{});

    // States 0, 3 and 4 offer 转文字: not converted, no words found, and failed. State 1 is
    // converting and state 2 already shows its text, so both leave the item out. The play item
    // names the mode to switch to, not the current one.
    struct VoiceCase {
        bool earpiece;
        std::int64_t state;
        Titles titles;
    } voices[] = {{true, 0, {"扬声器播放", "转文字", "撤回"}},
                  {true, 1, {"扬声器播放", "撤回"}},
                  {true, 2, {"扬声器播放", "撤回"}},
                  {false, 3, {"听筒播放", "转文字", "撤回"}},
                  {false, 4, {"听筒播放", "转文字", "撤回"}}};
    for (const auto& c : voices) {
        NSUserDefaults::standardUserDefaults().setBool(c.earpiece, ATUserDefaultsOfAudioPlayState);
        // row() returns the message object the list itself holds, so writing to it changes what
        // the next long press sees without touching the database.
        row(voice->guid)->voiceTranslateStatus = c.state;
        row(voice->guid)->voiceTranslateText = c.state == 2 ? "好的" : "";
        at(voice, 10);
        EXPECT_EQ(longPress(voice->guid), c.titles) << "state " << c.state;
    }
    // Time and tip rows get no menu.
    EXPECT_TRUE(IDMT_BaseChatController::menuItemsForMessage(*chat->messageArraySnapshot().front(), kNow).empty());
}

TEST_F(ConversationMenu, CopyPutsTheShownTextOnThePasteboardAndScrollingClosesTheMenu) {
    // The content is a quoted reply: a JSON head describing the quoted message, the separator .^|
    // and then the reply itself. Copy must yield just the part after the separator.
    auto quoted = add(0, false, kNow - 60, [](ATMessageItem& m) {
        m.content = R"({"type":"9","uid":"78","id":"1000","time":"1699997000","msg":"几点到？"}.^|上午十点[微笑])";
    });
    open(77);
    // The pasteboard is emptied first, so text left by an earlier copy can't satisfy the check
    // below.
    UIPasteboard::generalPasteboard().setString(std::nullopt);
    ASSERT_EQ(longPress(quoted->guid), (Titles{"复制"}));
    saveScreenshot(window->layer(), "conversation-menu");
    tapItem("复制");
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), "上午十点[微笑]") << "the text the row shows, no pieces";
    EXPECT_FALSE(menu());

    // The menu must be proven open again here; otherwise the checks after the scroll would pass
    // without anything having been hidden.
    ASSERT_FALSE(longPress(quoted->guid).empty());
    // Five points are enough: any real movement of the content offset counts as a scroll, with no
    // touch involved.
    chat->messageTableView()->setContentOffset(CGPointMake(0, chat->messageTableView()->contentOffset().y + 5));
    wait(0.3);
    EXPECT_FALSE(menu()) << "a scroll of the list hides it";
    EXPECT_FALSE(ATMenuCtlView::isMenuCtlShown());
}

TEST_F(ConversationMenu, RevokeShowsItsHudAndTheServersRefusalKeepsTheRow) {
    auto mine = add(0, true, kNow - 20, [](ATMessageItem& m) { m.content = "发错了"; });
    open(77);
    std::vector<std::int64_t> asked;
    std::function<void(bool, const std::string&)> answer;
    // The hook keeps the completion instead of calling it, so the test plays the server. It can
    // look at the progress HUD while the request is pending and then choose the answer.
    context->requestRevoke = [&](std::int64_t msgid, auto done) {
        asked.push_back(msgid);
        answer = std::move(done);
    };
    ASSERT_EQ(longPress(mine->guid), (Titles{"复制", "撤回"}));
    tapItem("撤回");
    // This stops the test if no request was made, because calling the still empty answer below
    // would throw.
    ASSERT_EQ(asked, std::vector<std::int64_t>{mine->msgid});
    EXPECT_NE(hudText().find("撤回中"), std::string::npos);
    // A refusal replaces the progress text with the server's own message and leaves the row's
    // content alone. The HUD is gone again within the 3.8 seconds waited in total.
    answer(false, "超过时间，无法撤回");
    wait(0.3);
    EXPECT_NE(hudText().find("超过时间，无法撤回"), std::string::npos);
    EXPECT_EQ(row(mine->guid)->content, "发错了");
    wait(3.5);
    EXPECT_EQ(hudText(), "");

    ASSERT_FALSE(longPress(mine->guid).empty());
    tapItem("撤回");
    answer(true, "");
    wait(1);
    EXPECT_EQ(hudText(), "");
    // Success keeps the row but turns it into a notice: the content is replaced, the category
    // becomes 2, and the stored record changes to type 120 as well.
    EXPECT_EQ(row(mine->guid)->content, "你撤回了一条消息");
    EXPECT_EQ(row(mine->guid)->categoryType(), 2u);
    EXPECT_EQ(ATMessageDBHelper::selectMessageWithGuid(mine->guid)->msgType, 120u);
}

TEST_F(ConversationMenu, MultiSelectForwardsTheSelectionAndRefusesAnEmptyOne) {
    auto a = add(0, false, kNow - 100, [](ATMessageItem& m) { m.content = "第一条"; });
    auto b = add(0, true, kNow - 90, [](ATMessageItem& m) { m.content = "第二条"; });
    open(77);
    ASSERT_FALSE(longPress(a->guid).empty());
    TouchDriver(window).tap(CGPointMake(5, 5)); // closes the menu; the pressed row stays recorded
    wait(0.3);
    // A text bubble's menu doesn't list multi-select, so the kind is run directly. It works on the
    // row recorded by the long press, which is why that row starts out selected.
    chat->runMenuItem(ATMenuCtlView::kMuti);
    EXPECT_TRUE(chat->isEditingState());
    EXPECT_FALSE(chat->editBottomMenuView()->isHidden());
    ASSERT_EQ(chat->mSelectedMsgArray().size(), 1u);
    EXPECT_EQ(chat->mSelectedMsgArray()[0]->guid, a->guid);
    EXPECT_TRUE(chat->editForwardBtn()->isEnabled());
    // A tap on the second bubble's row adds it.
    chat->didSelectRowAtIndexPath(*chat->messageTableView(),
                                  NSIndexPath::indexPathForRow(long(chat->searchMessageIndexWithGuid(b->guid)), 0));
    window->layoutIfNeeded();
    saveScreenshot(window->layer(), "conversation-multiselect");

    TouchDriver(window).tap(centerInWindow(*chat->editForwardBtn()));
    wait(0.6);
    // The push needs time to finish before the top controller is read. The cast gives null if any
    // other page is on top.
    auto page = std::dynamic_pointer_cast<ATForwardMessageController>(nav->topViewController());
    ASSERT_TRUE(page);
    ASSERT_EQ(page->messageList.size(), 2u);
    EXPECT_EQ(page->messageList[0]->guid, a->guid) << "in selection order";
    EXPECT_EQ(page->messageList[1]->guid, b->guid);
    ASSERT_TRUE(page->forwardMessageFinishBlock);
    // The page came from the fixture's makeForwardController, which stored the conversation's
    // completion in it. Calling it here does what a finished forward would do.
    page->forwardMessageFinishBlock();
    EXPECT_FALSE(chat->isEditingState()) << "forwarding ends multi-select";
    EXPECT_TRUE(chat->editBottomMenuView()->isHidden());
    EXPECT_FALSE(row(a->guid)->isSelectedWhenEditing);
    // The pop is not animated, so the conversation is on top again before the second half starts.
    nav->popViewControllerAnimated(false);
    settle();

    // The only selected message is revoked meanwhile: nothing is left to forward.
    IDConversationTestAccess::setSelectedIndexPath(
        *chat, NSIndexPath::indexPathForRow(long(chat->searchMessageIndexWithGuid(b->guid)), 0));
    // Entering multi-select takes over the row recorded just above, in the same way as after a
    // long press.
    chat->operationMore();
    // Revoking turns the one selected message into a notice, which can't be forwarded. The button
    // must then show the hint rather than open a page with an empty list.
    ASSERT_TRUE(chat->revokeMessageWithGuid(b->guid));
    TouchDriver(window).tap(centerInWindow(*chat->editForwardBtn()));
    wait(0.3);
    EXPECT_EQ(nav->topViewController(), chat);
    EXPECT_NE(hudText().find("请选择转发内容!"), std::string::npos);
    // Multi-select stays on after the refusal, so the member can pick something else.
    EXPECT_TRUE(chat->isEditingState());
}

TEST_F(ConversationMenu, DeletingTheSelectionAsksFirstThenRemovesStoredMessagesAndRows) {
    // This message lies 300 seconds before the next one, so the list shows two time rows. With the
    // four messages that makes six rows.
    auto keep = add(0, false, kNow - 900, [](ATMessageItem& m) { m.content = "留着"; });
    auto gone1 = add(0, false, kNow - 600, [](ATMessageItem& m) { m.content = "删一"; });
    auto gone2 = add(0, true, kNow - 590, [](ATMessageItem& m) { m.content = "删二"; });
    auto unsent = add(0, true, kNow - 580, [](ATMessageItem& m) { m.msgid = 0, m.status = 1, m.content = "未发"; });
    open(77);
    // The count is read after opening and before deleting, so that the drop can be measured. The
    // unsent record counts like the others.
    const auto before = chat->mCurrenMsgNum();
    IDConversationTestAccess::setSelectedIndexPath(
        *chat, NSIndexPath::indexPathForRow(long(chat->searchMessageIndexWithGuid(gone1->guid)), 0));
    chat->operationMore();
    for (const auto& m : {gone2, unsent})
        chat->didSelectRowAtIndexPath(*chat->messageTableView(),
                                      NSIndexPath::indexPathForRow(long(chat->searchMessageIndexWithGuid(m->guid)), 0));
    // The handler picks its action from the button's tag, so a loose button with the tag that
    // leads to the delete alert is enough to drive it.
    auto deleteButton = UIButton::buttonWithType(UIButtonType::system);
    deleteButton->setTag(30002);

    chat->scrollViewEditMenuViewClick(*deleteButton);
    auto alert = std::dynamic_pointer_cast<UIAlertController>(presented());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle, "删除后消息将不会出现在你的消息记录中");
    // Cancelling also keeps the selection: the next click asks again and then deletes the same
    // three messages without their being selected anew.
    EXPECT_TRUE(alert->pressActionWithTitle("取消"));
    wait(0.5);
    EXPECT_EQ(rowTexts().size(), 6u) << "cancelled: nothing goes";

    chat->scrollViewEditMenuViewClick(*deleteButton);
    alert = std::dynamic_pointer_cast<UIAlertController>(presented());
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->pressActionWithTitle("确定"));
    wait(0.5);
    // Left are the first time row, shown as "|", and the kept message. Four rows went: three
    // messages and the time row above them.
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"|", "留着"})) << "the time row of the removed run goes too";
    for (const auto& m : {gone1, gone2, unsent})
        EXPECT_FALSE(ATMessageDBHelper::selectMessageWithGuid(m->guid)) << m->content;
    EXPECT_TRUE(ATMessageDBHelper::selectMessageWithGuid(keep->guid));
    EXPECT_EQ(chat->mCurrenMsgNum(), before - 3) << "the next database page starts three records earlier";
    EXPECT_FALSE(chat->isEditingState());

    // Nothing selected: no alert.
    chat->beginMultiSelect();
    chat->scrollViewEditMenuViewClick(*deleteButton);
    EXPECT_FALSE(std::dynamic_pointer_cast<UIAlertController>(presented()));
}

TEST_F(ConversationMenu, AnAvatarRequestRetargetsTheScreenToThatMemberOrTheOwnDevice) {
    add(0, false, kNow - 100);
    open(77);
    // A member's avatar turns the screen into a one-to-one chat (type 1) with that member; the
    // group id is replaced on the same controller.
    chat->cellGestureClickAvatorWithUser(contact(88, "李工"), false, true);
    EXPECT_EQ(chat->chatUser()->groupId, 88);
    EXPECT_EQ(chat->chatType(), 1);
    EXPECT_TRUE(chat->isShouldShowATSliderView());
    // With the first flag set the request is for the own device: the type becomes 3 and the title
    // is a fixed text, not the nickname that was passed in.
    chat->cellGestureClickAvatorWithUser(contact(90, "电脑"), true, false);
    EXPECT_EQ(chat->chatType(), 3);
    EXPECT_EQ(chat->title(), "我的电脑");
    // Only one-to-one and group chats answer it.
    chat->cellGestureClickAvatorWithUser(contact(77), false, true);
    // The screen is now of type 3, so the request for 77 is ignored and the user stays 90.
    EXPECT_EQ(chat->chatUser()->groupId, 90);
}
