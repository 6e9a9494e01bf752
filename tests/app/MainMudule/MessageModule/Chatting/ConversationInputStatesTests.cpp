// The input bar's full-screen input and reply row as the screen places them, the edit menu's items, what a row's
// page does to the keyboard and the panels, the broadcasts that reach the plus panel and the screen, and the
// table's drag flags.
#include "ChatFixture.h"

#include "MainMudule/MessageModule/Cells/IDMessageCellGestureManager.h"
#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiDataManager.h"
#include "MainMudule/MessageModule/Chatting/InputBar/IDReplayMessageLabel.h"
#include "MainMudule/MessageModule/Voice/ATVoiceRecorderView.h"
#include "media/audio/AVAudioSession.h"
#include "media/audio/AudioDevices.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controls/UIMenuController.h"

namespace {

struct ConversationInputStates : ChatFixture {
    // The fixture's own constructor has already run, and its destructor runs after the one below,
    // so the shared application is set and removed while the window exists.
    ConversationInputStates() {
        UIApplication::setShared(std::make_shared<UIApplication>());
        UIApplication::sharedApplication().becomeActive();
    }
    ~ConversationInputStates() override {
        UIMenuController::sharedMenuController().hideMenu();
        // The menu is shared by the process, and items left in it would show up in the next test's
        // titles.
        UIMenuController::sharedMenuController().menuItems.clear();
        UIApplication::setShared(nullptr);
    }
    // Valid after a conversation has been made; before that chat is null.
    IDMessageInputView& bar() const { return *chat->messageInputView(); }
    CGRect barInWindow() const { return bar().convertRectToView(bar().bounds(), nullptr); }
    void touchTextView() {
        TouchDriver(window).tap(centerInWindow(*bar().inputTextView()));
        wait(0.4);
    }
    // Lines are joined with the line-feed operation, since a "\n" inserted into the text box
    // counts as Return and sends. Three lines take two feeds, with none after the last.
    void typeLines(int lines) {
        for (int i = 0; i < lines; ++i) {
            if (i > 0)
                bar().operationLineFeed();
            bar().inputTextView()->insertText("第" + std::to_string(i + 1) + "行");
        }
        settle();
    }
};

} // namespace

TEST_F(ConversationInputStates, FullScreenInputTakesTheNavigationBarsRoomAndGivesEverythingBack) {
    for (int i = 0; i < 12; ++i)
        store(77, 1699990000 + i * 10, i % 2 == 0);
    open(77);
    // Set to something other than the default, so that both the change on entering full screen and
    // the return to the old style can be seen.
    UIApplication::sharedApplication().setStatusBarStyle(UIStatusBarStyle::darkContent);
    touchTextView();
    // Four lines are enough to bring out the full-screen button, which the next check requires.
    typeLines(4);
    auto full = bar().fullScreenBtn();
    ASSERT_TRUE(full && !full->isHidden());
    // Both values are taken with the keyboard up and before the tap. The bar's lower edge has to
    // stay there in full screen, and the whole frame and the table offset have to come back
    // afterwards.
    const CGRect before = barInWindow();
    const CGPoint lastRowOffset = chat->messageTableView()->contentOffset();

    TouchDriver(window).tap(centerInWindow(*full));
    wait(0.4);
    EXPECT_TRUE(bar().fullScreenInput());
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_FALSE(nav->interactivePopGestureRecognizer()->isEnabled());
    // The bar reaches from below the status strip (44 pt on this phone) down to where it sat on the keyboard.
    const CGRect on = barInWindow();
    EXPECT_NEAR(on.origin.y, 44, 0.5);
    EXPECT_NEAR(CGRectGetMaxY(on), CGRectGetMaxY(before), 0.5);
    auto strip = chat->fullScreenStatusView();
    EXPECT_FALSE(strip->isHidden());
    EXPECT_EQ(strip->convertRectToView(strip->bounds(), nullptr), CGRectMake(0, 0, 375, 44));
    EXPECT_EQ(UIApplication::sharedApplication().statusBarStyle(), UIStatusBarStyle::defaultStyle);
    EXPECT_TRUE(bar().inputTextView()->isFirstResponder());

    // The same button leaves it: the screen is back as it was, the last row in view again.
    TouchDriver(window).tap(centerInWindow(*full));
    wait(0.4);
    EXPECT_FALSE(bar().fullScreenInput());
    EXPECT_FALSE(nav->isNavigationBarHidden());
    EXPECT_TRUE(nav->interactivePopGestureRecognizer()->isEnabled());
    EXPECT_EQ(barInWindow(), before);
    EXPECT_TRUE(strip->isHidden());
    EXPECT_EQ(UIApplication::sharedApplication().statusBarStyle(), UIStatusBarStyle::darkContent);
    EXPECT_NEAR(chat->messageTableView()->contentOffset().y, lastRowOffset.y, 0.5);

    // Return sends and leaves full-screen input first.
    bar().operationFullScreenItem();
    ASSERT_TRUE(nav->isNavigationBarHidden());
    // Return goes in as text through the box, the same way the keyboard delivers it. The message
    // must go out, and the navigation bar must come back with it.
    bar().inputTextView()->insertText("\n");
    settle();
    ASSERT_FALSE(queued.empty());
    EXPECT_FALSE(bar().fullScreenInput());
    EXPECT_FALSE(nav->isNavigationBarHidden());
    // The bar is down to its one-line height of 53 points, so the four typed lines no longer
    // stretch it.
    EXPECT_NEAR(barInWindow().size.height, 53, 0.5);
}

