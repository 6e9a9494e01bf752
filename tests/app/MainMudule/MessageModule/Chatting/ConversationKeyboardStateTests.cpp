// The input bar's keyboard state across the member's actions, pushed pages and the app leaving and coming back;
// the first scroll to the last row; the side list's delayed refresh and a changed contact's nickname in the title.
#include "ChatFixture.h"

#include "Classes/Manager/Database/ATChatListDBHelper.h"
#include "MainMudule/MessageModule/Cells/IDBaseMessageCell.h"
#include "packages/keyboardtracker/KeyboardTracker.h"
#include "uikit/controllers/UIApplication.h"

#include <thread>

namespace {

// Each test gets its own UIApplication, already active, because the tests drive the shared
// instance through background and foreground. The destructor clears it, so no application state
// carries over into the next test.
struct ConversationKeyboardState : ChatFixture {
    ConversationKeyboardState() {
        UIApplication::setShared(std::make_shared<UIApplication>());
        UIApplication::sharedApplication().becomeActive();
    }
    ~ConversationKeyboardState() override { UIApplication::setShared(nullptr); }

    // The bar's distance above the bottom allowance, from its frame.
    double barOffset() const {
        // y grows downward, so the bar's lower edge is origin.y plus height. A resting bar gives 0
        // and a raised one a positive value: with the resting bottom at 780 and the lower edge at
        // 500 the result is 280.
        auto bar = chat->messageInputView();
        return chat->inputBarRestingBottom() - (bar->frame().origin.y + bar->frame().size.height);
    }
    // Goes through a tap, as the member would, then waits 0.4 s so that callers read the mode,
    // focus and frame after the bar has moved.
    void touchTextView() {
        TouchDriver(window).tap(centerInWindow(*chat->messageInputView()->inputTextView()));
        wait(0.4);
    }
    bool textViewFocused() const { return chat->messageInputView()->inputTextView()->isFirstResponder(); }
    // A keyboard of this height coming up over the whole view, as the tracker reports it.
    void reportKeyboard(double height) {
        // Calls the chat's handler directly, with a frame in the chat view's own coordinates that
        // sits flush with its bottom. In a view 800 high, a height of 300 gives y = 500.
        const double h = chat->view()->bounds().size.height;
        chat->keyboardFrameChanged(CGRectMake(0, h - height, chat->view()->bounds().size.width, height), true, false);
    }
    // The content offset at which the last row sits at the lower edge: content 2000, table 600 and
    // inset 50 give 1450. For content shorter than the table it can be negative, so it is a valid
    // target just for lists that overflow.
    double bottomOffset() const {
        auto& t = *chat->messageTableView();
        return t.contentSize().height - t.bounds().size.height + t.contentInset().bottom;
    }
    // Rows lie 10 s apart and alternate sides, starting with the member's own.
    void fill(std::int64_t chatId, int count) {
        for (int i = 0; i < count; ++i)
            store(chatId, 1699990000 + i * 10, i % 2 == 0);
    }
};

} // namespace

TEST_F(ConversationKeyboardState, KeyboardReportsMoveTheBarOnlyOnceTheMemberActed) {
    auto text = store(77, 1699990000, false, 0, "看看这个");
    open(77);
    EXPECT_FALSE(chat->isUserOperateWithKeyboard());
    // The flag checked above is still false, so this report must change neither the mode nor the
    // bar.
    reportKeyboard(300);
    EXPECT_EQ(chat->textViewInputViewType(), 0u);
    EXPECT_NEAR(barOffset(), 0, 0.5) << "a keyboard the member did not open leaves the bar where it is";

    // A long press on a bubble counts as acting: the next report carries the bar.
    const auto path = NSIndexPath::indexPathForRow(long(chat->searchMessageIndexWithGuid(text->guid)), 0);
    auto cell = std::dynamic_pointer_cast<IDBaseMessageCell>(chat->messageTableView()->cellForRowAtIndexPath(path));
    ASSERT_TRUE(cell);
    // The row is looked up by guid because time rows share the table with messages, so a message's
    // row number is not its position among the messages.
    TouchDriver(window).longPress(centerInWindow(*cell->messageBackgroudView()));
    wait(0.3);
    EXPECT_TRUE(chat->isUserOperateWithKeyboard());
    reportKeyboard(300);
    EXPECT_EQ(chat->textViewInputViewType(), 1u);
    // The keyboard is measured from the view's bottom, barOffset() from the resting bottom, so the
    // gap between the two comes off the height. A view of 800 with a resting bottom of 766 expects
    // 300 - 34 = 266.
    EXPECT_NEAR(barOffset(), 300 - (chat->view()->bounds().size.height - chat->inputBarRestingBottom()), 0.5);
}

