// The text review page: readable text (never the raw pieces), the font steps through the slider, the height limit,
// menu and tap rules, and "转发" opening forwarding with a copy that carries the selection.
#include "Classes/Manager/Database/ATContactListDBHelper.h"
#include "Classes/Manager/Message/ATChatCache.h"
#include "Classes/Model/ATContactItem.h"
#include "MainMudule/MessageModule/Cells/IDMessageCellContent.h"
#include "MainMudule/MessageModule/ChatList/ATChatContentReviewController.h"
#include "MainMudule/MessageModule/ChatList/ATChatListScreens.h"
#include "MainMudule/MessageModule/ChatList/ATReadableText.h"
#include "MainMudule/MessageModule/ChatList/IDNameUtility.h"
#include "Shared/ATNavigationController.h"
#include "SignedInStore.h"
#include "foundation/RunLoop.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/TestClock.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/controls/UIMenuController.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

// A piece is a JSON object closed by ".^|". Type 2 reads as its msg in brackets, type 10 as @ and
// the name, while a type 9 quote and the unknown type 77 vanish. Text that does not parse, such as
// {broken}.^|, stays as it was typed.
TEST(ReadableText, PiecesReadAsAPersonReadsThem) {
    struct Case {
        const char* content;
        const char* text;
    };
    for (auto c : {Case{"你好", "你好"}, Case{"", ""}, Case{"看{\"type\":\"2\",\"msg\":\"微笑\"}.^|好", "看[微笑]好"},
                   Case{"{\"type\":\"10\",\"uid\":\"7\",\"name\":\"张三\"}.^|来", "@张三来"},
                   Case{"{\"type\":\"9\",\"uid\":\"7\",\"id\":\"1\",\"time\":\"2\",\"msg\":\"旧\"}.^|新", "新"},
                   Case{"{\"type\":\"77\"}.^|x", "x"}, Case{"{broken}.^|x", "{broken}.^|x"}, Case{"a {b} c", "a {b} c"},
                   // The escaped plain piece the conversation writes for text that looks like a piece.
                   Case{"{\"type\":\"0\",\"msg\":\"a\\u007d.^|b\"}.^|", "a}.^|b"},
                   Case{"{\"type\":\"9\",\"uid\":\"7\",\"msg\":\"[微笑]\\u007d.^|\"}.^|再说", "再说"}})
        EXPECT_EQ(ATReadableText::fromPieces(c.content), c.text) << c.content;
}

// Quoted senders are named as the app names them from the start: the member by the stored account's nickname,
// anyone else by the stored contact, in the rows and in the chat cache alike.
TEST(QuotedNames, TheMemberByTheAccountAndOthersByTheirStoredContact) {
    SignedInStore store;
    ATCurrentAccountSource::currentAccount()->nickName = "老王";
    ATContactItem contact;
    contact.groupId = 77;
    contact.contactId = 77;
    contact.setNickname("王师傅");
    ASSERT_TRUE(ATContactListDBHelper::insertOrReplaceContact(contact));
    // quoteText is handed its name function below, but the cache call takes none, so the source
    // has to be installed before the cache is asked.
    IDNameUtility::installAsQuoteNameSource();
    auto quoteOf = [](std::int64_t uid) {
        return R"({"type":"9","uid":")" + std::to_string(uid) +
               R"(","id":"5","time":"1700000000","msg":"原文"}.^|回复)";
    };
    auto nameIn = [](const std::string& quote) { return quote.substr(0, quote.find(' ')); };
    EXPECT_EQ(nameIn(IDMessageCellContent::quoteText(quoteOf(1234), 0, IDNameUtility::quotedSenderName)), "\u201C老王");
    EXPECT_EQ(nameIn(IDMessageCellContent::quoteText(quoteOf(77), 0, IDNameUtility::quotedSenderName)), "\u201C王师傅");
    EXPECT_EQ(nameIn(ATChatCache::shared().applyContentStringWithContent(quoteOf(77), 0).value_or("")), "\u201C王师傅");
    // The cache is shared by the whole process, so the provider is taken out before the store that
    // holds these names goes away.
    ATChatCache::shared().setDisplayNameProvider(nullptr);
}

namespace {

struct Review : ::testing::Test {
    // Members are built from top to bottom and destroyed in reverse, so the text scope and the
    // clock are in place before the window exists and outlast it.
    FixedTextScope text;
    TestClock clock;
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<ATNavigationController> nav;
    std::shared_ptr<ATChatContentReviewController> page;
    std::shared_ptr<ATMessageItem> message = std::make_shared<ATMessageItem>();