TEST_F(ConversationInputStates, TheEditMenuCarriesLineFeedAndFullScreenToTheBarAgainAtEveryStartOfEditing) {
    open(77);
    auto& menu = UIMenuController::sharedMenuController();
    auto titles = [&menu] {
        std::vector<std::string> out;
        for (const auto& item : menu.menuItems)
            out.push_back(item.title);
        return out;
    };
    // The items are there as soon as the chat is open, before the text box has been touched.
    EXPECT_EQ(titles(), (std::vector<std::string>{"换行", "全屏输入"}));
    // The text box clears the menu's items as it begins editing; the screen puts its own back.
    menu.menuItems.clear();
    touchTextView();
    ASSERT_EQ(titles(), (std::vector<std::string>{"换行", "全屏输入"}));
    bar().inputTextView()->insertText("前");
    menu.showMenuFromView(bar().inputTextView(), bar().inputTextView()->bounds());
    ASSERT_TRUE(menu.pressItemWithTitle("换行"));
    // The line feed stays in the text. Had the menu item gone the way of Return, the text would
    // have been sent instead.
    EXPECT_EQ(chat->inputText(), "前\n");
    menu.showMenuFromView(bar().inputTextView(), bar().inputTextView()->bounds());
    ASSERT_TRUE(menu.pressItemWithTitle("全屏输入"));
    wait(0.4);
    EXPECT_TRUE(bar().fullScreenInput());
    EXPECT_TRUE(nav->isNavigationBarHidden());
}

TEST_F(ConversationInputStates, TheReplyRowShowsTheQuotedMessageAndItsHeightComesAndGoesOnce) {
    auto quoted = store(77, 1699990000, false, 0, "瓷砖明天到吗");
    open(77);
    // Measured before the reply row exists, as the base for the height checks that follow.
    const double resting = barInWindow().size.height;
    // The row is looked up by guid because time rows take up indexes too: the single message here
    // sits at row 1, below its time row.
    IDConversationTestAccess::setSelectedIndexPath(
        *chat, NSIndexPath::indexPathForRow(long(chat->searchMessageIndexWithGuid(quoted->guid)), 0));
    chat->operationApplyMessage();
    settle();
    ASSERT_TRUE(chat->isReplyMessageState());
    EXPECT_TRUE(bar().inputTextView()->isFirstResponder());
    auto label = bar().replyMessageLabel();
    ASSERT_TRUE(label->message());
    EXPECT_EQ(label->message()->guid, quoted->guid);
    EXPECT_EQ(label->text(), "瓷砖明天到吗");
    EXPECT_NEAR(label->frame().size.height, 28, 0.5);
    // The bar grows by 34 points: 28 for the row itself and 6 more around it.
    EXPECT_NEAR(barInWindow().size.height, resting + 34, 0.5);
    // The text box sits below the row.
    EXPECT_GE(bar().inputTextView()->frame().origin.y, CGRectGetMaxY(label->frame()));
    // Asked again, the row stays one row high.
    chat->operationApplyMessage();
    settle();
    // Adding the height a second time would give the resting height plus 68.
    EXPECT_NEAR(barInWindow().size.height, resting + 34, 0.5);

    // Delete on an empty text closes it.
    bar().inputTextView()->deleteBackward();
    settle();
    EXPECT_FALSE(chat->isReplyMessageState());
    EXPECT_NEAR(barInWindow().size.height, resting, 0.5);
    EXPECT_NEAR(label->frame().size.height, 0, 0.5);

    // Sending in reply state quotes the message and closes the row.
    chat->operationApplyMessage();
    chat->sendNormalMessage("到");
    settle();
    ASSERT_EQ(queued.size(), 1u);
    // A quote travels inside the content as a type 9 piece, so looking for that type tells a reply
    // from a plain text.
    EXPECT_NE(queued[0]->content.find("\"type\":\"9\""), std::string::npos) << queued[0]->content;
    EXPECT_FALSE(chat->isReplyMessageState());
    EXPECT_NEAR(barInWindow().size.height, resting, 0.5);
    // A text sent without the row quotes nothing.
    chat->sendNormalMessage("好");
    settle();
    ASSERT_EQ(queued.size(), 2u);
    // The reply state must end with the message that used it; otherwise this second text would
    // carry the quote as well.
    EXPECT_EQ(queued[1]->content.find("\"type\":\"9\""), std::string::npos) << queued[1]->content;
}

