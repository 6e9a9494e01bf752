// The service relaying between members over real connections: sends pushed to the other member only, sync pages
// per member, read receipts and revokes reaching the other side's next sync, the scripted member that answers,
// the chat a send goes to, and the fixture's chats and peers.
#include "fake-service/core/FakeMember.h"
#include "fake-service/core/FakeMessaging.h"
#include "fake-service/core/FakeService.h"

#include <gtest/gtest.h>

#include <atomic>

using fakeservice::FakeMember;
using fakeservice::FakeMessaging;

namespace {

class Relay : public ::testing::Test {
protected:
    void SetUp() override {
        service = fakeservice::FakeService::start();
        ASSERT_TRUE(service);
        messaging = std::make_unique<FakeMessaging>(*service);
        messaging->setClock([this] { return now.load(); });
        messaging->addChat(70, 1234, 5678);
        messaging->addChat(71, 9000, 9001);
    }
    std::unique_ptr<FakeMember> member(std::int64_t uid) {
        auto m = FakeMember::signIn(service->port(), uid);
        EXPECT_TRUE(m) << uid;
        return m;
    }
    // A member's sync page from `version` on (one page is enough here).
    static nlohmann::json syncFrom(FakeMember& m, std::int64_t version) {
        auto envelope = m.call("msg.member.msg.sync", {{"max_ver", std::to_string(version)}, {"code", "2,5"}});
        return envelope ? envelope->value("data", nlohmann::json()).value("list", nlohmann::json::array())
                        : nlohmann::json::array();
    }
    static std::int64_t number(const nlohmann::json& v) {
        return v.is_string() ? std::stoll(v.get<std::string>()) : v.get<std::int64_t>();
    }

    std::atomic<std::int64_t> now{1700000000};
    std::unique_ptr<fakeservice::FakeService> service;
    std::unique_ptr<FakeMessaging> messaging;
};

} // namespace

TEST_F(Relay, SendsReachTheOtherMemberOnlyAndSyncPerMember) {
    messaging->addToHistory(FakeMessaging::noticePacket(1, 1, 3, "公告")); // a packet of no chat: everyone's
    auto a = member(1234), b = member(5678), c = member(9000);
    ASSERT_TRUE(a && b && c);

    auto sent = a->sendText("g-1", "你好");
    ASSERT_TRUE(sent);
    ASSERT_TRUE(b->waitForReceived(1));
    auto packet = b->received()[0];
    EXPECT_EQ(number(packet["gid"]), 70);
    EXPECT_EQ(number(packet["guid"]), 1234);
    EXPECT_EQ(packet["promsgid"], "g-1");
    EXPECT_EQ(number(packet["msgid"]), number((*sent)["msgid"]));
    EXPECT_EQ(number((*sent)["time"]), 1700000000);
    EXPECT_EQ(FakeMember::textOf(packet), "你好");

    // The same client id again (a retried send) is answered alike and relayed once.
    auto again = a->sendText("g-1", "你好");
    ASSERT_TRUE(again);
    EXPECT_EQ((*again)["msgid"], (*sent)["msgid"]);
    ASSERT_TRUE(b->sendText("g-2", "在的"));
    ASSERT_TRUE(a->waitForReceived(1));
    EXPECT_EQ(FakeMember::textOf(a->received()[0]), "在的");
    EXPECT_EQ(b->received().size(), 1u);
    // A person speaking as a member from the service's side takes the same way.
    EXPECT_GT(messaging->sendAs(5678, "现场见"), 0);
    EXPECT_EQ(messaging->sendAs(4242, "无人"), 0) << "no chat";
    ASSERT_TRUE(a->waitForReceived(2));
    EXPECT_EQ(FakeMember::textOf(a->received()[1]), "现场见");
    EXPECT_TRUE(c->received().empty());

    // Each member's sync: the notice, and only the chats the member belongs to; the sender's own copy is seen.
    auto pageA = syncFrom(*a, 0), pageC = syncFrom(*c, 0);
    ASSERT_EQ(pageA.size(), 4u);
    EXPECT_EQ(number(pageA[0]["code"]), 2);
    EXPECT_EQ(number(pageA[1]["state"]), 1) << "own message";
    EXPECT_EQ(number(pageA[2]["state"]), 0) << "the other member's message is unseen";
    ASSERT_EQ(pageC.size(), 1u);
    EXPECT_EQ(number(pageC[0]["code"]), 2);
}

