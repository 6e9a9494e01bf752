// The messaging core end to end against the fake service over real sockets: a burst of pushed packets with a
// reconnect and a sync in the middle, stored and counted exactly once; sync paging, a server that never ends, a
// page written for a member who signed out; a sync cut off by a killed app; the send line failing, retrying and succeeding; sign-out with queued
// sends; read receipts confirmed and replayed.
#include "MessagingFixture.h"

#include "Classes/Manager/Database/ATChatListDBHelper.h"
#include "Classes/Manager/Database/ATContactListDBHelper.h"
#include "Classes/Manager/Database/ATMessageDBHelper.h"
#include "Classes/Manager/Database/ATReadRecordDBHelper.h"
#include "Classes/Manager/Message/ATMessageItem+Factory.h"
#include "Classes/Model/ATChatListItem.h"
#include "Classes/Model/ATContactItem.h"
#include "Classes/Model/ATMessageItem.h"
#include "Classes/Model/ATMessageReadRecordItem.h"
#include "Classes/Model/ATSyncTallyItem.h"
#include "Classes/Network/Messaging/ATMessageCenterNotifications.h"
#include "Classes/Network/Messaging/ATMessageReadManager.h"
#include "Classes/Network/Messaging/IDSendMessageManager.h"
#include "foundation/NSUserDefaults.h"

#include <atomic>
#include <set>

using fakeservice::FakeMessaging;

namespace {

std::int64_t storedCount() {
    auto table = ATDatabaseManager::userTableOfMessage();
    return table ? table->count().valueOr(-1) : -1;
}

class Recorder : public IDSendMessageManagerDelegate {
public:
    void sendMessageBeginSending(const std::string& guid, std::int32_t, bool uploading) override {
        events.push_back("begin:" + guid + (uploading ? ":up" : ""));
    }
    void sendMessageFinishWithGuid(const std::string& guid, std::int64_t msgid, std::int64_t, std::int32_t) override {
        events.push_back("done:" + guid);
        lastMsgid = msgid;
    }
    void sendMessageFailWithGuid(const std::string& guid, std::int32_t) override { events.push_back("fail:" + guid); }
    void sendMessageUploadingFileProgress(double, const std::string&, std::int32_t) override {}
    int count(const std::string& prefix) const {
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
    }
    std::vector<std::string> events;
    std::int64_t lastMsgid = 0;
};

// A sync page of chat messages of one conversation, one per version (its msgid too).
nlohmann::json syncPage(std::int64_t gid, std::int64_t sender, const std::vector<int>& versions, bool end) {
    nlohmann::json list = nlohmann::json::array();
    for (int v : versions)
        list.push_back(FakeMessaging::chatPacket(gid, sender, "v" + std::to_string(v), v, v, "m"));
    nlohmann::json data = {{"clear", 0}, {"end", end ? 1 : 0}, {"list", list}};
    if (!end)
        data["repull"] = "next";
    return data;
}

// The end of a sync whose first page brought chat 200 (versions 4 and 5) and whose last page chat 100 (7 to 9),
// all unread: both chats have their rows and counts, and the end announced the messages of every page.
void expectRowsOfBothChats(const std::vector<std::shared_ptr<ATMessageItem>>& announcedAtEnd) {
    auto early = ATChatListDBHelper::selectChatListItemWithContactId(200);
    ASSERT_TRUE(early) << "the first page's own chat has its row";
    EXPECT_EQ(early->unReadCount, 2);
    EXPECT_EQ(early->msgid, 5);
    auto late = ATChatListDBHelper::selectChatListItemWithContactId(100);
    ASSERT_TRUE(late);
    EXPECT_EQ(late->unReadCount, 3);
    EXPECT_EQ(ATChatListDBHelper::selectUnReadMessageCount(), 5);
    EXPECT_EQ(announcedAtEnd.size(), 5u) << "the end announces the messages of every page of the sync";
}

} // namespace