    // Pushes the page above a plain root controller, so leaving the page has somewhere to go back
    // to, and lays out at once so that frames and touch points are usable.
    void open(const std::string& content) {
        // The tests here reuse one guid, so the shared cache is emptied to keep an earlier test's
        // text out of this one.
        ATChatCache::shared().removeAll();
        message->guid = "g-review";
        message->msgType = ATMessageItem::kTypeText;
        message->content = content;
        auto root = std::make_shared<UIViewController>();
        nav = ATNavigationController::create(root);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        page = ATChatContentReviewController::initWithChatMessage(message);
        nav->pushViewController(page, false);
        window->layoutIfNeeded();
    }
    // The menu controller is shared between tests; a menu left open here would still be visible
    // when the next one starts.
    void TearDown() override {
        UIMenuController::sharedMenuController().hideMenu();
        window->endEditing(true);
    }
};

} // namespace

TEST_F(Review, FontStepsAndReadableText) {
    open("看{\"type\":\"2\",\"msg\":\"微笑\"}.^|好");
    EXPECT_EQ(page->textView()->text(), "看[微笑]好");
    EXPECT_EQ(page->slider()->index(), 1u);
    EXPECT_DOUBLE_EQ(page->textView()->attributedText().attributesAtIndex(0).font->pointSize(), 23);
    struct Case {
        std::size_t stop;
        double size;
    };
    // Stop 1 comes last because the page already starts there: tested first, it would pass even if
    // the tap did nothing. In this order each tap has to move the slider.
    for (auto c : {Case{0, 18}, Case{2, 28}, Case{3, 49}, Case{1, 23}}) {
        auto slider = page->slider();
        // The stop's centre is in the slider's own coordinates, while the touch driver works in
        // the window's.
        TouchDriver(window).tap(slider->convertPointToView(slider->stopCentre(c.stop), window.get()));
        EXPECT_EQ(slider->index(), c.stop);
        EXPECT_DOUBLE_EQ(page->textView()->attributedText().attributesAtIndex(0).font->pointSize(), c.size);
    }
}

TEST_F(Review, ALongTextStaysWithinTheAvailableHeight) {
    open(std::string(3000, 'x'));
    auto slider = page->slider();
    TouchDriver(window).tap(slider->convertPointToView(slider->stopCentre(3), window.get()));
    // Half a point is allowed for rounding. The next check makes sure the limit really bites: at
    // the largest font, 3000 letters need more height than the frame has, so the content is taller
    // than the view.
    EXPECT_LE(page->textView()->frame().size.height, page->availableHeight() + 0.5);
    EXPECT_GT(page->textView()->contentSize().height, page->textView()->frame().size.height);
}

TEST_F(Review, TheTextNeverChangesAndATapHidesTheMenuFirst) {
    open("hello world");
    auto view = page->textView();
    // The answer is optional, and value_or(true) makes a missing answer fail the check. The
    // refused edit still has an effect: its range 0 to 5 becomes the selection, and the menu is up
    // afterwards.
    EXPECT_FALSE(page->shouldChangeTextInRange(*view, NSRange{0, 5}, "x").value_or(true));
    EXPECT_TRUE(UIMenuController::sharedMenuController().isMenuVisible());
    EXPECT_EQ(view->selectedRange().length, 5u);
    EXPECT_TRUE(ATMessageDisplayView::canPerformAction("copy:"));
    EXPECT_FALSE(ATMessageDisplayView::canPerformAction("paste:"));
    // With the menu open, a tap closes it and clears the selection but stays on the page. The
    // second tap, with no menu left, leaves the page.
    page->tapHandle();
    EXPECT_FALSE(UIMenuController::sharedMenuController().isMenuVisible());
    EXPECT_EQ(view->selectedRange().length, 0u);
    EXPECT_EQ(nav->topViewController(), page);
    page->tapHandle();
    EXPECT_NE(nav->topViewController(), page);
}

TEST_F(Review, ForwardingSendsACopyWithTheSelectionAndLeavesTheMessageAlone) {
    open("hello world");
    page->showMenuForSelection(NSRange{0, 5});
    ASSERT_TRUE(UIMenuController::sharedMenuController().pressItemWithTitle("转发"));
    clock.advance(1); // the push finishes
    // The condition never holds, so the zero time limit is what ends this call; it gives work
    // waiting on the main loop a chance to run.
    RunLoop::main().runUntil([] { return false; }, 0);
    EXPECT_EQ(message->content, "hello world") << "the shown record is never written";
    auto forward = std::dynamic_pointer_cast<ATForwardMessageController>(nav->topViewController());
    ASSERT_TRUE(forward);
    ASSERT_EQ(forward->messageList.size(), 1u);
    EXPECT_EQ(forward->messageList[0]->content, "hello");
    // Compares pointers: the forwarded message has to be another object, since cutting the shown
    // one down to "hello" would change the conversation's record.
    EXPECT_NE(forward->messageList[0], message);
}
