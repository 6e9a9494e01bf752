// The app as the composition root wires it (launchApp, the function main() uses): what a sign-out leaves of the
// member who left, what a start does with sends an ended process left behind, refresh commands, the pages row taps
// and notice links open, and the uploader's environment.
#include "AppEntry/ATTabBarController.h"
#include "AppEntry/AppDelegate.h"
#include "AppEntry/AppRun.h"
#include "AppEntry/AppWiring.h"
#include "Classes/Manager/Database/ATChatListDBHelper.h"
#include "Classes/Manager/Database/ATMessageDBHelper.h"
#include "Classes/Manager/Message/ATMessageItem+Factory.h"
#include "Classes/Network/ATUdpFileTaskManager.h"
#include "Classes/Network/Messaging/ATMessageParserManager.h"
#include "Classes/Network/Messaging/IDSendMessageManager.h"
#include "Classes/Screens/ATWebViewController.h"
#include "LoginModule/ATControllerPushHelper.h"
#include "LoginModule/ATPrivacyPolicyAlertController.h"
#include "MainMudule/MessageModule/Cells/IDMessageCellGestureManager.h"
#include "MainMudule/MessageModule/Cells/IDMessageLinkOpener.h"
#include "MainMudule/MessageModule/ChatList/ATChatContentReviewController.h"
#include "MainMudule/MessageModule/ChatList/ATMessageListController.h"
#include "MainMudule/MessageModule/Chatting/IDMT_BaseChatController.h"
#include "MainMudule/MessageModule/Voice/ATAudioPlayController.h"
#include "Shared/ATNavigationController.h"
#include "ShellFixture.h"
#include "foundation/NSUserDefaults.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controllers/UINavigationController.h"

namespace {

// Starts the real app in each test and checks its parts where they meet: sign-in and sign-out act
// on the send queue and the message table, parsed packets cause requests, and taps or links put
// pages on a navigation stack. SetUp stores the two first-launch flags, launch() then keeps the
// delegate that launchApp returns, and TearDown hands it to releaseApp. Most state sits in shared
// managers and the fake service, so tests clear the service's records before the step they
// measure. Whether a test signs in before or after launch() matters: signing in first makes the
// start restore that member.
class AppWiringTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // Both flags are stored before any launch, so that neither the privacy dialog nor the
        // launch guide stands in front of the pages the tests open.
        NSUserDefaults::standardUserDefaults().setBool(true, ATUserDefaultsOfPrivacyGuideAgree);
        NSUserDefaults::standardUserDefaults().setBool(true, ATUserDefaultsOfLaunchGuideDisplayed);
    }
    void TearDown() override {
        ShellFixture::TearDown();
        releaseApp(std::move(delegate));
    }
    void launch() {
        delegate = launchApp();
        runFor(0.05);
    }
    // Builds a text message for the chat and inserts it in the database, but does not send it; a
    // test that wants it sent passes it to IDSendMessageManager. Callers sign a member in first
    // and check the result for null.
    static std::shared_ptr<ATMessageItem> storeOwnText(std::int64_t chatId, const std::string& text) {
        ATContactProtocol contact;
        contact.groupId = chatId;
        contact.contactId = 77;
        return ATMessageItemFactory::factoryAndInsertMessageWithMsgType(0, contact, text, "", "", 0, 0, 0, "", false,
                                                                        "");
    }
    // Declared before the delegate, so it is destroyed after it: members go in reverse order.
    ScopedScreen screen{ScreenProfile{}};
    std::shared_ptr<AppDelegate> delegate;
};

TEST_F(AppWiringTest, SignOutLeavesNothingOfTheMemberToSendUnderTheNext) {
    launch();
    signIn(10001, 2, "token-a");
    auto message = storeOwnText(90001, "门锁到了");
    ASSERT_TRUE(message);
    // A's send reaches the service, which keeps it unanswered, before A signs out: a send still on its way when the
    // records are cleared below would otherwise be counted as B's.
    shellService().hold("customer.visitor.msg.send");
    IDSendMessageManager::shared().sendMessage(message, 1);
    ASSERT_TRUE(runUntil([] { return shellService().requestCount("customer.visitor.msg.send") == 1; }));
    // An unanswered send keeps its place in the line. Seeing 1 here is what gives the 0 after the
    // sign-out its meaning.
    ASSERT_EQ(IDSendMessageManager::shared().sendLineCount(), 1u);

    ATAccountManager::exitAccount();
    EXPECT_EQ(IDSendMessageManager::shared().sendLineCount(), 0u) << "member A's send stayed queued";
    EXPECT_EQ(IDSendMessageManager::shared().uploadLineCount(), 0u);

    // Member B signs in; nothing A queued goes out under B's session.
    shellService().clearRecords();
    signIn(10002, 2, "token-b");
    // That something is not sent cannot be waited for with runUntil, so the loop runs for a fixed
    // time in which a leftover send could go out.
    runFor(3);
    EXPECT_TRUE(shellService().requests("customer.visitor.msg.send").empty());
}

