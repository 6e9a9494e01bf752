// The screen as a member uses it: opening through the one entry, the draft across chats, the voice hand-off, the
// input modes' layout, multi-select, row removal, and PNGs of the conversation.
#include "ChatFixture.h"

#include "Classes/Manager/Database/ATChatListDBHelper.h"
#include "MainMudule/MessageModule/Chatting/IDConversationWiring.h"
#include "MainMudule/MessageModule/Voice/ATVoiceRecorderView.h"
#include "uikit/controllers/UIApplication.h"

using ConversationScreen = ChatFixture;

TEST_F(ConversationScreen, OneConversationPerStackIsRetargetedAndADraftStaysWithItsChat) {
    auto home = std::make_shared<UIViewController>();
    nav = UINavigationController::create(home);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    // This stored message is what chat 77 falls back to in the chat list once its draft is gone,
    // as the last check of the test shows.
    store(77, 1700000000);
    auto first = IDConversationWiring::chatViewCtlWithContactItem(contact(77), *nav, false, context);
    wait(0.5);
    chat = first;
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    TouchDriver touch(window);
    touch.tap(centerInWindow(*chat->messageInputView()->inputTextView()));
    chat->messageInputView()->inputTextView()->insertText("给王师傅的草稿");
    ASSERT_EQ(chat->inputText(), "给王师傅的草稿");

    // Chat B in the same screen: A's draft is kept, B starts empty.
    auto second = IDConversationWiring::chatViewCtlWithContactItem(contact(88), *nav, false, context);
    settle();
    EXPECT_EQ(second, first);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(chat->inputText(), "");
    auto rowA = ATChatListDBHelper::selectChatListItemWithContactId(77);
    ASSERT_TRUE(rowA);
    // While a draft is kept, remindState is 1 and the list row's content is the draft text; both
    // go back when the draft is cleared.
    EXPECT_EQ(rowA->remindState, 1u);
    EXPECT_EQ(rowA->content, "给王师傅的草稿");
    // Remembered before the chat is opened again, to prove that taking the draft back does not
    // change the time of the list row.
    const std::int64_t timeA = rowA->lastMsgTime;
    // Nothing typed in B: B gets no chat-list row, so an empty chat is not put at the top of the list.
    IDConversationWiring::chatViewCtlWithContactItem(contact(77), *nav, false, context);
    settle();
    EXPECT_FALSE(ATChatListDBHelper::selectChatListItemWithContactId(88));
    EXPECT_EQ(chat->inputText(), "给王师傅的草稿");
    EXPECT_EQ(ATChatListDBHelper::selectChatListItemWithContactId(77)->lastMsgTime, timeA);

    // Leaving the screen keeps the draft; an emptied input clears it again.
    chat->setInputText("");
    // Popping the controller is what writes the emptied input back: the list row is read only
    // after this and has lost its draft mark.
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_TRUE(chat->isViewWillDisappear());
    rowA = ATChatListDBHelper::selectChatListItemWithContactId(77);
    EXPECT_EQ(rowA->remindState, 0u);
    EXPECT_EQ(rowA->content, "消息 1700000000");
}

TEST_F(ConversationScreen, RecordingShowsAPlaceholderThatBecomesTheSentVoiceAndAnEarlierVoiceIsNeverRewritten) {
    open(77);
    auto recorder = chat->voiceRecordView();
    const std::string path = sandbox.path("Documents/voice.aac");
    recorder->preparebeginRecordBlock();
    recorder->beginRecordBlock();
    EXPECT_TRUE(UIApplication::sharedApplication().isIdleTimerDisabled());
    // The placeholder does not exist as soon as recording begins, so the test has to wait before
    // reading it. The second recording below skips this wait on purpose.
    wait(0.6);
    ASSERT_TRUE(chat->recordingVoiceMsg());
    auto placeholderGuid = chat->recordingVoiceMsg()->guid;
    EXPECT_EQ(chat->searchMessageIndexWithGuid(placeholderGuid), 1); // below its time row
    recorder->finishRecordBlock(path, 3);
    settle();
    ASSERT_EQ(queued.size(), 1u);
    // The sent voice takes over the placeholder's guid, which lets it replace that row in place;
    // the row count stays at 2, one time row and one voice.
    EXPECT_EQ(queued[0]->guid, placeholderGuid);
    EXPECT_EQ(queued[0]->msgType, 5u);
    EXPECT_EQ(chat->messageArraySnapshot().size(), 2u); // replaced, not appended
    EXPECT_FALSE(UIApplication::sharedApplication().isIdleTimerDisabled());

    // A second recording that finishes before its placeholder exists gets a message of its own.
    recorder->beginRecordBlock();
    recorder->finishRecordBlock(path, 2);
    settle();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_NE(queued[1]->guid, placeholderGuid);
    // The first voice still has its 3 seconds in the database. Had the second recording reused the
    // old guid, its 2 seconds would have overwritten them.
    EXPECT_EQ(ATMessageDBHelper::selectMessageWithGuid(placeholderGuid)->duration, 3);

    // A cancelled recording leaves no row.
    recorder->beginRecordBlock();
    wait(0.6);
    // Counted after the wait, while the placeholder is already shown, so cancelling must bring the
    // count down by exactly one.
    const auto rows = chat->messageArraySnapshot().size();
    recorder->cancelRecordBlock();
    settle();
    EXPECT_EQ(chat->messageArraySnapshot().size(), rows - 1);
}