class ATMessagingEndToEnd : public MessagingFixture {
protected:
    void SetUp() override {
        MessagingFixture::SetUp();
        NSNotificationCenter::defaultCenter().addObserver(owner, ATMessageCenterDidReceivedMessageNoti,
                                                          [this](const NSNotification&) { announced++; });
        NSNotificationCenter::defaultCenter().addObserver(
            owner, ATMessageCenterSyncChatlistDataFinishNoti, [this](const NSNotification& n) {
                if (auto list = n.object.as<std::vector<std::shared_ptr<ATMessageItem>>>())
                    announcedAtEnd = *list; // before the count, which the tests wait for
                syncsFinished++;
            });
    }
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    std::atomic<int> announced{0};
    std::atomic<int> syncsFinished{0};
    std::vector<std::shared_ptr<ATMessageItem>> announcedAtEnd; // the last end's list (main thread)
};

TEST_F(ATMessagingEndToEnd, BurstWithReconnectAndSyncArrivesExactlyOnce) {
    // Five peers, 200 messages each; the history holds older ones the sync brings in.
    for (int i = 0; i < 50; ++i)
        messaging->addToHistory(FakeMessaging::chatPacket(100 + i % 5, 500 + i % 5, "h" + std::to_string(i), 1 + i,
                                                          1 + i, "old " + std::to_string(i)));
    connectIM();
    ASSERT_TRUE(waitFor([&] { return syncsFinished.load() == 1; }));
    EXPECT_EQ(ATMessageParserManager::shared().parserState(), "1");
    EXPECT_EQ(storedCount(), 50);

    for (int i = 0; i < 1000; ++i) {
        if (i == 500) {
            // The connection drops mid-burst; the client reconnects and syncs again while packets keep coming.
            ASSERT_TRUE(waitFor([&] { return storedCount() >= 300; }));
            service->dropConnections();
            ASSERT_TRUE(waitFor([&] { return syncsFinished.load() == 2; }));
        }
        messaging->push(FakeMessaging::chatPacket(100 + i % 5, 500 + i % 5, "p" + std::to_string(i), 100 + i, 100 + i,
                                                  "live " + std::to_string(i)));
        if (i % 7 == 0) // the same packet pushed twice
            service->pushMessage(FakeMessaging::chatPacket(100 + i % 5, 500 + i % 5, "p" + std::to_string(i), 100 + i,
                                                           100 + i, "live " + std::to_string(i))
                                     .dump());
    }
    ASSERT_TRUE(waitFor([&] { return storedCount() == 1050; }, 60)) << storedCount();
    drainParser();
    EXPECT_EQ(storedCount(), 1050);

    auto rows = ATChatListDBHelper::selectChatList();
    ASSERT_EQ(rows.size(), 5u);
    std::int32_t unread = 0;
    for (const auto& row : rows) {
        unread += row->unReadCount;
        EXPECT_EQ(row->nickname, "") << "no stored contact and not the service account: no borrowed name";
    }
    // Every message was unread exactly once: live once, synced once, never both.
    EXPECT_EQ(unread, 1050);
    EXPECT_FALSE(NSUserDefaults::standardUserDefaults().stringForKey(ATMessagePreloadManager::syncPointKey(1234)));
}