TEST_F(AppWiringTest, SendsAnEndedProcessLeftAreFailedAtStartNotAtTheFirstSend) {
    signIn(10001, 2);
    auto sending = storeOwnText(90001, "发送中");
    auto created = storeOwnText(90001, "刚写好");
    ASSERT_TRUE(sending && created);
    // Gives the two rows different states: one is marked as sending, the other keeps the status it
    // was created with. The start has to fail both, since no running process is left to finish
    // either.
    ASSERT_TRUE(ATMessageDBHelper::updateMessageStatus(ATMessageItem::kStatusSending, sending->guid));
    // The next start restores the member; the shell's restore runs the sign-in steps.
    launch();
    for (const auto& guid : {sending->guid, created->guid}) {
        auto stored = ATMessageDBHelper::selectMessageWithGuid(guid);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->status, ATMessageItem::kStatusFailed) << guid;
    }
}

// The conversation's read marking: the chat-list row's unread count goes and the arrival is acknowledged.
TEST_F(AppWiringTest, ReadMarkingClearsTheUnreadCountAndAcknowledgesTheArrival) {
    launch();
    signIn(10001, 2);
    ATChatListItem row;
    row.groupId = 90001;
    row.contactId = 90001;
    // Starts at 3 so that the 0 read back must come from the marking and not from a fresh row.
    row.unReadCount = 3;
    ASSERT_TRUE(ATChatListDBHelper::insertOrUpdateChatListItem(row));
    shellService().clearRecords();
    ATControllerPushHelper::conversationContext()->markChatRead(90001, 812);
    // Read straight after the call, so the row has to be updated before markChatRead returns. The
    // acknowledgement goes over the network and is waited for separately.
    EXPECT_EQ(ATChatListDBHelper::selectChatListItemWithContactId(90001)->unReadCount, 0);
    // The ids travel as text: chat 90001 becomes srcid "90001" and the last message id 812 becomes
    // max_msgid "812". Comparing the whole object also rules out extra parameters.
    ASSERT_TRUE(runUntil([] { return !shellService().requests("msg.member.msg.arrive").empty(); }));
    EXPECT_EQ(shellService().requests("msg.member.msg.arrive").back().params(),
              (nlohmann::json{{"code", "5"}, {"srcid", "90001"}, {"max_msgid", "812"}}));
}

TEST_F(AppWiringTest, RefreshCommandsRefreshTheAccount) {
    launch();
    signIn(10001, 2);
    for (int page : {1, 2}) {
        // Cleared for each page, or the request caused by page 1 would satisfy the wait for page
        // 2.
        shellService().clearRecords();
        // The content is JSON in a string inside the packet's JSON, so it is dumped once on its
        // own and once more with the packet. Nesting it as an object would be a different packet.
        ATMessageParserManager::shared().parsePacket(
            nlohmann::json{{"code", 1}, {"content", nlohmann::json{{"type", 1}, {"command", {{"page", page}}}}.dump()}}
                .dump());
        EXPECT_TRUE(runUntil([] { return !shellService().requests("qly.member.getUserInfo").empty(); }))
            << "page " << page;
    }
}

// What each row kind's tap opens on the conversation's navigation stack.
TEST_F(AppWiringTest, RowTapsAndLinksOpenTheirPages) {
    launch();
    signIn(10001, 2);
    auto nav = ATNavigationController::create(std::make_shared<UIViewController>());
    // The stack is presented over the shell because the link case passes no controller: openLink
    // has to find the stack on display by itself, and the page is then looked for on this one.
    delegate->window()->rootViewController()->presentViewController(nav, false);
    runFor(0.5);
    auto message = std::make_shared<ATMessageItem>();
    message->msgType = ATMessageItem::kTypeText;
    message->content = "门锁到了";
    message->filename = "报价单.pdf";
    message->fileurl = "http://127.0.0.1:1/voice.aac";

    auto& pages = IDMessageCellPages::shared();
    struct Case {
        const char* name;
        std::function<void()> open;
        std::string opened; // class name of the top page afterwards
    };
    const Case cases[] = {
        {"text review", [&] { pages.openTextReview(message, nav); }, "ATChatContentReviewController"},
        {"media browser",
         [&] {
             pages.openMediaBrowser({IDMediaBrowserItem{message, nullptr, nullptr}}, 0, 1, 90001, nav);
         },
         "IDBrowserContainerController"},
        {"received file", [&] { pages.openReceivedFile(message, nav); }, "IDReceivedFilesVC"},
        {"place", [&] { pages.openMapPage(31.8, 117.2, "店里", "合肥", nav); }, "ATMapNavigateController"},
        {"link", [&] { (void)IDMessageLinkOpener::openLink("https://www.example.org/a"); }, "ATWebViewController"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.open);
        c.open();
        runFor(0.5);
        ASSERT_TRUE(nav->topViewController());
        EXPECT_EQ(std::string(nav->topViewController()->className()), c.opened);
        // Back to the root after each case. A case that opens nothing then finds the plain root
        // controller on top and not the page of the case before.
        nav->popToRootViewControllerAnimated(false);
    }

    // A voice row's double tap presents the player page.
    ASSERT_TRUE(pages.presentAudioPlay);
    pages.presentAudioPlay(message, nav);
    runFor(0.5);
    ASSERT_TRUE(nav->presentedViewController());
    EXPECT_STREQ(nav->presentedViewController()->className(), "ATAudioPlayController");
}

