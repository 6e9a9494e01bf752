// The packet dispatcher without a network: states and waiting packets, duplicates, every bad packet shape of the
// outside input (not JSON, wrong "code", "content" of any kind, huge numbers, the JSON conformance suite) dropped or
// stored without a crash and without losing a stored message, refresh commands, and the short log form. Also the
// voice download queue over the fake HTTP server.
#include "MessagingFixture.h"

#include "Classes/Manager/Database/ATChatListDBHelper.h"
#include "Classes/Manager/Database/ATMessageDBHelper.h"
#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "Classes/Model/ATChatListItem.h"
#include "Classes/Model/ATMessageItem.h"
#include "Classes/Network/Messaging/ATChatLoadManager.h"
#include "Classes/Network/Messaging/ATMessageCenterNotifications.h"
#include "fake-service/http/FakeHttpServer.h"
#include "media/audio/AACFileWriter.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>

using fakeservice::FakeMessaging;

namespace {

std::int64_t storedCount() {
    auto table = ATDatabaseManager::userTableOfMessage();
    return table ? table->count().valueOr(-1) : -1;
}

std::string chat(const std::string& guid, std::int64_t msgid = 1) {
    return FakeMessaging::chatPacket(100, 500, guid, msgid, msgid, "t").dump();
}

} // namespace

class ATMessageParserTest : public MessagingFixture {
protected:
    ATMessageParserManager& parser = ATMessageParserManager::shared();
};

TEST_F(ATMessageParserTest, PacketsWaitUntilLiveAndATimeOutDiscardsThem) {
    parser.updateParserState(0);
    std::vector<std::string> states;
    auto token = parser.addParserStateObserver([&](const std::string& s) { states.push_back(s); });
    parser.receivedOnlineMessage(chat("a"));
    parser.receivedOnlineMessage(chat("a")); // identical texts waiting together: parsed once
    parser.receivedOnlineMessage("");
    EXPECT_EQ(parser.waitingCount(), 2u);
    parser.updateParserState(2);
    parser.updateParserState(2);
    parser.updateParserState(0); // a time-out while syncing: stays "2", the packets go
    EXPECT_EQ(parser.parserState(), "2");
    EXPECT_EQ(parser.waitingCount(), 0u);
    parser.receivedOnlineMessage(chat("b"));
    parser.updateParserState(1);
    drainParser();
    EXPECT_EQ(storedCount(), 1);
    parser.receivedOnlineMessage(chat("b")); // again later: the duplicate check drops it
    drainParser();
    EXPECT_EQ(storedCount(), 1);
    EXPECT_EQ(states, (std::vector<std::string>{"2", "1"}));
    parser.removeParserStateObserver(token);
    EXPECT_EQ(ATChatListDBHelper::selectChatListItemWithContactId(100)->unReadCount, 1);
}

// A flood past the cap asks for a sync at once (it waited for the next reconnect), once per report on its way.
TEST_F(ATMessageParserTest, AFloodPastTheCapAsksForASync) {
    std::atomic<int> asked{0};
    parser.setOverflowHandler([&] { asked++; });
    parser.updateParserState(2); // syncing: every packet waits
    for (std::size_t i = 0; i < ATMessageParserManager::kMaxWaitingPackets; ++i)
        parser.receivedOnlineMessage(chat("f" + std::to_string(i)));
    EXPECT_EQ(asked.load(), 0);
    for (int i = 0; i < 100; ++i)
        parser.receivedOnlineMessage(chat("over" + std::to_string(i)));
    EXPECT_EQ(parser.waitingCount(), ATMessageParserManager::kMaxWaitingPackets);
    ASSERT_TRUE(waitFor([&] { return asked.load() > 0; }));
    EXPECT_EQ(asked.load(), 1);
    parser.setOverflowHandler(nullptr);
    parser.updateParserState(0);
}

