// Two members chatting through the fake service over real connections: member A is the app's whole stack (the
// messaging core on its own connection, the conversation screen in a window, the HTTP commands); member B is a
// scripted client of the service kit. Text goes both ways, A's screen shows B's message live, A's sent state and
// server id are right, B's read receipt and A's revoke reach the other side's next sync, and a revoke the server
// refuses leaves the row as it was.
#include "ChatFixture.h"

#include "Classes/Manager/Database/ATChatListDBHelper.h"
#include "Classes/Network/ATIMClientManager.h"
#include "Classes/Network/ATUdpConfig.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "Classes/Network/Messaging/ATMessageCenter.h"
#include "Classes/Network/Messaging/ATMessageCenterNotifications.h"
#include "Classes/Network/Messaging/ATMessageParserManager.h"
#include "Classes/Network/Messaging/ATMessagingNetwork.h"
#include "Classes/Network/Messaging/IDSendMessageManager.h"
#include "fake-service/core/FakeMember.h"
#include "fake-service/core/FakeMessaging.h"
#include "fake-service/core/FakeService.h"
#include "fake-service/http/FakeHttpServer.h"
#include "foundation/NSNotificationCenter.h"
#include "kits/imclient/IMClient.h"
#include "kits/imclient/ReqClient.h"
#include "kits/imclient/ServiceLink.h"
#include "support/MainLoopWait.h"

#include <atomic>
#include <chrono>
#include <thread>

using fakeservice::FakeMember;
using fakeservice::FakeMessaging;

namespace {

constexpr std::int64_t kA = 1234, kB = 5678, kChat = 70;

struct TwoMembers : ChatFixture {
    std::unique_ptr<fakeservice::FakeService> service;
    std::unique_ptr<FakeMessaging> messaging;
    FakeHttpServer http;
    std::shared_ptr<imclient::ServiceLink> link;
    std::shared_ptr<ATUdpNetwork> network;
    std::shared_ptr<ATIMClientManager> im;
    std::unique_ptr<FakeMember> b;
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    std::atomic<int> syncsFinished{0};
    std::atomic<std::int64_t> serviceNow{1700000000};
    std::optional<std::string> previousCommandUrl;
    // The messaging core and the HTTP commands, as in the app.
    std::shared_ptr<IDConversationContext> context =
        std::make_shared<IDConversationContext>(IDConversationContext::messagingCore());

    void SetUp() override {
        ATUdpConfig::configApp(3, 0);
        service = fakeservice::FakeService::start();
        ASSERT_TRUE(service);
        messaging = std::make_unique<FakeMessaging>(*service);
        messaging->setClock([this] { return serviceNow.load(); });
        messaging->addChat(kChat, kA, kB);
        ASSERT_TRUE(http.start());
        messaging->answerCommandsOn(http);
        if (const char* url = std::getenv("QUILLORY_HTTP_COMMAND_URL"))
            previousCommandUrl = url;
        setenv("QUILLORY_HTTP_COMMAND_URL", (http.baseUrl() + "/api").c_str(), 1);

        imclient::ServiceSettings settings;
        settings.host = "127.0.0.1";
        settings.port = service->port();
        link = imclient::ServiceLink::create(settings);
        network = ATUdpNetwork::create(std::make_unique<ReqClient>(link));
        ATMessagingNetwork::setNetwork(network);
        ATMessageParserManager::shared().setPacketPause(0);
        ATMessageCenter::shared()->install();
        NSNotificationCenter::defaultCenter().addObserver(owner, ATMessageCenterSyncChatlistDataFinishNoti,
                                                          [this](const NSNotification&) { syncsFinished++; });
        im = ATIMClientManager::create(std::make_unique<IMClient>(link));
        im->setCallbackDelegate(ATMessageCenter::shared());
        im->loginWithUid(kA, std::string("tok"));
        ASSERT_TRUE(waitFor([&] { return syncsFinished.load() == 1; }));

        b = FakeMember::signIn(service->port(), kB);
        ASSERT_TRUE(b);
    }

    void TearDown() override {
        NSNotificationCenter::defaultCenter().removeObserver(owner);
        b.reset();
        ATMessageCenter::accountDidSignOut();
        dispatch_sync(ATMessageParserManager::shared().parserQueue(), [] {});
        im.reset();
        ATMessagingNetwork::setNetwork(nullptr);
        ATMessageParserManager::shared().setPacketPause(ATMessageParserManager::kDefaultPacketPause);
        if (previousCommandUrl)
            setenv("QUILLORY_HTTP_COMMAND_URL", previousCommandUrl->c_str(), 1);
        else
            unsetenv("QUILLORY_HTTP_COMMAND_URL");
    }

    // Turns the main loop until `done` holds; the service, the parser and the sync run on their own threads.
    bool waitFor(const std::function<bool()>& done, double seconds = 20) {
        return testsupport::turnMainLoopUntil(done, seconds);
    }

    void openChatWithB() {
        auto partner = std::make_shared<ATContactItem>();
        partner->groupId = kChat;
        partner->contactId = kB;
        partner->setNickname("李工长");
        chat = IDMT_BaseChatController::create(context);
        chat->setAllowsSendVoice(true);
        chat->configCurrentChatViewController(partner, 1);
        nav = UINavigationController::create(chat);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        settle();
    }

    std::shared_ptr<ATMessageItem> row(const std::string& text) const {
        for (const auto& m : chat->messageArraySnapshot())
            if (m->categoryType() != 1 && m->content == text)
                return m;
        return nullptr;
    }