TEST_F(ConversationInputStates, ARowsPageClosesTheKeyboardButLeavesAnOpenPanel) {
    open(77);
    // The gesture manager is shared and holds its delegate weakly. The lock succeeds because the
    // opened conversation has put a router there, and the test calls it the way a cell would.
    auto router = IDMessageCellGestureManager::sharedManager()->delegate.lock();
    ASSERT_TRUE(router);
    chat->didSendFaceAction(true);
    wait(0.4);
    // The input type is 2 while the face panel is open and 0 once neither panel nor keyboard is
    // up. The first reset must leave the 2 alone; the second, with the keyboard up, must end at 0.
    ASSERT_EQ(chat->textViewInputViewType(), 2u);
    router->cellGestureResetInputStatus();
    wait(0.4);
    EXPECT_EQ(chat->textViewInputViewType(), 2u);
    touchTextView();
    ASSERT_TRUE(bar().inputTextView()->isFirstResponder());
    router->cellGestureResetInputStatus();
    wait(0.4);
    EXPECT_FALSE(bar().inputTextView()->isFirstResponder());
    EXPECT_EQ(chat->textViewInputViewType(), 0u);
}

TEST_F(ConversationInputStates, TheConfigurationBroadcastGivesThePlusPanelItsItemsAgain) {
    open(77);
    chat->didSelectedMultipleMediaAction(true);
    wait(0.4);
    auto panel = chat->moreMenuView();
    ASSERT_TRUE(panel);
    const auto items = panel->dataSource().size();
    ASSERT_GT(items, 0u);
    // Emptied first, so that the count after the broadcast can come from nothing but a refill.
    // Posting runs the observers before it returns, so no wait is needed.
    panel->setDataSource({});
    NSNotificationCenter::defaultCenter().postNotificationName("ATCommonOfConfigUpdateNoti");
    EXPECT_EQ(panel->dataSource().size(), items);
    // A re-targeted screen listens again; a screen that was left listens no more.
    chat->configCurrentChatViewController(contact(78), 1);
    settle();
    // The same check after the screen has moved to chat 78: the panel must still be refilled, so
    // changing the chat may not cost the screen its observer.
    panel->setDataSource({});
    NSNotificationCenter::defaultCenter().postNotificationName("ATCommonOfConfigUpdateNoti");
    EXPECT_EQ(panel->dataSource().size(), items);
}