TEST_F(ATMessageParserTest, BadPacketsAreDroppedAndNothingStoredIsLost) {
    parser.updateParserState(1);
    parser.parsePacket(chat("keep", 5));
    ASSERT_EQ(storedCount(), 1);
    struct Case {
        const char* packet;
        std::int64_t stored; // messages stored after it
    } cases[] = {
        {"not json", 1},
        {"[1,2,3]", 1},
        {"42", 1},
        {R"({"code": [5]})", 1},
        {R"({"code": {"x": 5}})", 1},
        {R"({"code": "five"})", 1},
        {R"({"code": 5.5})", 1},
        {R"({"code": 99999999999999999999999})", 1},
        {R"({"code": 7, "content": "{}"})", 1},
        {R"({"code": 5, "promsgid": "keep", "content": "{\"type\":0,\"content\":\"overwrite?\"}"})", 1},
        {R"({"code": "5", "promsgid": "c1", "gid": 100, "content": "not json"})", 2},
        {R"({"code": 5, "promsgid": "c2", "gid": 100, "content": [1, 2]})", 3},
        {R"({"code": 5, "promsgid": "c3", "gid": 100, "content": 12})", 4},
        {R"({"code": 5, "promsgid": "c4", "gid": 100, "content": {"type": 3, "width": 1e308, "size": -1}})", 5},
        // A number beyond the double range is not JSON to the reader: the packet goes.
        {R"({"code": 5, "promsgid": "c5", "gid": 1e400})", 5},
        {R"({"code": 5, "promsgid": "c6", "gid": 18446744073709551616, "msgid": "12abc", "time": -1})", 6},
        {R"({"code": 5, "promsgid": "c7"})", 7},
        // Without a key a chat packet cannot be told from others: neither the first nor the next is stored.
        {R"({"code": 5, "gid": 100, "content": "{\"type\":0,\"content\":\"no key\"}"})", 7},
        {R"({"code": 5, "promsgid": "", "gid": 100, "msgid": 9, "content": "{\"type\":0,\"content\":\"x\"}"})", 7},
        {R"({"code": 2, "content": "[]"})", 7},
        {R"({"code": 1, "content": "[]"})", 7},
        {R"({"code": 1, "content": {"type": "1", "command": "page"}})", 7},
    };
    for (const auto& c : cases) {
        parser.parsePacket(c.packet);
        EXPECT_EQ(storedCount(), c.stored) << c.packet;
    }
    auto kept = ATMessageDBHelper::selectMessageWithGuid("keep");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->content, "t");
    auto empty = ATMessageDBHelper::selectMessageWithGuid("c1");
    EXPECT_EQ(empty->msgType, 0u);
    EXPECT_EQ(empty->content, "");

    // Every file of the JSON conformance suite, as a packet and as a packet's content.
    const char* dir = std::getenv("QUILLORY_TESTDATA_DIR");
    ASSERT_TRUE(dir);
    int files = 0;
    for (auto& entry : std::filesystem::directory_iterator(std::string(dir) + "/json-test-suite/test_parsing")) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        parser.parsePacket(body);
        nlohmann::json wrapped = {{"code", 5}, {"promsgid", "j" + std::to_string(files)}, {"content", body}};
        parser.parsePacket(wrapped.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        ++files;
    }
    EXPECT_GT(files, 300);
    EXPECT_TRUE(ATMessageDBHelper::selectMessageWithGuid("keep"));
}