TEST_F(ConversationKeyboardState, ThePanelsAndTheKeyboardKeepTheirModeUnderAPushedPage) {
    fill(77, 4);
    open(77);
    TouchDriver touch(window);
    auto bar = chat->messageInputView();
    struct Case {
        const char* name;
        // A function rather than a pointer, so the control is fetched from the bar when its case
        // runs.
        std::function<std::shared_ptr<UIView>()> control;
        std::uint64_t mode;
    } cases[] = {
        {"keyboard", [&] { return std::static_pointer_cast<UIView>(bar->inputTextView()); }, 1},
        {"face", [&] { return std::static_pointer_cast<UIView>(bar->faceBtn()); }, 2},
        {"plus", [&] { return std::static_pointer_cast<UIView>(bar->moreBtn()); }, 3},
        {"voice", [&] { return std::static_pointer_cast<UIView>(bar->audioBtn()); }, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a closed bar; otherwise the tap would act on the panel or keyboard
        // the previous case left open.
        chat->resetInputView();
        wait(0.4);
        touch.tap(centerInWindow(*c.control()));
        wait(0.4);
        ASSERT_EQ(chat->textViewInputViewType(), c.mode);
        // Kept as measured, since the keyboard and the panels need not be equally high; the return
        // is compared with this case's own value.
        const double open = barOffset();
        EXPECT_GT(open, 0);

        nav->pushViewController(std::make_shared<UIViewController>(), false);
        settle();
        EXPECT_FALSE(textViewFocused()) << "the text view left the window";
        EXPECT_FALSE(UIKeyboard::shared().isVisible());
        EXPECT_FALSE(KeyboardTracker::hasKeyboardControl(*chat->view()));
        // Focus, keyboard and tracker all go with the page, but the mode has to survive, as it
        // tells what to bring back on return.
        EXPECT_EQ(chat->textViewInputViewType(), c.mode);

        nav->popViewControllerAnimated(false);
        wait(0.4);
        EXPECT_EQ(chat->textViewInputViewType(), c.mode);
        // Focus and keyboard return in mode 1 alone. The panel modes must come back without the
        // text view taking focus, which would replace the panel with the keyboard.
        EXPECT_EQ(textViewFocused(), c.mode == 1);
        EXPECT_EQ(UIKeyboard::shared().isVisible(), c.mode == 1);
        EXPECT_NEAR(barOffset(), open, 0.5) << "the bar is back on the keyboard or the panel";
        EXPECT_TRUE(KeyboardTracker::hasKeyboardControl(*chat->view()));
        if (c.mode == 3) {
            EXPECT_FALSE(saveScreenshot(window->layer(), "conversation-plus-panel-after-pushed-page").empty());
        }
    }
}

TEST_F(ConversationKeyboardState, LeavingTheAppDetachesTheTrackerAndComingBackReopensTheKeyboard) {
    fill(77, 4);
    open(77);
    touchTextView();
    ASSERT_EQ(chat->textViewInputViewType(), 1u);
    // Read after the keyboard has opened, so it can serve below as the exact bottom constraint
    // expected on return.
    const double keyboard = IDMT_InputBarController::storedKeyboardHeight();
    EXPECT_GT(keyboard, 0);

    auto& app = UIApplication::sharedApplication();
    // Leaving must both set the flag and detach the tracker; the return below is checked for
    // undoing each of them.
    app.enterBackground();
    settle();
    EXPECT_TRUE(chat->isDidEnterBackgroundOrDisappear());
    EXPECT_FALSE(chat->isObserving());
    EXPECT_FALSE(KeyboardTracker::hasKeyboardControl(*chat->view()));

    app.enterForeground();
    settle();
    EXPECT_FALSE(chat->isDidEnterBackgroundOrDisappear());
    EXPECT_TRUE(chat->isObserving());
    EXPECT_TRUE(textViewFocused());
    EXPECT_EQ(chat->textViewInputViewType(), 1u);
    EXPECT_DOUBLE_EQ(chat->inputViewBottomLayoutConstraint(), keyboard);
    // Until the member acts again, a keyboard report leaves the bar on the largest keyboard.
    EXPECT_FALSE(chat->isUserOperateWithKeyboard());
    // The text view has focus and the mode is 1, yet the acted flag is false, so this height of
    // 100 must not replace the stored one.
    reportKeyboard(100);
    EXPECT_DOUBLE_EQ(chat->inputViewBottomLayoutConstraint(), keyboard);
    // Becoming active again without having left changes nothing.
    app.resignActive();
    app.becomeActive();
    settle();
    EXPECT_TRUE(chat->isObserving());
    EXPECT_EQ(chat->textViewInputViewType(), 1u);
}

TEST_F(ConversationKeyboardState, TheFirstScrollEndsOnTheLastRowAndNeverPastIt) {
    fill(77, 30);
    open(77);
    auto& table = *chat->messageTableView();
    // Without overflow there would be nothing to scroll, and the offset checks below would say
    // nothing about the first scroll.
    ASSERT_GT(table.contentSize().height, table.bounds().size.height);
    EXPECT_NEAR(table.contentOffset().y, bottomOffset(), 0.5) << "the first appearance shows the last row";
    // Back to the top first, so that the explicit call has a distance to cover and cannot pass on
    // the position left by opening.
    table.setContentOffset(CGPointMake(0, 0));
    chat->firstScrollToBottomAnimated(false);
    EXPECT_NEAR(table.contentOffset().y, bottomOffset(), 0.5);

    // A chat shorter than the table does not move.
    fill(78, 1);
    // The same controller is switched to the other chat, so the scroll is checked on a reused
    // table as well.
    chat->configCurrentChatViewController(contact(78), 1);
    settle();
    chat->messageTableView()->setContentOffset(CGPointMake(0, 0));
    chat->firstScrollToBottomAnimated(false);
    // Here the plain formula would go negative, for instance 100 - 600 = -500, so the scroll has
    // to stop at 0.
    EXPECT_NEAR(chat->messageTableView()->contentOffset().y, 0, 0.5);
}

TEST_F(ConversationKeyboardState, AnotherChatsMessageRefreshesTheSideListOnceAMomentLater) {
    for (std::int64_t id : {88, 99}) {
        ATChatListItem row;
        row.groupId = id;
        row.contactId = id + 1;
        row.nickname = "联系人" + std::to_string(id);
        ASSERT_TRUE(ATChatListDBHelper::insertOrUpdateChatListItem(row));
    }
    open(77);
    EXPECT_TRUE(chat->chatlistArray().empty());

    // With the side list off the refresh runs and reads nothing, and a later one can still be asked for.
    NSNotificationCenter::defaultCenter().postNotificationName(ATMessageCenterDidReceivedMessageNoti, store(88, 1));
    // The flag goes up during the post itself and marks a refresh as pending. It must drop again
    // even when the side list is off, or later requests would find one still pending.
    EXPECT_TRUE(chat->isDelayInitChatlistData());
    wait(0.35);
    EXPECT_FALSE(chat->isDelayInitChatlistData());
    EXPECT_TRUE(chat->chatlistArray().empty());

    chat->setAllowsChatlistDisplay(true);
    chat->mSlidingBtn()->setSelected(true);
    // Asked from another thread, twice: one refresh, on the main thread, 0.3 s later.
    std::thread worker([c = chat] {
        c->delayInitChatlistData();
        c->delayInitChatlistData();
    });
    // Joining first ensures that both requests have been made before settle() lets the main thread
    // handle them.
    worker.join();
    settle();
    EXPECT_TRUE(chat->isDelayInitChatlistData());
    // The two waits straddle the delay: nothing at 0.2 s, loaded by 0.35 s. The two entries are
    // the rows inserted at the start.
    wait(0.2);
    EXPECT_TRUE(chat->chatlistArray().empty()) << "not before 0.3 s";
    wait(0.15);
    EXPECT_FALSE(chat->isDelayInitChatlistData());
    EXPECT_EQ(chat->chatlistArray().size(), 2u);
}

TEST_F(ConversationKeyboardState, AChangedNicknameOfThePartnerReachesTheTitle) {
    open(77);
    ASSERT_EQ(chat->titleLabel()->text(), "王师傅");
    auto& center = NSNotificationCenter::defaultCenter();
    // Another chat's contact and an object of another kind change nothing.
    center.postNotificationName(ATContactOfUserInfoDidChangedNoti, contact(88, "别人"));
    center.postNotificationName(ATContactOfUserInfoDidChangedNoti, std::make_shared<ATMessageItem>());
    center.postNotificationName(ATContactOfUserInfoDidChangedNoti);
    // Longer than the 0.4 s title delay, so a rebuild wrongly scheduled by one of the three posts
    // would have shown by now.
    wait(0.5);
    EXPECT_EQ(chat->chatUser()->nickname(), "王师傅");
    EXPECT_EQ(chat->titleLabel()->text(), "王师傅");

    center.postNotificationName(ATContactOfUserInfoDidChangedNoti, contact(77, "李师傅"));
    // The nickname changes during the post, while the title follows later. The checks at 0.2 s and
    // 0.5 s lie on either side of the 0.4 s delay.
    EXPECT_EQ(chat->chatUser()->nickname(), "李师傅");
    wait(0.2);
    EXPECT_EQ(chat->titleLabel()->text(), "王师傅") << "the title is rebuilt 0.4 s after the change";
    wait(0.3);
    EXPECT_EQ(chat->titleLabel()->text(), "李师傅");
}