TEST_F(ConversationInputStates, OnlyADragLetsTheFirstPageLoadOlderRows) {
    for (int i = 0; i < 40; ++i)
        store(77, 1699990000 + i * 10, i % 2 == 0);
    open(77);
    auto& table = *chat->messageTableView();
    EXPECT_FALSE(chat->isUserDidDragged());
    // A drag toward older rows from further down, then a new first page of another chat.
    TouchDriver touch(window);
    const CGPoint centre = centerInWindow(table);
    // The finger moves down 100 points in 0.3 s, which scrolls toward older rows. The wait after
    // it leaves time for the table to coast to a stop before the flags are read.
    touch.pan(CGPointMake(centre.x, centre.y - 100), CGPointMake(centre.x, centre.y), 0.3, 6);
    wait(3);
    EXPECT_TRUE(chat->isUserDidDragged());
    EXPECT_TRUE(chat->shouldAllowScroll()) << "the drag is over";
    for (int i = 0; i < 40; ++i)
        store(78, 1699990000 + i * 10, i % 2 == 0);
    // The drag made in chat 77 must not count for chat 78. If it did, the offset set by code below
    // would load an older page at once.
    chat->configCurrentChatViewController(contact(78), 1);
    settle();
    const auto rows = chat->messageArraySnapshot().size();
    // Scrolled near the top by the screen rather than the member: no older page yet.
    table.setContentOffset(CGPointMake(0, 100));
    settle();
    EXPECT_FALSE(chat->isLoading());
    EXPECT_EQ(chat->messageArraySnapshot().size(), rows);
    // The member's own drag there loads it.
    touch.pan(CGPointMake(centre.x, centre.y - 60), CGPointMake(centre.x, centre.y), 0.3, 6);
    wait(3);
    // An older page can bring time rows along with its messages, so the check asks for growth and
    // not for an exact count.
    EXPECT_GT(chat->messageArraySnapshot().size(), rows);
}

TEST_F(ConversationInputStates, AForcedSignOutTheOperationBroadcastOrANotificationAlertEndsARecordingUnsent) {
    AudioDevices::useFileBackend();
    AVAudioSession::sharedInstance().reset();
    // With the permission already granted, a tap starts recording without a question to the member
    // first.
    AVAudioSession::sharedInstance().setRecordPermission(AVAudioSessionRecordPermission::granted);
    PcmAudio tone;
    tone.sampleRate = 16000;
    // 16000 samples a second for 20 seconds, far more than the 1.5 s each round records before it
    // is ended.
    tone.samples.assign(16000 * 20, 8000);
    FileMicrophone::shared().setInput(tone);
    open(77);
    chat->didSendVoiceAction(true);
    wait(0.4);
    auto recorder = chat->voiceRecordView();
    // The three ways run one after another on the same open screen, so each must also leave the
    // recorder ready for the next tap.
    const std::vector<std::pair<const char*, std::function<void()>>> ways{
        {"broadcast", [] { NSNotificationCenter::defaultCenter().postNotificationName("kIDOperatiPinxianMessage"); }},
        {"forced sign-out", [this] { chat->forcedExistCurrentUser(); }},
        {"notification alert", [this] { chat->didClickNotificationAlert(); }}};
    for (const auto& [name, end] : ways) {
        SCOPED_TRACE(name);
        // Tap to record.
        TouchDriver(window).tap(centerInWindow(*recorder->recordView()));
        wait(1.5);
        // The recorder is in state 2 while it records and back in 0 when idle. Asserting it here
        // makes sure there is a recording for the next call to end.
        ASSERT_EQ(recorder->voiceRecordState(), 2);
        ASSERT_TRUE(chat->recordingVoiceMsg());
        end();
        wait(0.5);
        EXPECT_EQ(recorder->voiceRecordState(), 0);
        EXPECT_FALSE(chat->recordingVoiceMsg());
        EXPECT_TRUE(chat->messageArraySnapshot().empty()) << "the placeholder row went";
        EXPECT_TRUE(queued.empty());
        wait(1.2);
    }
    AVAudioSession::sharedInstance().reset();
    FileMicrophone::shared().reset();
}

TEST_F(ConversationInputStates, TheWorkPlatformBroadcastClosesThePresentedConversation) {
    auto root = std::make_shared<UIViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    // open() is not used because it makes the conversation the window's root. Here it has to be
    // presented over another controller, or there would be nothing to dismiss it to.
    chat = IDMT_BaseChatController::create(context);
    chat->configCurrentChatViewController(contact(77), 1);
    nav = UINavigationController::create(chat);
    root->presentViewController(nav, false);
    settle();
    ASSERT_EQ(root->presentedViewController(), nav);
    NSNotificationCenter::defaultCenter().postNotificationName("backWorkPlatform");
    // The presented controller goes away over time, so the clock runs for a second before the root
    // is checked.
    wait(1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}