// Packets waiting together are stored in one transaction; each is announced after the commit, in arrival order,
// with the duplicate check and the refused insert seeing the packets before them in the batch.
TEST_F(ATMessageParserTest, PacketsWaitingTogetherAreStoredAsOneBatchInOrder) {
    parser.updateParserState(1);
    parser.parsePacket(chat("stored", 1));
    drainParser();
    std::vector<std::string> told; // guids, or the notification's name
    auto owner = std::make_shared<int>(0);
    auto& center = NSNotificationCenter::defaultCenter();
    center.addObserver(owner, ATMessageCenterDidReceivedMessageNoti, [&](const NSNotification& n) {
        auto m = n.object.as<ATMessageItem>();
        told.push_back(m ? m->guid : "<none>");
    });
    center.addObserver(owner, ATMessageCenterDidReceivedNoticeMessageNoti,
                       [&](const NSNotification&) { told.push_back("notice"); });
    center.addObserver(owner, ATMessageCenterOfOrderGrabbed, [&](const NSNotification&) { told.push_back("grab"); });
    waitFor([] { return false; }, 0.05); // the first packet's notification has come and gone
    told.clear();

    parser.updateParserState(2); // syncing: the packets wait, then go as one batch
    for (const std::string& packet : {
             chat("b1", 2),
             chat("stored", 3), // a duplicate of a message stored before
             std::string("not json"),
             std::string(R"({"code": 1, "content": {"type": 1, "command": {"page": 3, "task_id": 5}}})"),
             chat("b2", 4),
             chat("b1", 5), // a duplicate of one earlier in the same batch, in another text
             FakeMessaging::noticePacket(7, 7, 901, "notice").dump(),
             chat("b3", 6),
         })
        parser.receivedOnlineMessage(packet);
    parser.updateParserState(1);
    drainParser();
    // The main loop moves the manual clock to each slot's time once nothing else is on its way.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return told.size() == 5; }, 1.0));
    waitFor([] { return false; }, 0.05);
    EXPECT_EQ(told, (std::vector<std::string>{"b1", "grab", "b2", "notice", "b3"}));
    EXPECT_EQ(storedCount(), 4);
    EXPECT_EQ(ATChatListDBHelper::selectChatListItemWithContactId(100)->unReadCount, 4);
    center.removeObserver(owner.get());
}

// With the app's pause, the packets waiting together are all stored before the first is announced; the
// announcements then follow one a pause, one slot for every packet taken (the bad one too), in arrival order, and a
// drain scheduled meanwhile does not start a second round beside them.
TEST_F(ATMessageParserTest, WithThePauseTheBatchIsStoredAtOnceAndAnnouncedOneAPause) {
    const double pause = ATMessageParserManager::kDefaultPacketPause;
    parser.setPacketPause(pause);
    std::vector<std::pair<std::string, double>> told; // what, and when on the clock
    std::int64_t storedAtFirst = -1;
    auto owner = std::make_shared<int>(0);
    auto& center = NSNotificationCenter::defaultCenter();
    center.addObserver(owner, ATMessageCenterDidReceivedMessageNoti, [&](const NSNotification& n) {
        if (told.empty())
            storedAtFirst = storedCount();
        auto m = n.object.as<ATMessageItem>();
        told.emplace_back(m ? m->guid : "<none>", clock.now());
    });
    center.addObserver(owner, ATMessageCenterOfOrderGrabbed,
                       [&](const NSNotification&) { told.emplace_back("grab", clock.now()); });

    parser.updateParserState(2);
    for (const std::string& packet :
         {chat("p1", 1), std::string("not json"),
          std::string(R"({"code": 1, "content": {"type": 1, "command": {"page": 3}}})"), chat("p2", 2), chat("p3", 3)})
        parser.receivedOnlineMessage(packet);
    parser.updateParserState(1);
    ASSERT_TRUE(waitFor([&] { return !told.empty(); }));
    parser.receivedOnlineMessage(chat("late", 4)); // schedules a drain while the slots are under way
    // The main loop moves the manual clock to each slot's time once nothing else is on its way.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return told.size() == 5; }, 1.0));
    EXPECT_EQ(storedAtFirst, 3);

    const std::vector<std::pair<const char*, int>> expected = {
        {"p1", 0}, {"grab", 2}, {"p2", 3}, {"p3", 4}, {"late", 5}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(told[i].first, expected[i].first);
        EXPECT_GE(told[i].second - told[0].second, expected[i].second * pause - 1e-6);
    }
    // The last slot's pause runs out on this test's clock, so no drain of this test is left for the next one.
    RunLoop::main().runUntil([] { return false; }, 2 * pause);
    center.removeObserver(owner.get());
}

