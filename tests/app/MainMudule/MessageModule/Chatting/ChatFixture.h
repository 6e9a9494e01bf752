// A signed-in member (uid 1234) in a fresh sandbox, the manual clock, a phone screen and a window whose navigation
// stack holds the conversation, made with the fixture's context: the messaging core's, with the send line, server
// pages and read marking recorded instead of sent. A test changes `context` to hand the screen other services.
#pragma once

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Manager/Database/ATDatabaseManager.h"
#include "Classes/Manager/Database/ATMessageDBHelper.h"
#include "MainMudule/MessageModule/Chatting/IDMT_BaseChatController.h"
#include "foundation/BackgroundWork.h"
#include "foundation/RunLoop.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/TestClock.h"
#include "support/TestSandbox.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/UIKeyboard.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

#include <deque>
#include <mutex>

// Puts a conversation screen into states its own operations reach only through long sequences.
class IDConversationTestAccess {
public:
    static void setViewWillDisappear(IDMT_ScrollViewController& c, bool value) { c.setIsViewWillDisappear(value); }
    static void setChatUser(IDMT_ScrollViewController& c, std::shared_ptr<ATContactItem> contact) {
        c.setChatUser(std::move(contact));
    }
    static void setShouldRunToBottom(IDMT_TableViewController& c, bool value) { c.setIsShouldRunToBottom(value); }
    // This path names the row a menu action works on. A test sets it before calling such an
    // action, in place of a long press on the row.
    static void setSelectedIndexPath(IDMT_TableViewController& c, NSIndexPath path) {
        c.setMenuControllerSelectedIndexPath(path);
    }
    // The next request for older messages then goes straight to the server, without first reading
    // an empty database page.
    static void setNoLocalMessagesLeft(IDMT_TableViewController& c) { c.setLocalNotExistMsg(true); }
    // Written straight into the field, as if a server page had already been merged. Paging then
    // asks from the first row's id instead of the smallest one shown.
    static void setServerPageMerged(IDMT_BaseChatController& c) { c.isPersonMessageFreshed_ = true; }
};

struct ChatFixture : ::testing::Test {
    // The sandbox and the clock come first, so they are destroyed last and still exist while the
    // screen and the window are torn down.
    TestSandbox sandbox;
    TestClock clock{1700000000.0};
    std::optional<ScopedTextEngine> engine;
    std::optional<ScopedScreen> screen;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> nav;
    // A new context object is made for each fixture, so the functions replaced in the constructor
    // are replaced for this test alone.
    std::shared_ptr<IDConversationContext> context =
        std::make_shared<IDConversationContext>(IDConversationContext::messagingCore());
    std::shared_ptr<IDMT_BaseChatController> chat;
    std::vector<std::shared_ptr<ATMessageItem>> queued;
    // A request for a server page, held with its callback. Nothing answers until the test calls
    // done, so it chooses both the moment and the content of the answer.
    struct HistoryAsk {
        std::int64_t chatId, msgid;
        IDConversationContext::HistoryDone done;
    };
    std::deque<HistoryAsk> historyAsks;
    // Chats marked read (chat id, message id); marked from the main thread and from background queues.
    std::vector<std::pair<std::int64_t, std::int64_t>> readMarks;
    // Guards readMarks, which background queues also write. Read the vector under this lock, or
    // use readMarkCount for its size.
    std::mutex readMarksMutex;
    std::size_t readMarkCount() {
        std::lock_guard lock(readMarksMutex);
        return readMarks.size();
    }
    // Taken by stored messages with status 0, so the first one gets 1000, the next 1001. Other
    // states keep msgid 0.
    std::int64_t nextMsgid = 1000;