    // Types a text into the bar as the keyboard does and presses return.
    void typeAndSend(const std::string& text) {
        TouchDriver touch(window);
        auto bar = chat->messageInputView();
        if (!bar->inputTextView()->isFirstResponder()) {
            touch.tap(centerInWindow(*bar->inputTextView()));
            settle();
        }
        bar->inputTextView()->insertText(text);
        bar->inputTextView()->insertText("\n");
        settle();
    }
};

} // namespace

TEST_F(TwoMembers, TextBothWaysLiveWithSentStateReadReceiptAndRevoke) {
    openChatWithB();

    // B writes first: A's open screen shows it live, from the packet the service pushed.
    ASSERT_TRUE(b->sendText("b-guid-1", "王师傅，明天几点到？"));
    ASSERT_TRUE(waitFor([&] { return row("王师傅，明天几点到？") != nullptr; }));
    auto received = row("王师傅，明天几点到？");
    EXPECT_FALSE(received->isMyMsg);
    EXPECT_EQ(received->fromId, kB);
    EXPECT_EQ(received->chatId, kChat);
    EXPECT_GT(received->msgid, 0);

    // A answers through the input bar; B gets it, A's row ends sent with the server's id.
    typeAndSend("上午九点，到了给你打电话");
    ASSERT_TRUE(b->waitForReceived(1));
    auto packet = b->received()[0];
    EXPECT_EQ(FakeMember::textOf(packet), "上午九点，到了给你打电话");
    EXPECT_EQ(packet["guid"], kA);
    EXPECT_EQ(packet["gid"], kChat);
    auto mine = row("上午九点，到了给你打电话");
    ASSERT_TRUE(mine);
    ASSERT_TRUE(waitFor([&] { return mine->status == ATMessageItem::kStatusDone; }));
    EXPECT_EQ(mine->msgid, packet["msgid"].get<std::int64_t>());
    EXPECT_EQ(packet["promsgid"], mine->guid);
    auto stored = ATMessageDBHelper::selectMessageWithGuid(mine->guid);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->status, ATMessageItem::kStatusDone);
    EXPECT_EQ(rowTexts().back(), "上午九点，到了给你打电话");

    // B reads A's message; A's next sync (after a reconnect) brings the read copy to the open screen.
    ASSERT_TRUE(b->markRead({mine->msgid}));
    EXPECT_FALSE(mine->isRead);
    const int before = syncsFinished.load();
    service->dropConnections();
    ASSERT_TRUE(waitFor([&] { return syncsFinished.load() > before; }));
    ASSERT_TRUE(waitFor([&] { return row("上午九点，到了给你打电话")->isRead; }));
    EXPECT_TRUE(ATMessageDBHelper::selectMessageWithGuid(mine->guid)->isRead);
    const auto texts = rowTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "上午九点，到了给你打电话"), 1) << "no row doubled by the sync";
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "王师傅，明天几点到？"), 1);

    // B replies once more; the row lands below A's.
    ASSERT_TRUE(b->sendText("b-guid-2", "好的"));
    ASSERT_TRUE(waitFor([&] { return row("好的") != nullptr; }));
    EXPECT_EQ(rowTexts().back(), "好的");
    EXPECT_EQ(rowTexts().size(), texts.size() + 1);
    saveScreenshot(window->layer(), "conversation-two-members");

    // A revokes its message within 300 s: the row becomes the tip, and B's next sync gets the tip for its side.
    serviceNow += 120;
    chat->operationRevokeWithGuid(mine->guid);
    ASSERT_TRUE(waitFor([&] { return row("你撤回了一条消息") != nullptr; }));
    EXPECT_FALSE(row("上午九点，到了给你打电话"));
    auto revoked = ATMessageDBHelper::selectMessageWithGuid(mine->guid);
    ASSERT_TRUE(revoked);
    EXPECT_EQ(revoked->msgType, 120u);
    auto page = b->call("msg.member.msg.sync", {{"max_ver", "0"}, {"code", "2,5"}});
    ASSERT_TRUE(page);
    bool tipForB = false;
    for (const auto& p : (*page)["data"]["list"])
        tipForB |= p["promsgid"] == mine->guid && FakeMember::textOf(p) == "对方撤回了一条消息";
    EXPECT_TRUE(tipForB);
}

TEST_F(TwoMembers, ARevokeTheServerRefusesLeavesTheRowAsItWas) {
    openChatWithB();
    typeAndSend("报价单发你了");
    auto mine = row("报价单发你了");
    ASSERT_TRUE(mine);
    ASSERT_TRUE(waitFor([&] { return mine->status == ATMessageItem::kStatusDone; }));
    ASSERT_TRUE(b->waitForReceived(1));

    // The screen still offers it (its clock says 10 s), but the service's clock is past the limit.
    clock.advance(10);
    ASSERT_TRUE(IDMT_BaseChatController::canOfferRevoke(*mine, clock.wallNow()));
    serviceNow += FakeMessaging::kRevokeSeconds;
    // The app's own revoke request, watched for its answer.
    std::optional<bool> accepted;
    auto& services = *context;
    services.requestRevoke = [&accepted, ask = services.requestRevoke](std::int64_t msgid, auto done) {
        ask(msgid, [&accepted, done](bool ok, const std::string& message) {
            accepted = ok;
            done(ok, message);
        });
    };
    chat->operationRevokeWithGuid(mine->guid);
    ASSERT_TRUE(waitFor([&] { return accepted.has_value(); }));
    EXPECT_FALSE(*accepted);
    EXPECT_TRUE(row("报价单发你了"));
    EXPECT_FALSE(row("你撤回了一条消息"));
    EXPECT_EQ(ATMessageDBHelper::selectMessageWithGuid(mine->guid)->msgType, 0u);
    EXPECT_EQ(http.commands().back().param("cmd"), "msg.setMsgUndo");
    EXPECT_EQ(http.commands().back().param("msgid"), std::to_string(mine->msgid));
}