// A member who signs out (another signs in) while a batch is announced hears nothing more of it; what was stored
// stays in the first member's records.
TEST_F(ATMessageParserTest, APacedBatchStopsAnnouncingWhenTheMemberChanges) {
    parser.setPacketPause(ATMessageParserManager::kDefaultPacketPause);
    std::vector<std::string> told;
    auto owner = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(owner, ATMessageCenterDidReceivedMessageNoti,
                                                      [&](const NSNotification& n) {
                                                          auto m = n.object.as<ATMessageItem>();
                                                          told.push_back(m ? m->guid : "<none>");
                                                      });
    parser.updateParserState(2);
    for (const char* guid : {"m1", "m2", "m3"})
        parser.receivedOnlineMessage(chat(guid));
    parser.updateParserState(1);
    ASSERT_TRUE(waitFor([&] { return !told.empty(); }));
    {
        std::lock_guard lock(accountMutex);
        account = std::make_shared<ATAccount>(*account);
        account->uid = 4321;
    }
    RunLoop::main().runUntil([] { return false; }, 0.3); // on the clock, well past the batch's last slot
    EXPECT_EQ(told, std::vector<std::string>{"m1"});
    NSNotificationCenter::defaultCenter().removeObserver(owner.get());
    std::lock_guard lock(accountMutex);
    account->uid = 1234;
}

// A batch whose transaction is lost as a whole (here a trigger rolls it back) is rolled back and stored packet by
// packet: only the packet that cannot be stored is missing, nothing is announced twice.
TEST_F(ATMessageParserTest, ABatchLostAsAWholeIsStoredPacketByPacket) {
    parser.updateParserState(1);
    parser.parsePacket(chat("kept", 1));
    drainParser();
    auto db = ATDatabaseManager::userDatabaseForTransactionUse();
    ASSERT_TRUE(db);
    const std::string table = ATDatabaseManager::userTableOfMessage()->name();
    ASSERT_TRUE(db->executeScript("CREATE TEMP TRIGGER boom BEFORE INSERT ON " + table +
                                  " WHEN NEW.guid = 'boom' BEGIN SELECT RAISE(ROLLBACK, 'boom'); END")
                    .ok());
    std::vector<std::string> told;
    auto owner = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(owner, ATMessageCenterDidReceivedMessageNoti,
                                                      [&](const NSNotification& n) {
                                                          auto m = n.object.as<ATMessageItem>();
                                                          told.push_back(m ? m->guid : "<none>");
                                                      });
    waitFor([] { return false; }, 0.05);
    told.clear();

    parser.parsePackets({chat("a", 2), chat("boom", 3), chat("b", 4)});
    ASSERT_TRUE(waitFor([&] { return told.size() == 2; }));
    waitFor([] { return false; }, 0.05);
    EXPECT_EQ(told, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(storedCount(), 3);
    EXPECT_TRUE(ATMessageDBHelper::selectMessageWithGuid("kept"));
    EXPECT_FALSE(ATMessageDBHelper::selectMessageWithGuid("boom"));
    EXPECT_EQ(ATChatListDBHelper::selectChatListItemWithContactId(100)->unReadCount, 3);
    ASSERT_TRUE(db->executeScript("DROP TRIGGER boom").ok());
    NSNotificationCenter::defaultCenter().removeObserver(owner.get());
}

TEST_F(ATMessageParserTest, RefreshCommandsAndShortLogForm) {
    int refreshed = 0;
    parser.setAccountRefresh([&] { refreshed++; });
    std::vector<std::string> posts;
    std::vector<std::string> tasks;
    auto owner = std::make_shared<int>(0);
    for (const char* name :
         {ATMessageCenterOfSignUpCheckedNoti, ATMessageCenterOfAuthChecked, ATMessageCenterOfOrderGrabbed}) {
        NSNotificationCenter::defaultCenter().addObserver(owner, name, [&](const NSNotification& n) {
            posts.push_back(n.name);
            if (n.name == ATMessageCenterOfOrderGrabbed) {
                auto id = n.object.as<std::string>();
                tasks.push_back(id ? *id : "<none>");
            }
        });
    }
    for (const char* packet : {
             R"({"code": 1, "content": "{\"type\": 1, \"command\": {\"page\": 1}}"})",
             R"({"code": 1, "content": {"type": "1", "command": {"page": "2"}}})",
             R"({"code": 1, "content": {"type": 1, "command": {"page": 3, "task_id": 88}}})",
             R"({"code": 1, "content": {"type": 1, "command": {"page": 3}}})",
             R"({"code": 1, "content": {"type": 1, "command": {"page": 3, "task_id": "70001"}}})",
             R"({"code": 1, "content": {"type": 1, "command": {"page": 3, "task_id": {"id": 1}}}})",
             R"({"code": 1, "content": {"type": 1, "command": {"page": 3, "task_id": 1.5}}})",
             R"({"code": 1, "content": {"type": 2, "command": {"page": 1}}})",
             R"({"code": 1, "content": {"type": 1, "command": {"page": 4}}})",
         })
        parser.parsePacket(packet);
    ASSERT_TRUE(waitFor([&] { return posts.size() == 7; }));
    waitFor([] { return false; }, 0.05);
    EXPECT_EQ(posts, (std::vector<std::string>{ATMessageCenterOfSignUpCheckedNoti, ATMessageCenterOfAuthChecked,
                                               ATMessageCenterOfOrderGrabbed, ATMessageCenterOfOrderGrabbed,
                                               ATMessageCenterOfOrderGrabbed, ATMessageCenterOfOrderGrabbed,
                                               ATMessageCenterOfOrderGrabbed}));
    // The grab notice names its task as text; a number becomes text, anything else names no task.
    EXPECT_EQ(tasks, (std::vector<std::string>{"88", "<none>", "70001", "<none>", "<none>"}));
    EXPECT_EQ(refreshed, 2);
    parser.setAccountRefresh({});

    std::string secret = R"({"code":5,"content":"{\"content\":\"my bank pin is 1234\"}"})";
    std::string shortText = ATMessageParserManager::shortForm(secret);
    EXPECT_EQ(shortText.find("1234"), std::string::npos);
    EXPECT_EQ(shortText.rfind(std::to_string(secret.size()) + " bytes #", 0), 0u);
}