TEST_F(Relay, ReadReceiptsAndRevokesReachTheOtherSidesNextSync) {
    auto a = member(1234), b = member(5678);
    ASSERT_TRUE(a && b);
    auto first = a->sendText("g-1", "第一条"), second = a->sendText("g-2", "第二条");
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(b->waitForReceived(2));
    const std::int64_t seen = number(b->received()[1]["version"]);

    // A read receipt from the sender itself or for an unknown id changes nothing; the receiver's marks the message.
    ASSERT_TRUE(a->markRead({number((*first)["msgid"])}));
    ASSERT_TRUE(b->markRead({number((*first)["msgid"]), 999}));
    auto readCopies = syncFrom(*a, seen);
    ASSERT_EQ(readCopies.size(), 1u);
    EXPECT_EQ(readCopies[0]["promsgid"], "g-1");
    EXPECT_EQ(number(readCopies[0]["read_state"]), 1);
    EXPECT_GT(number(readCopies[0]["version"]), seen);

    // Revoke: only the sender, only within 300 s.
    const std::int64_t secondId = number((*second)["msgid"]);
    EXPECT_EQ(messaging->revoke(5678, secondId), FakeMessaging::Revoke::NotSender);
    EXPECT_EQ(messaging->revoke(1234, 424242), FakeMessaging::Revoke::Unknown);
    now += 299;
    EXPECT_EQ(messaging->revokeEnvelope(1234, secondId)["code"], 0);
    now += 1;
    EXPECT_EQ(messaging->revoke(1234, number((*first)["msgid"])), FakeMessaging::Revoke::TooLate);

    const std::int64_t afterRead = number(readCopies[0]["version"]);
    auto forB = syncFrom(*b, afterRead), forA = syncFrom(*a, afterRead);
    ASSERT_EQ(forB.size(), 1u);
    ASSERT_EQ(forA.size(), 1u);
    auto content = nlohmann::json::parse(forB[0]["content"].get<std::string>());
    EXPECT_EQ(content["type"], "120");
    EXPECT_EQ(content["content"], "对方撤回了一条消息");
    EXPECT_EQ(FakeMember::textOf(forA[0]), "你撤回了一条消息");
    EXPECT_EQ(forA[0]["promsgid"], "g-2") << "the revoked copy replaces the stored message by its client id";
}

TEST_F(Relay, ScriptedPeerReadsAndAnswersInTurn) {
    messaging->addChat(20001, 1234, 20001);
    messaging->addPeer(20001, {"收到", "好的"});
    auto a = member(1234);
    ASSERT_TRUE(a);
    // The member is in two chats: the history request names the one it is in.
    auto page = a->call("msg.member.msg.record", {{"srcid", "20001"}, {"code", "5"}, {"msgid", "0"}, {"num", "15"}});
    ASSERT_TRUE(page);
    EXPECT_TRUE((*page)["data"].empty());
    for (const char* text : {"一", "二", "三"})
        ASSERT_TRUE(a->sendText(std::string("p-") + text, text));
    ASSERT_TRUE(a->waitForReceived(3));
    std::vector<std::string> replies;
    for (const auto& p : a->received()) {
        replies.push_back(FakeMember::textOf(p));
        EXPECT_EQ(number(p["gid"]), 20001);
        EXPECT_EQ(number(p["guid"]), 20001);
    }
    EXPECT_EQ(replies, (std::vector<std::string>{"收到", "好的", "收到"}));
    auto history = messaging->chatHistory(20001, 1234);
    ASSERT_EQ(history.size(), 6u);
    for (const auto& p : history) {
        if (number(p["guid"]) == 1234) {
            EXPECT_EQ(number(p["read_state"]), 1) << "the peer read it";
        }
    }

    // Older pages of the chat: the newest `num` before the given id, oldest first.
    const std::int64_t fourth = number(history[3]["msgid"]);
    auto older = a->call("msg.member.msg.record",
                         {{"srcid", "20001"}, {"code", "5"}, {"msgid", std::to_string(fourth)}, {"num", "2"}});
    ASSERT_TRUE(older);
    ASSERT_EQ((*older)["data"].size(), 2u);
    EXPECT_LT(number((*older)["data"][0]["msgid"]), number((*older)["data"][1]["msgid"]));
    EXPECT_LT(number((*older)["data"][1]["msgid"]), fourth);
    EXPECT_TRUE(messaging->chatHistory(70, 1234).empty()) << "nothing went to the first chat";
}

TEST(FakeMessagingFixture, ChatsPeersAndSeededSyncFromAFixtureFile) {
    auto service = fakeservice::FakeService::start();
    ASSERT_TRUE(service);
    FakeMessaging messaging(*service);
    std::vector<std::string> errors;
    messaging.loadFixture(nlohmann::json::parse(R"({
        "chats": [{"gid": "20001", "members": [1234, "20001"]}, {"gid": 5}, "x"],
        "peers": {"20001": {"nickname": "李工长", "replies": ["收到", 7]}, "abc": {}},
        "methods": {"msg.member.msg.sync": {"code": "0", "data": {"end": 1, "list": [
            {"code": 5, "gid": "20001", "guid": "20001", "promsgid": "w-1", "msgid": "1001", "version": "1",
             "content": "{\"type\":0,\"content\":\"旧消息\"}"},
            {"code": 2, "msgid": "5001", "version": "1", "content": "{}"}, 3]}}}
    })"),
                          &errors);
    EXPECT_EQ(errors.size(), 3u) << "two bad chats and a peer without a uid";
    auto history = messaging.chatHistory(20001, 1234);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(FakeMember::textOf(history[0]), "旧消息");

    auto a = FakeMember::signIn(service->port(), 1234);
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->sendText("n-1", "明天几点？"));
    ASSERT_TRUE(a->waitForReceived(1));
    EXPECT_EQ(FakeMember::textOf(a->received()[0]), "收到");
    auto sync = a->call("msg.member.msg.sync", {{"max_ver", "0"}, {"code", "2,5"}});
    ASSERT_TRUE(sync);
    EXPECT_EQ((*sync)["data"]["list"].size(), 4u) << "seeded message and notice, the send and the answer";
    EXPECT_GT(std::stoll((*sync)["data"]["list"][2]["version"].dump()), 1) << "new versions follow the seeded ones";
}