TEST_F(ATMessagingEndToEnd, SyncPagesBadShapesAndServiceRow) {
    messaging->setPageSize(3);
    for (int i = 0; i < 10; ++i)
        messaging->addToHistory(FakeMessaging::chatPacket(8000, 8000000001, "s" + std::to_string(i), 10 + i, 10 + i,
                                                          "客服 " + std::to_string(i)));
    messaging->addToHistory(FakeMessaging::noticePacket(77, 30, 3, "审核通过"));
    messaging->failNext("msg.member.msg.sync", 2);
    ATMessagePreloadManager::shared().syncChatlist();
    ASSERT_TRUE(waitFor([&] { return service->requestCount("msg.member.msg.sync") == 1; }));
    // Two failures: retried after 1 s each on the clock.
    for (int i = 0; i < 2 && syncsFinished.load() == 0; ++i) {
        ASSERT_TRUE(waitFor([&] { return !ATMessagePreloadManager::shared().isSyncChatlist(); }));
        clock.advance(1.0);
        ASSERT_TRUE(waitFor([&] { return service->requestCount("msg.member.msg.sync") >= std::size_t(i + 2); }));
    }
    ASSERT_TRUE(waitFor([&] { return syncsFinished.load() == 1; }));
    EXPECT_EQ(storedCount(), 10);
    auto row = ATChatListDBHelper::selectChatListItemWithContactId(8000);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->nickname, "客服") << "the service account's own conversation shows its name";
    EXPECT_EQ(row->unReadCount, 10);
    EXPECT_TRUE(ATChatListDBHelper::selectNoticeItemWithType(3));

    // Pages of the wrong shape add nothing and end the run cleanly.
    for (const char* body : {R"({"end": "1", "list": {"a": 1}})", R"({"end": 1, "list": [1, "x", null, []]})",
                             R"({"end": 1, "list": [{"code": "5", "content": 7}]})"}) {
        service->answer("msg.member.msg.sync", {{"code", 0}, {"data", nlohmann::json::parse(body)}});
        int before = syncsFinished.load();
        ATMessagePreloadManager::shared().syncChatlist();
        ASSERT_TRUE(waitFor([&] { return syncsFinished.load() == before + 1; })) << body;
    }
    EXPECT_EQ(storedCount(), 10);
}

TEST_F(ATMessagingEndToEnd, ServerThatNeverEndsIsPagedWithPausesAndABound) {
    messaging->setNeverEnd(true);
    messaging->setPageSize(2);
    for (int i = 0; i < 4; ++i)
        messaging->addToHistory(FakeMessaging::chatPacket(100, 500, "n" + std::to_string(i), 1 + i, 1 + i, "x"));
    ATMessagePreloadManager::shared().syncChatlist();
    // Two pages with news, then empty pages each after a pause (1, 2, 3, 4 s), then the run ends.
    ASSERT_TRUE(waitFor([&] { return service->requestCount("msg.member.msg.sync") == 3; }));
    for (int pause = 1; pause <= 4; ++pause) {
        std::size_t seen = service->requestCount("msg.member.msg.sync");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(service->requestCount("msg.member.msg.sync"), seen) << "no tight loop";
        // The pause is scheduled once the page has been handled: move time until the next page is asked for.
        ASSERT_TRUE(waitFor([&] {
            clock.advance(0.25);
            return service->requestCount("msg.member.msg.sync") == seen + 1;
        }));
    }
    ASSERT_TRUE(waitFor([&] { return syncsFinished.load() == 1; }));
    EXPECT_EQ(storedCount(), 4);
    EXPECT_EQ(ATMessageParserManager::shared().parserState(), "1");
}

TEST_F(ATMessagingEndToEnd, SignOutDuringSyncWritesNothingForTheNextMember) {
    for (int i = 0; i < 5; ++i)
        messaging->addToHistory(FakeMessaging::chatPacket(100, 500, "a" + std::to_string(i), 1 + i, 1 + i, "x"));
    service->hold("msg.member.msg.sync");
    ATMessagePreloadManager::shared().syncChatlist();
    ASSERT_TRUE(waitFor([&] { return service->heldCount("msg.member.msg.sync") == 1; }));
    signOut();
    signIn(5678);
    service->releaseHeld("msg.member.msg.sync");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    waitFor([] { return false; }, 0.3);
    clock.advance(30);
    waitFor([] { return false; }, 0.3);
    EXPECT_EQ(storedCount(), 0) << "the first member's page never reaches the second member's database";
    EXPECT_TRUE(ATChatListDBHelper::selectChatList().empty());
}