TEST_F(ATMessageParserTest, VoiceDownloadsOneAtATimeWithSafeNamesAndRetries) {
    FakeHttpServer http;
    ASSERT_TRUE(http.start());
    http.serveFile("/v/a.amr", "AMR-A");
    http.serveFile("/v/b.amr", "AMR-B");
    auto& loader = ATChatLoadManager::shared();
    loader.setDurationReader([](const std::string&) { return 3; });
    std::vector<std::string> finished;
    auto owner = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(
        owner, IDNotificationVoiceDownloadFinish,
        [&](const NSNotification& n) { finished.push_back(n.object.as<ATMessageItem>()->guid); });
    auto voice = [&](const std::string& guid, const std::string& url) {
        auto m = std::make_shared<ATMessageItem>();
        m->guid = guid;
        m->msgType = ATMessageItem::kTypeVoice;
        m->fileurl = url;
        EXPECT_TRUE(ATMessageDBHelper::insertMessage(*m));
        return m;
    };
    auto a = voice("va", http.baseUrl() + "/v/a.amr");
    auto b = voice("vb", http.baseUrl() + "/v/b.amr");
    loader.loadAudioMessage(a);
    loader.loadAudioMessage(a);
    loader.loadAudioMessage(b);
    ASSERT_TRUE(waitFor([&] { return finished.size() == 2; }))
        << http.requestCount("/v/a.amr") << " " << http.requestCount("/v/b.amr") << " " << loader.queuedCount();
    EXPECT_EQ(finished, (std::vector<std::string>{"va", "vb"}));
    EXPECT_EQ(http.requestCount("/v/a.amr"), 1u);
    auto stored = ATMessageDBHelper::selectMessageWithGuid("va");
    EXPECT_EQ(stored->duration, 3);
    EXPECT_EQ(stored->filepath().rfind(ATFileManagerHelper::voiceDirectoryPathOfCurrentUser() + "/", 0), 0u);
    EXPECT_NE(stored->filepath().find("_a.amr"), std::string::npos);
    std::ifstream file(stored->filepath());
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "AMR-A");

    // Names that would leave the folder, and two addresses with one last part.
    auto n1 = ATChatLoadManager::voiceFileNameForURL("http://h/x/..%2F..%2Fetc%2Fpasswd");
    auto n2 = ATChatLoadManager::voiceFileNameForURL("http://h/y/../../a.amr");
    auto n3 = ATChatLoadManager::voiceFileNameForURL("http://h/z/a.amr");
    for (const auto& n : {n1, n2, n3}) {
        EXPECT_EQ(n.find('/'), std::string::npos) << n;
        EXPECT_NE(n.substr(9, 1), ".") << n;
    }
    EXPECT_NE(n2, n3);

    // A file that fails every time: six attempts, spaced, then the queue goes on; the row is not touched.
    http.answerPath("/v/bad.amr", {500, "no", "text/plain", {}});
    auto bad = voice("vbad", http.baseUrl() + "/v/bad.amr");
    auto after = voice("vafter", http.baseUrl() + "/v/b.amr");
    loader.loadAudioMessage(bad);
    loader.loadAudioMessage(after);
    ASSERT_TRUE(waitFor([&] {
        clock.advance(1);
        return finished.size() == 3;
    }));
    EXPECT_EQ(http.requestCount("/v/bad.amr"), 6u);
    EXPECT_EQ(ATMessageDBHelper::selectMessageWithGuid("vbad")->storedFilepath(), "");

    // A file the server does not have is dropped after its first answer, with no retries waited for.
    bool gone = false, goneResult = true;
    loader.loadVoiceFile(http.baseUrl() + "/v/none.amr", sandbox.path("none.amr"), [&](bool ok) {
        gone = true;
        goneResult = ok;
    });
    ASSERT_TRUE(waitFor([&] { return gone; }));
    EXPECT_FALSE(goneResult);
    EXPECT_EQ(http.requestCount("/v/none.amr"), 1u);
    loader.setDurationReader({});
}