TEST_F(ConversationScreen, MultiSelectTogglesOnlySelectableRowsAndDeletionKeepsTimeRowsTidy) {
    // The messages lie 500 seconds apart, enough for each to get its own time row: three messages
    // make six rows.
    auto text = store(77, 1700000000, false, 0, "文字");
    auto file = store(77, 1700000500, false, 0, "", 6);
    store(77, 1700001000, false, 0, "最后");
    open(77);
    chat->beginMultiSelect();
    EXPECT_FALSE(chat->editBottomMenuView()->isHidden());
    EXPECT_FALSE(chat->editForwardBtn()->isEnabled());
    auto indexOf = [&](const std::string& guid) { return long(chat->searchMessageIndexWithGuid(guid)); };
    auto& table = *chat->messageTableView();
    // The file message is refused just like the time row after it, so the selection is still empty
    // after both taps.
    chat->didSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(indexOf(file->guid), 0));
    chat->didSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 0)); // time row
    EXPECT_TRUE(chat->mSelectedMsgArray().empty());
    chat->didSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(indexOf(text->guid), 0));
    EXPECT_EQ(chat->mSelectedMsgArray().size(), 1u);
    EXPECT_TRUE(chat->editForwardBtn()->isEnabled());
    EXPECT_EQ(chat->configSelectedMessages().size(), 1u);
    // A second tap on the same row takes it out again, and with nothing selected the forward
    // button must be disabled once more.
    chat->didSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(indexOf(text->guid), 0));
    EXPECT_TRUE(chat->mSelectedMsgArray().empty());
    EXPECT_FALSE(chat->editForwardBtn()->isEnabled());
    chat->endMultiSelect();

    // | 文字 | file | 最后 : removing the file leaves one time row above 最后, removing 最后 drops its time row.
    ASSERT_EQ(rowTexts().size(), 6u);
    // Taking the file out leaves two time rows next to each other, and one of them has to go: six
    // rows become four, not five.
    chat->deleteOneMessage(file);
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"|", "文字", "|", "最后"}));
    chat->deleteOneMessage(chat->messageArraySnapshot().back());
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"|", "文字"}));
    EXPECT_FALSE(ATMessageDBHelper::selectMessageWithGuid(file->guid));
}

struct LayoutCase {
    double width;
    bool homeIndicator;
};

class ConversationLayout : public ChatFixture, public ::testing::WithParamInterface<LayoutCase> {
public:
    // gtest sets the parameter before it constructs the fixture, so GetParam can already be used
    // here to choose the screen.
    ConversationLayout() : ChatFixture(ScreenProfile::phone(GetParam().width, GetParam().homeIndicator)) {}
};

TEST_P(ConversationLayout, TheBarRestsAboveTheHomeIndicatorAndRidesOnEachPanel) {
    for (int i = 0; i < 6; ++i)
        store(77, 1700000000 + i * 150, i % 2 == 0, 0, i % 2 ? "好的，明天上午到" : "材料到了吗[微笑]");
    open(77);
    auto root = chat->view();
    const double h = root->bounds().size.height;
    const double strip = GetParam().homeIndicator ? 34 : 0;
    auto bar = chat->messageInputView();
    EXPECT_DOUBLE_EQ(bar->frame().origin.y + bar->frame().size.height, h - strip);
    EXPECT_DOUBLE_EQ(chat->homendicatorView()->frame().size.height, strip);
    EXPECT_DOUBLE_EQ(bar->frame().size.width, GetParam().width);
    const std::string suffix = std::to_string(int(GetParam().width)) + (GetParam().homeIndicator ? "-home" : "");
    saveScreenshot(window->layer(), "conversation-none-" + suffix);

    TouchDriver touch(window);
    // Each button is paired with the value textViewInputViewType must report once its panel is
    // open. 0 means no input is open and 1 is the keyboard; both are checked further down.
    struct Mode {
        std::shared_ptr<UIButton> button;
        std::uint64_t mode;
        const char* name;
    } modes[] = {{bar->faceBtn(), 2, "face"}, {bar->moreBtn(), 3, "plus"}, {bar->audioBtn(), 4, "voice"}};
    // The panels are opened one after another without closing in between, so this also covers
    // switching straight from one to the next.
    for (const auto& m : modes) {
        touch.tap(centerInWindow(*m.button));
        wait(0.4);
        EXPECT_EQ(chat->textViewInputViewType(), m.mode) << m.name;
        // The bar's bottom lies 240 points above the bottom of the view on every phone. The home
        // indicator strip is not added on top: the distance is 240 with it too, not 274.
        EXPECT_NEAR(bar->frame().origin.y + bar->frame().size.height, h - 240, 0.5) << m.name;
        saveScreenshot(window->layer(), std::string("conversation-") + m.name + "-" + suffix);
    }
    // The keyboard: the bar sits on it.
    touch.tap(centerInWindow(*bar->inputTextView()));
    wait(0.4);
    EXPECT_EQ(chat->textViewInputViewType(), 1u);
    CGRect keyboard = UIKeyboard::shared().frame();
    // The keyboard's frame is compared in window coordinates, so the bar's bounds are converted
    // first; its plain frame is relative to its superview.
    CGRect barInWindow = bar->convertRectToView(bar->bounds(), nullptr);
    EXPECT_NEAR(barInWindow.origin.y + barInWindow.size.height, keyboard.origin.y, 0.5);
    saveScreenshot(window->layer(), "conversation-keyboard-" + suffix);
    // A drag of the table closes it again.
    chat->resetInputView();
    wait(0.4);
    EXPECT_EQ(chat->textViewInputViewType(), 0u);
    EXPECT_DOUBLE_EQ(bar->frame().origin.y + bar->frame().size.height, h - strip);
}