TEST_F(ATMessagingEndToEnd, SendFailsIsRetriedWithPausesAndSucceeds) {
    auto& sender = IDSendMessageManager::shared();
    auto delegate = std::make_shared<Recorder>();
    sender.setSendCommonMessageDelegate(delegate);
    ATContactItem peer;
    peer.groupId = 100;
    peer.contactId = 500;
    auto m = ATMessageItemFactory::factoryAndInsertMessageWithMsgType(0, peer, "你好", "", "", 0, 0, 0, "", false, "");
    ASSERT_TRUE(m);
    messaging->failNext("customer.visitor.msg.send", 2);
    sender.sendMessage(m, 1);
    ASSERT_TRUE(waitFor([&] { return service->requestCount("customer.visitor.msg.send") == 1; }));
    ASSERT_TRUE(waitFor([&] { return ATMessageDBHelper::selectMessageWithGuid(m->guid)->status == 2; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    waitFor([] { return false; }, 0.05);
    EXPECT_EQ(service->requestCount("customer.visitor.msg.send"), 1u) << "the retry waits for its pause";
    ASSERT_TRUE(waitFor([&] {
        clock.advance(0.25);
        return delegate->count("done:") == 1;
    }));
    EXPECT_EQ(service->requestCount("customer.visitor.msg.send"), 3u);
    auto stored = ATMessageDBHelper::selectMessageWithGuid(m->guid);
    EXPECT_EQ(stored->status, 0u);
    EXPECT_EQ(stored->msgid, delegate->lastMsgid);
    EXPECT_GT(stored->msgid, 0);
    auto sent = messaging->sentContents().back();
    EXPECT_EQ(sent["pro_msg_id"], m->guid);
    EXPECT_EQ(nlohmann::json::parse(sent["content"].get<std::string>()),
              (nlohmann::json{{"type", "0"}, {"content", "你好"}}));
    EXPECT_EQ(ATChatListDBHelper::selectChatListItemWithContactId(100)->msgStatus, 0u);

    // Six failures in a row: failed for good.
    auto f = ATMessageItemFactory::factoryAndInsertMessageWithMsgType(0, peer, "x", "", "", 0, 0, 0, "", false, "");
    messaging->failNext("customer.visitor.msg.send", 6);
    std::size_t base = service->requestCount("customer.visitor.msg.send");
    sender.sendMessage(f, 1);
    ASSERT_TRUE(waitFor([&] {
        clock.advance(1);
        return delegate->count("fail:") == 1;
    }));
    EXPECT_EQ(ATMessageDBHelper::selectMessageWithGuid(f->guid)->status, 1u);
    EXPECT_EQ(service->requestCount("customer.visitor.msg.send"), base + 6);
    sender.setSendCommonMessageDelegate(nullptr);
}

TEST_F(ATMessagingEndToEnd, SignOutWithQueuedSendsSendsNothingMore) {
    auto& sender = IDSendMessageManager::shared();
    ATContactItem peer;
    peer.groupId = 100;
    peer.contactId = 500;
    service->hold("customer.visitor.msg.send");
    std::vector<std::shared_ptr<ATMessageItem>> queued;
    for (int i = 0; i < 3; ++i) {
        queued.push_back(ATMessageItemFactory::factoryAndInsertMessageWithMsgType(0, peer, "q" + std::to_string(i), "",
                                                                                  "", 0, 0, 0, "", false, ""));
        sender.sendMessage(queued.back(), 1);
    }
    ASSERT_TRUE(waitFor([&] { return service->heldCount("customer.visitor.msg.send") == 1; }));
    EXPECT_EQ(sender.sendLineCount(), 3u);
    signOut();
    EXPECT_EQ(sender.sendLineCount(), 0u);
    signIn(5678);
    service->releaseHeld("customer.visitor.msg.send");
    waitFor([] { return false; }, 0.3);
    clock.advance(60);
    waitFor([] { return false; }, 0.3);
    EXPECT_EQ(service->requestCount("customer.visitor.msg.send"), 1u);
    EXPECT_EQ(storedCount(), 0);

    // Back as the first member: the messages the ended session left sending are failed, not "sending" for ever.
    signOut();
    signIn(1234);
    ATMessageCenter::accountDidSignIn();
    for (const auto& m : queued)
        EXPECT_EQ(ATMessageDBHelper::selectMessageWithGuid(m->guid)->status, 1u);
}

TEST_F(ATMessagingEndToEnd, ReadReceiptsConfirmedAndReplayed) {
    auto& reads = ATMessageReadManager::shared();
    auto read = [](std::int64_t chat, std::int64_t msgid) {
        auto m = std::make_shared<ATMessageItem>();
        m->chatId = chat;
        m->msgid = msgid;
        m->isRead = true;
        return m;
    };
    messaging->failNext("msg.member.msg.read", 1);
    reads.insertRecordForRead(read(7, 12));
    reads.insertRecordForRead(read(7, 12));
    std::thread([&] { reads.insertRecordForRead(read(7, 15)); }).join();
    reads.insertRecordForRead(read(7, 2)); // "2," is inside "12," but is another id
    waitFor([] { return false; }, 0.05);
    EXPECT_EQ(reads.readCacheSnapshot()["7"], "12,15,2,");
    clock.advance(1);
    ASSERT_TRUE(waitFor([&] { return service->requestCount("msg.member.msg.read") == 1; }));
    EXPECT_EQ(service->requests("msg.member.msg.read")[0].params()["msgid"], "12,15,2,");
    waitFor([] { return false; }, 0.2);
    EXPECT_EQ(ATReadRecordDBHelper::selectAllFailReadRecords().size(), 3u) << "a failed post keeps its records";

    // The next connect replays them; this time the server confirms and the records go.
    reads.reReqForFailReadMessage();
    ASSERT_TRUE(waitFor([&] {
        clock.advance(0.25);
        return service->requestCount("msg.member.msg.read") == 2;
    }));
    EXPECT_EQ(service->requests("msg.member.msg.read")[1].params()["msgid"].get<std::string>().size(), 8u);
    ASSERT_TRUE(waitFor([&] { return ATReadRecordDBHelper::selectAllFailReadRecords().empty(); }));

    // Arrival acknowledgements: a notice group always, with its highest id; below a confirmed id nothing.
    reads.clearChatUserReceivedMessageCountWithContactId(4, 0, 1);
    ASSERT_TRUE(waitFor([&] { return service->requestCount("msg.member.msg.arrive") == 1; }));
    auto ack = service->requests("msg.member.msg.arrive")[0].params();
    EXPECT_EQ(ack, (nlohmann::json{{"code", "2"}, {"srcid", "4"}, {"max_msgid", "0"}}));
    reads.reqForReceiveMessageCountWithContactId(9, 50, 5);
    ASSERT_TRUE(waitFor([&] {
        auto r = ATReadRecordDBHelper::selectReceiveMessageWithContactId(9, 5);
        return r && r->isSuccess;
    }));
    reads.reqForReceiveMessageCountWithContactId(9, 40, 5);
    waitFor([] { return false; }, 0.2);
    EXPECT_EQ(service->requestCount("msg.member.msg.arrive"), 2u);
}

// The acknowledged-arrival point never moves backwards: while a higher point waits for its confirmation, a lower or
// zero acknowledgement sends the higher one again, and its late confirmation does not lower what is held.
TEST_F(ATMessagingEndToEnd, AcknowledgedArrivalPointNeverMovesBackwards) {
    auto& reads = ATMessageReadManager::shared();
    messaging->failNext("msg.member.msg.arrive", 1);
    reads.reqForReceiveMessageCountWithContactId(9, 50, 5);
    ASSERT_TRUE(waitFor([&] { return service->requestCount("msg.member.msg.arrive") == 1; }));
    waitFor([] { return false; }, 0.2);
    for (std::int64_t lower : {40, 0}) {
        SCOPED_TRACE(lower);
        reads.reqForReceiveMessageCountWithContactId(9, lower, 5);
        auto held = ATReadRecordDBHelper::selectReceiveMessageWithContactId(9, 5);
        ASSERT_TRUE(held);
        EXPECT_EQ(held->messageId, 50);
    }
    ASSERT_TRUE(waitFor([&] {
        auto r = ATReadRecordDBHelper::selectReceiveMessageWithContactId(9, 5);
        return r && r->isSuccess;
    }));
    for (const auto& sent : service->requests("msg.member.msg.arrive"))
        EXPECT_EQ(sent.params()["max_msgid"], "50");
    EXPECT_EQ(ATReadRecordDBHelper::selectReceiveMessageWithContactId(9, 5)->messageId, 50);
}

// A sync that breaks off after a stored page starts again after that page: the stored sync point moves with every
// page (it stayed at the run's first point, so a sync killed again and again never got further).
TEST_F(ATMessagingEndToEnd, ASyncThatBreaksOffStartsAgainWhereItGotTo) {
    messaging->addToHistory(FakeMessaging::chatPacket(100, 500, "first", 1, 3, "stored before"));
    ATMessagePreloadManager::shared().syncChatlist();
    ASSERT_TRUE(waitFor([&] { return syncsFinished.load() == 1; }));

    const auto page = [](std::vector<int> versions, bool end) { return syncPage(100, 500, versions, end); };
    std::mutex mutex;
    std::vector<std::string> maxVersions;
    service->answerWith("msg.member.msg.sync", [&](const fakeservice::FakeRequest& r) {
        std::lock_guard lock(mutex);
        maxVersions.push_back(r.params().value("max_ver", std::string()));
        switch (maxVersions.size()) {
            case 1:
                return fakeservice::FakeAnswer::ok(page({4, 5, 6}, false));
            case 2:
                return fakeservice::FakeAnswer::envelope({{"code", 500}, {"msg", "busy"}});
            default:
                return fakeservice::FakeAnswer::ok(page({7, 8, 9}, true));
        }
    });
    ATMessagePreloadManager::shared().syncChatlist();
    ASSERT_TRUE(waitFor([&] { return service->requestCount("msg.member.msg.sync") >= 3; }));
    ASSERT_TRUE(waitFor([&] { return !ATMessagePreloadManager::shared().isSyncChatlist(); }));
    EXPECT_EQ(NSUserDefaults::standardUserDefaults().stringForKey(ATMessagePreloadManager::syncPointKey(1234)), "6");
    clock.advance(1.0);
    ASSERT_TRUE(waitFor([&] { return syncsFinished.load() == 2; }));
    std::lock_guard lock(mutex);
    ASSERT_EQ(maxVersions.size(), 3u);
    EXPECT_EQ(maxVersions[0], "3");
    EXPECT_EQ(maxVersions[2], "6") << "the retry starts after the stored page";
    EXPECT_EQ(storedCount(), 7);
}

// The conversations of pages stored before a sync broke off keep their tallies into the retry: a chat that came only
// on the first page gets its chat-list row and its unread count when the retry ends the sync.
TEST_F(ATMessagingEndToEnd, ARetriedSyncKeepsTheRowsOfPagesStoredBeforeItBrokeOff) {
    std::atomic<int> answered{0};
    service->answerWith("msg.member.msg.sync", [&](const fakeservice::FakeRequest&) {
        switch (++answered) {
            case 1:
                return fakeservice::FakeAnswer::ok(syncPage(200, 700, {4, 5}, false));
            case 2:
                return fakeservice::FakeAnswer::envelope({{"code", 500}, {"msg", "busy"}});
            default:
                return fakeservice::FakeAnswer::ok(syncPage(100, 500, {7, 8, 9}, true));
        }
    });
    ATMessagePreloadManager::shared().syncChatlist();
    ASSERT_TRUE(waitFor([&] { return answered.load() >= 2 && !ATMessagePreloadManager::shared().isSyncChatlist(); }));
    clock.advance(1.0);
    ASSERT_TRUE(waitFor([&] { return syncsFinished.load() == 1; }));

    expectRowsOfBothChats(announcedAtEnd);
}

namespace {

std::int64_t storedTallyRows() {
    auto table = ATDatabaseManager::userTableOfSyncTally();
    return table ? table->count().valueOr(-1) : -1;
}

} // namespace

// An app killed mid-sync: the first page (a chat of its own) is stored, then the process ends with nothing of the
// sync in memory and every store reopened from the sandbox. The next start's sync ends with both chats' rows and
// their unread counts, announces every message of the sync, and leaves no tally behind. With `repeatsStoredPage`
// the server sends the stored page once more first (as for an app killed before its sync point moved), which adds
// nothing twice.
class ATMessagingKilledSync : public ATMessagingEndToEnd {
protected:
    void runKilledSync(bool repeatsStoredPage) {
        std::atomic<int> answered{0};
        std::mutex mutex;
        std::vector<std::string> maxVersions;
        service->answerWith("msg.member.msg.sync", [&](const fakeservice::FakeRequest& r) {
            {
                std::lock_guard lock(mutex);
                maxVersions.push_back(r.params().value("max_ver", ""));
            }
            int n = ++answered;
            if (n == 1 || (n == 3 && repeatsStoredPage))
                return fakeservice::FakeAnswer::ok(syncPage(200, 700, {4, 5}, false));
            if (n == 2) // the app dies while this page is on its way
                return fakeservice::FakeAnswer::envelope({{"code", 500}, {"msg", "busy"}});
            return fakeservice::FakeAnswer::ok(syncPage(100, 500, {7, 8, 9}, true));
        });
        ATMessagePreloadManager::shared().syncChatlist();
        ASSERT_TRUE(
            waitFor([&] { return answered.load() >= 2 && !ATMessagePreloadManager::shared().isSyncChatlist(); }));
        EXPECT_GT(storedTallyRows(), 0);

        ATMessagePreloadManager::shared().resetForRelaunch();
        ATDatabaseManager::closeUserTableDatabase();
        TestSandbox::relaunch();
        signIn(1234);
        clock.advance(1.0); // the dead process's retry never runs
        ATMessagePreloadManager::shared().syncChatlist();
        ASSERT_TRUE(waitFor([&] {
            clock.advance(1.0); // the pause after a page that brought nothing new
            return syncsFinished.load() == 1;
        }));

        expectRowsOfBothChats(announcedAtEnd);
        EXPECT_EQ(storedTallyRows(), 0) << "a finished sync leaves no tally";
        std::lock_guard lock(mutex);
        ASSERT_GE(maxVersions.size(), 3u);
        EXPECT_EQ(maxVersions[2], "5") << "the next start goes on after the stored page";
    }
};

TEST_F(ATMessagingKilledSync, TheNextStartBuildsTheRowsOfThePagesStoredBefore) {
    runKilledSync(false);
}

TEST_F(ATMessagingKilledSync, APageStoredBeforeTheKillCountsOnceWhenItComesAgain) {
    runKilledSync(true);
}

// Tally rows that cannot be one tally of the signed-in member are dropped: the next sync starts a new tally, counts
// only its own pages and builds no row from the stale rows.
TEST_F(ATMessagingEndToEnd, UnreadableStoredTallyStartsANewOne) {
    using Row = ATSyncTallyItem;
    const std::vector<std::pair<const char*, std::vector<Row>>> cases = {
        {"another member's header", {Row::header(999, 0, 0), Row::message("stale", 0, true)}},
        {"no header", {Row::message("stale", 0, true)}},
        {"a notice id that is no number",
         {Row::header(1234, 0, 0), Row::message("stale", 0, true),
          [] {
              Row r = Row::notice(1, 1, true);
              r.itemKey = "x1";
              return r;
          }()}},
        {"an unknown kind",
         {Row::header(1234, 0, 0), Row::message("stale", 0, true),
          [] {
              Row r = Row::message("other", 1, true);
              r.kind = 7;
              return r;
          }()}},
    };
    service->answerWith("msg.member.msg.sync", [&](const fakeservice::FakeRequest&) {
        return fakeservice::FakeAnswer::ok(syncPage(100, 500, {7, 8, 9}, true));
    });
    int finished = 0;
    for (const auto& [name, rows] : cases) {
        SCOPED_TRACE(name);
        ATMessageItem stale;
        stale.guid = "stale";
        stale.chatId = 300;
        stale.msgid = 1;
        ASSERT_TRUE(ATMessageDBHelper::insertMessage(stale));
        auto table = ATDatabaseManager::userTableOfSyncTally();
        ASSERT_TRUE(table);
        for (const auto& row : rows)
            ASSERT_TRUE(table->insertOrReplace(row).ok());

        ATMessagePreloadManager::shared().resetForRelaunch();
        ATMessagePreloadManager::shared().syncChatlist();
        ASSERT_TRUE(waitFor([&] { return syncsFinished.load() == finished + 1; }));
        finished++;

        EXPECT_FALSE(ATChatListDBHelper::selectChatListItemWithContactId(300));
        auto row = ATChatListDBHelper::selectChatListItemWithContactId(100);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->unReadCount, 3);
        EXPECT_EQ(storedTallyRows(), 0);
        ASSERT_TRUE(ATDatabaseManager::userTableOfChatList()->deleteAll().ok());
        ASSERT_TRUE(ATMessageDBHelper::deleteAllMessages());
    }
}

// A sign-out drops the tally of the member's unfinished sync.
TEST_F(ATMessagingEndToEnd, SignOutDropsTheStoredTally) {
    std::atomic<int> answered{0};
    service->answerWith("msg.member.msg.sync", [&](const fakeservice::FakeRequest&) {
        if (++answered == 1)
            return fakeservice::FakeAnswer::ok(syncPage(200, 700, {4, 5}, false));
        return fakeservice::FakeAnswer::envelope({{"code", 500}, {"msg", "busy"}});
    });
    ATMessagePreloadManager::shared().syncChatlist();
    ASSERT_TRUE(waitFor([&] { return answered.load() >= 2 && !ATMessagePreloadManager::shared().isSyncChatlist(); }));
    ASSERT_GT(storedTallyRows(), 0);
    signOut();
    signIn(1234);
    EXPECT_EQ(storedTallyRows(), 0);
}

// A chat between two members: the first sync names the peer (its "contacts"), so the chat's row carries the peer's
// name, avatar and id, also when the member's own message comes first; the member's own messages (here from another
// device, not marked seen) are never unread, neither synced nor live.
TEST_F(ATMessagingEndToEnd, APeersNameComesWithTheSyncAndOwnMessagesAreNeverUnread) {
    messaging->addChat(600, 1234, 777);
    messaging->setProfile(777, "李师傅", "http://files.test/li.png");
    messaging->addToHistory(FakeMessaging::chatPacket(600, 1234, "own-1", 40, 40, "我发的第一条"));
    messaging->addToHistory(FakeMessaging::chatPacket(600, 777, "peer-1", 41, 41, "收到"));
    messaging->addToHistory(FakeMessaging::chatPacket(600, 1234, "own-2", 42, 42, "另一台手机发的"));
    connectIM();
    ASSERT_TRUE(waitFor([&] { return syncsFinished.load() == 1; }));

    auto row = ATChatListDBHelper::selectChatListItemWithContactId(600);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->nickname, "李师傅");
    EXPECT_EQ(row->avatarUrl, "http://files.test/li.png");
    EXPECT_EQ(row->contactId, 777);
    EXPECT_EQ(row->unReadCount, 1) << "only the peer's message";
    auto contact = ATContactListDBHelper::selectContactWithGroupId(600, 777);
    ASSERT_TRUE(contact);
    EXPECT_EQ(contact->nickname(), "李师傅");

    messaging->push(FakeMessaging::chatPacket(600, 1234, "own-3", 43, 43, "又一条"));
    messaging->push(FakeMessaging::chatPacket(600, 777, "peer-2", 44, 44, "好的"));
    ASSERT_TRUE(waitFor([&] { return storedCount() == 5; }));
    drainParser();
    EXPECT_EQ(ATChatListDBHelper::selectChatListItemWithContactId(600)->unReadCount, 2);
    EXPECT_EQ(ATChatListDBHelper::selectUnReadMessageCount(), 2);
}