    explicit ChatFixture(ScreenProfile profile = ScreenProfile::phone(375, true)) {
        engine.emplace(TextEngine::fixed());
        // The screen has to be in place before the window, whose frame is taken from the main
        // screen's bounds below.
        screen.emplace(profile);
        auto account = std::make_shared<ATAccount>();
        account->uid = 1234;
        ATCurrentAccountSource::install([account] { return account; });
        UIKeyboard::shared().reset();
        // The functions set here capture this, so the conversation that calls them must not
        // outlive the fixture; the destructor lets go of it first.
        auto& s = *context;
        s.sendOnLine = [this](const std::shared_ptr<ATMessageItem>& m, std::int64_t) { queued.push_back(m); };
        s.requestHistory = [this](std::int64_t chatId, std::int64_t msgid, IDConversationContext::HistoryDone done) {
            historyAsks.push_back({chatId, msgid, std::move(done)});
        };
        s.markChatRead = [this](std::int64_t chatId, std::int64_t msgid) {
            std::lock_guard lock(readMarksMutex);
            readMarks.emplace_back(chatId, msgid);
        };
        // These two services are switched off rather than recorded.
        s.recordRead = nullptr;
        s.loadVoice = nullptr;
        window = UIWindow::create();
        window->setFrame(UIScreen::mainScreen().bounds());
    }
    ~ChatFixture() override {
        chat = nullptr;
        nav = nullptr;
        if (window)
            window->setRootViewController(nullptr);
        window = nullptr;
        // The screen and window are released first, then work still under way finishes while the
        // database and the account are there. Closing the database any earlier would take it away
        // from that work.
        settle();
        UIKeyboard::shared().reset();
        ATDatabaseManager::closeUserTableDatabase();
        ATCurrentAccountSource::install(nullptr);
    }

    static std::shared_ptr<ATContactItem> contact(std::int64_t chatId, const std::string& name = "王师傅") {
        auto c = std::make_shared<ATContactItem>();
        c->groupId = chatId;
        // The other person's id is the chat id plus one. store() gives incoming messages the same
        // sender, so chat 77 has messages from 78.
        c->contactId = chatId + 1;
        c->setNickname(name);
        return c;
    }

    // Stores a message of the chat; time in seconds since 1970.
    std::shared_ptr<ATMessageItem> store(std::int64_t chatId, std::int64_t time, bool mine = false,
                                         std::uint64_t status = 0, const std::string& text = "",
                                         std::uint64_t type = 0) {
        auto m = std::make_shared<ATMessageItem>();
        m->guid = IDConversationNewGuid();
        m->chatId = chatId;
        m->msgTime = time;
        m->isMyMsg = mine;
        m->fromId = mine ? 1234 : chatId + 1;
        m->status = status;
        m->msgid = status == 0 ? nextMsgid++ : 0;
        m->msgType = type;
        // Without a text the content carries the time, as in "消息 1700000000", so a test can tell
        // from a row which message it shows.
        m->content = text.empty() ? "消息 " + std::to_string(time) : text;
        // EXPECT is used because ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(ATMessageDBHelper::insertMessage(*m));
        return m;
    }

    // Opens the chat as the app does: a new controller pushed in the window's navigation stack.
    void open(std::int64_t chatId) {
        chat = IDMT_BaseChatController::create(context);
        chat->setAllowsSendVoice(true);
        chat->configCurrentChatViewController(contact(chatId), 1);
        nav = UINavigationController::create(chat);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        settle();
    }

    void settle() {
        // Background work posts results to the main loop, and those can start more background
        // work, so waiting and draining are repeated. Four rounds cover such chains; each waits at
        // most 2 seconds.
        for (int i = 0; i < 4; ++i) {
            RunLoop::main().runUntil([] { return !BackgroundWork::inFlight(); }, 2);
            while (RunLoop::main().runOnce()) {}
        }
        // The destructor calls this after the window is gone.
        if (window)
            window->layoutIfNeeded();
    }
    void wait(double seconds) {
        // Time moves in steps of 0.05 s with a settle after each, so timers and the work they
        // start run in between. The 1e-9 absorbs rounding: wait(0.4) takes 8 steps, not a ninth.
        for (double t = 0; t < seconds - 1e-9; t += 0.05) {
            clock.advance(0.05);
            settle();
        }
    }

    // The bubble rows' contents, top to bottom (time rows as "|").
    std::vector<std::string> rowTexts() const {
        std::vector<std::string> out;
        for (const auto& m : chat->messageArraySnapshot())
            out.push_back(m->categoryType() == 1 ? "|" : m->content);
        return out;
    }
    std::size_t timeRowCount() const {
        std::size_t n = 0;
        for (const auto& m : chat->messageArraySnapshot())
            n += m->categoryType() == 1;
        return n;
    }
    CGPoint centerInWindow(UIView& v) const {
        // A null target view gives window coordinates, which are what the touch driver takes.
        CGRect r = v.convertRectToView(v.bounds(), nullptr);
        return CGPointMake(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    }
};