// A conversation the app opens is made with the composition root's context: forwarding, the location picker and
// the rows' place map are the app's, not left empty.
TEST_F(AppWiringTest, AnOpenedConversationUsesTheAppsContext) {
    launch();
    signIn(10001, 2);
    auto nav = ATNavigationController::create(std::make_shared<UIViewController>());
    delegate->window()->rootViewController()->presentViewController(nav, false);
    runFor(0.5);
    ATContactItem contact;
    contact.groupId = 90001;
    contact.contactId = 90001;
    auto chat = ATControllerPushHelper::chatViewCtlWithContactItem(contact, nav.get(), false);
    ASSERT_TRUE(chat);
    const IDConversationContext& context = chat->context();
    // Compares addresses, not contents: the conversation must hold the very object the app set up.
    // The checks below on its members therefore speak for the app's context too.
    EXPECT_EQ(&context, ATControllerPushHelper::conversationContext().get());
    ASSERT_TRUE(context.makeForwardController);
    // An empty list and a null pointer are enough here, since only the class of the page that
    // comes back is checked.
    auto forward = context.makeForwardController({}, nullptr);
    ASSERT_TRUE(forward);
    EXPECT_STREQ(forward->className(), "ATForwardMessageController");
    ASSERT_TRUE(context.makeLocationPicker);
    auto picker = context.makeLocationPicker(nullptr);
    ASSERT_TRUE(picker);
    EXPECT_STREQ(picker->className(), "ATLocationSearchController");
    EXPECT_TRUE(context.rows.staticMapImage);
    // The rows' context is the part inside the same conversation context, not a copy, so a change
    // to one is seen through the other.
    EXPECT_EQ(chat->rowContext().get(), &context.rows);
}

TEST_F(AppWiringTest, NoticeLinksGoThroughTheShellsRouter) {
    // Nobody signs in: a web page link opens without an account.
    launch();
    std::shared_ptr<UIViewController> opened;
    bool handled = false;
    // Goes through ATPageLinkRouter and not ATControllerPushHelper, so it passes only if the
    // launch has connected the two. Both results start at values that an uncalled completion would
    // leave failing.
    ATPageLinkRouter::getTargetControllerWithPushInfo({{"page", "qly://webview"}, {"key1", "https://www.example.org"}},
                                                      [&](bool ok, std::shared_ptr<UIViewController> screen) {
                                                          handled = ok;
                                                          opened = std::move(screen);
                                                      });
    ASSERT_TRUE(runUntil([&] { return opened != nullptr; }));
    EXPECT_TRUE(handled);
    EXPECT_TRUE(std::dynamic_pointer_cast<ATWebViewController>(opened));
}

TEST_F(AppWiringTest, UploadsGoToTheEnvironmentRequestsGoTo) {
    launch();
    EXPECT_EQ(ATUdpFileTaskManager::shared()->appEnv(), 0) << "the test service's file server speaks plain HTTP";
    setenv("QUILLORY_SERVICE_ENVIRONMENT", "release", 1);
    // The environment is taken up during a launch, so the running app is released first and a
    // second one started with the variable set. The delegate member then holds the second app,
    // which TearDown releases.
    releaseApp(std::move(delegate));
    launch();
    // Removed once the launch has read it, so that later tests in this process start with the
    // default environment again.
    unsetenv("QUILLORY_SERVICE_ENVIRONMENT");
    EXPECT_EQ(ATUdpFileTaskManager::shared()->appEnv(), 1);
    EXPECT_EQ(ATUdpConfig::shared().appType(), 3u);
}

} // namespace