// Both widths run with and without the home indicator. The screenshot suffix holds both values,
// such as 375-home, so no case overwrites the pictures of another.
INSTANTIATE_TEST_SUITE_P(Phones, ConversationLayout,
                         ::testing::Values(LayoutCase{375, true}, LayoutCase{375, false}, LayoutCase{320, false},
                                           LayoutCase{320, true}));

TEST_F(ConversationScreen, EveryRowTypeInTheOpenChatPng) {
    // Writes straight to the database, so all rows must be added before open(77) loads the chat.
    auto add = [&](std::uint64_t type, bool mine, const std::string& content, std::int64_t t,
                   const std::function<void(ATMessageItem&)>& more) {
        auto m = std::make_shared<ATMessageItem>();
        m->guid = IDConversationNewGuid();
        m->chatId = 77;
        m->msgTime = t;
        m->isMyMsg = mine;
        m->fromId = mine ? 1234 : 78;
        m->msgid = nextMsgid++;
        m->msgType = type;
        m->content = content;
        // Runs after the common fields are set and before the insert, so a row's extra fields are
        // stored with it and could override the common ones.
        more(*m);
        EXPECT_TRUE(ATMessageDBHelper::insertMessage(*m));
    };
    auto none = [](ATMessageItem&) {};
    const std::int64_t t0 = 1700000000 - 3000;
    add(0, false, "你好[微笑] 明天来看瓷砖吗？电话 138 0013 8000", t0, none);
    // A reply: the quoted message as JSON, the separator .^| and then the answer itself. The
    // quoted uid, time and text match the first message: t0 is 1700000000 - 3000 = 1699997000.
    add(0, true,
        R"({"type":"9","uid":"78","id":"1000","time":"1699997000","msg":"明天来看瓷砖吗？"}.^|好的，上午十点到 👍)",
        t0 + 30, none);
    add(3, false, "", t0 + 200, [](ATMessageItem& m) { m.width = 1200, m.height = 800; });
    add(8, true, "", t0 + 260, [](ATMessageItem& m) { m.width = 540, m.height = 960; });
    add(4, false, "建材城东门", t0 + 500, [](ATMessageItem& m) { m.filename = "朝阳区建材路 18 号"; });
    add(6, true, "", t0 + 700, [](ATMessageItem& m) { m.filename = "报价单.pdf", m.filesize = 245760; });
    add(5, false, "", t0 + 900, [](ATMessageItem& m) { m.duration = 12; });
    add(5, true, "", t0 + 910, [](ATMessageItem& m) {
        m.duration = 48;
        m.voiceTranslateStatus = 2;
        m.voiceTranslateText = "师傅你好，材料已经送到";
    });
    add(120, true, "你撤回了一条消息", t0 + 1200, none);
    // Kept in scope until the end of the test, so that layout and the picture use the same text
    // engine.
    ScopedTextEngine pango{TextEngine::pango()};
    // Made tall before the chat opens, so that far more rows fit into one picture than on a phone
    // screen.
    window->setFrame(CGRectMake(0, 0, 375, 1500));
    open(77);
    chat->messageTableView()->setContentOffset(CGPointMake(0, 0));
    window->layoutIfNeeded();
    // Plain messages are noted by type, other rows as 1000 plus their category, so the two cannot
    // be mixed up: a time row gives 1001. The recall notice, type 120, is expected under its
    // category and not as 120.
    std::set<std::uint64_t> kinds;
    for (const auto& m : chat->messageArraySnapshot())
        kinds.insert(m->categoryType() == 0 ? m->msgType : 1000 + m->categoryType());
    EXPECT_EQ(kinds, (std::set<std::uint64_t>{0, 3, 4, 5, 6, 8, 1001, 1002}));
    EXPECT_FALSE(saveScreenshot(window->layer(), "conversation-every-row").empty());
}