// Without a reader of its own the queue reads the length of the downloaded voice with the voice recorder's reader:
// a real AAC voice gets its rounded seconds, bytes that do not decode get 1.
TEST_F(ATMessageParserTest, VoiceDownloadsReadTheirLengthFromTheFile) {
    FakeHttpServer http;
    ASSERT_TRUE(http.start());
    PcmAudio tone;
    tone.sampleRate = 16000;
    tone.samples.assign(16000 * 13 / 5, 0); // 2.6 s
    for (std::size_t i = 0; i < tone.samples.size(); ++i)
        tone.samples[i] = static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * 330 * double(i) / 16000));
    const std::string made = sandbox.path("made.aac");
    ASSERT_TRUE(AACFileWriter::writeFile(made, tone));
    std::ifstream in(made, std::ios::binary);
    http.serveFile("/v/real.aac", std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    http.serveFile("/v/junk.aac", "not a voice");
    auto& loader = ATChatLoadManager::shared();
    loader.setDurationReader({});
    for (const auto& [guid, path, seconds] : {std::tuple{"vreal", "/v/real.aac", 3}, {"vjunk", "/v/junk.aac", 1}}) {
        auto m = std::make_shared<ATMessageItem>();
        m->guid = guid;
        m->msgType = ATMessageItem::kTypeVoice;
        m->fileurl = http.baseUrl() + path;
        ASSERT_TRUE(ATMessageDBHelper::insertMessage(*m));
        loader.loadAudioMessage(m);
        ASSERT_TRUE(waitFor([&] { return !ATMessageDBHelper::selectMessageWithGuid(guid)->storedFilepath().empty(); }));
        EXPECT_EQ(ATMessageDBHelper::selectMessageWithGuid(guid)->duration, seconds) << path;
    }
}