// Members of the fixtures sign in with their own phone and code and are answered as themselves; an unknown phone
// keeps the fixed answer, a member's wrong code is refused.
TEST_F(Relay, FixtureMembersSignInWithTheirOwnPhoneAndCode) {
    messaging->loadFixture(nlohmann::json::parse(R"({
        "methods": {
            "qly.login.userApp": {"code": "0", "msg": "", "data": {"uid": 10001, "session_token": "fixed",
                                  "tel": "1", "user_info": {"true_name": "固定", "profession_state": 0}}},
            "qly.member.getUserInfo": {"code": "0", "msg": "", "data": {"uid": 10001, "user_info": {}}}},
        "members": [{"tel": "13800000000", "code": "1234", "uid": 1234, "name": "王师傅"},
                    {"tel": "13700000000", "uid": 5678, "name": "赵师傅", "profession_state": 1},
                    {"tel": "", "uid": 9}]})"));
    auto caller = member(9000);
    ASSERT_TRUE(caller);
    struct Case {
        std::string phone, code;
        std::string answerCode;
        std::int64_t uid;
        std::string name;
    };
    const Case cases[] = {
        {"13800000000", "1234", "0", 1234, "王师傅"},
        {"13800000000", "0000", "1", 0, ""},
        {"13700000000", "any", "0", 5678, "赵师傅"},
        {"13500000000", "1", "0", 10001, "固定"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phone + "/" + c.code);
        auto envelope = caller->call("qly.login.userApp", {{"phone", c.phone}, {"smscode", c.code}});
        ASSERT_TRUE(envelope);
        EXPECT_EQ((*envelope)["code"], c.answerCode);
        if (c.uid == 0)
            continue;
        const auto& data = (*envelope)["data"];
        EXPECT_EQ(number(data["uid"]), c.uid);
        EXPECT_EQ(data["user_info"]["true_name"], c.name);
    }
    auto envelope = caller->call("qly.login.userApp", {{"phone", "13700000000"}, {"smscode", "x"}});
    EXPECT_EQ((*envelope)["data"]["user_info"]["profession_state"], 1);
    EXPECT_EQ((*envelope)["data"]["session_token"], "fake-session-5678");

    // The refresh answers the member of the connection.
    auto zhao = member(5678);
    ASSERT_TRUE(zhao);
    auto info = zhao->call("qly.member.getUserInfo", nlohmann::json::object());
    ASSERT_TRUE(info);
    EXPECT_EQ(number((*info)["data"]["uid"]), 5678);
}

TEST_F(Relay, SyncPagesFollowTheirRepullTokenAcrossAChangedHistory) {
    // 45 packets in version order (packets of no chat: every member's).
    for (std::int64_t i = 1; i <= 45; ++i)
        messaging->addToHistory(
            FakeMessaging::chatPacket(70, 5678, "p-" + std::to_string(i), i, i, "text " + std::to_string(i)));
    messaging->setPageSize(20);
    auto a = member(1234);
    ASSERT_TRUE(a);
    auto page = [&](const std::string& repull) {
        nlohmann::json params = {{"max_ver", "0"}, {"code", "2,5"}};
        if (!repull.empty())
            params["repull"] = repull;
        auto envelope = a->call("msg.member.msg.sync", params);
        return envelope ? envelope->value("data", nlohmann::json::object()) : nlohmann::json::object();
    };
    std::vector<std::string> seen;
    auto take = [&](const nlohmann::json& p) {
        for (const auto& packet : p.value("list", nlohmann::json::array()))
            seen.push_back(packet.value("promsgid", std::string()));
    };
    auto first = page("");
    take(first);
    ASSERT_EQ(first["end"], 0);
    // The history changes between pages: the next page is found by counting again, and still starts after the last.
    messaging->addToHistory(FakeMessaging::chatPacket(70, 5678, "p-46", 46, 46, "late"));
    auto second = page(first.value("repull", std::string()));
    take(second);
    ASSERT_EQ(second["end"], 0);
    auto third = page(second.value("repull", std::string()));
    take(third);
    EXPECT_EQ(third["end"], 1);
    EXPECT_FALSE(third.contains("repull"));

    std::vector<std::string> expected;
    for (int i = 1; i <= 46; ++i)
        expected.push_back("p-" + std::to_string(i));
    EXPECT_EQ(seen, expected);
}
