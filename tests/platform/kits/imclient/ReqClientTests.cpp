// Requests over a real loopback connection to the fake service: answers, identity, cancels, broken connections.
#include "KitFixture.h"

#include "kits/imclient/ConfigApi.h"
#include "kits/imclient/ServiceFrame.h"

#include <thread>

using fakeservice::FakeAnswer;
using fakeservice::FakeService;

// The tests send requests through the request client, let the fake service answer, stall or break
// the connection, and compare what the recorder received with what the service logged.
// ReqClientTest connects the clients before its test bodies run, while ReqClientLimitTest leaves
// that to the body, so that settings or the server can be changed first. Answers arrive
// asynchronously: waitForAnswers has to succeed before answersFor is read, and its count covers
// the whole test, not just the latest request. Waiting on the service's own counters fixes the
// order of events before a cancel or a drop.
class ReqClientTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        connectClients();
    }
};

TEST_F(ReqClientTest, AnswerCarriesTheEnvelopeAndTheServiceSeesTheCurrentIdentity) {
    ConfigApi::setProject("AT_QLY");
    ConfigApi::setEnv("test");
    ConfigApi::setUserAgent("VandleReqUAID/qly/18/iPhone X/tok/IOS/2.1.0/deviceId/123");
    ConfigApi::setCookie("session_id=tok");
    ConfigApi::setUid(123);
    nlohmann::json envelope = {{"code", "0"}, {"msg", "好"}, {"data", {{"name", "张三"}}}};
    service->answer("qly.member.getUserInfo", envelope);

    req->requestWithId(42, "qly.member.getUserInfo", "{\n  \"a\": \"1\"\n}");
    ASSERT_TRUE(waitForAnswers(1));
    auto answers = answersFor(42);
    ASSERT_EQ(answers.size(), 1u);
    // This is the transport code, a number kept apart from the envelope's own "code", which is the
    // string "0" and stays inside the body.
    EXPECT_EQ(answers[0].code, 0u);
    EXPECT_EQ(nlohmann::json::parse(answers[0].body), envelope);

    auto received = service->requests("qly.member.getUserInfo");
    ASSERT_EQ(received.size(), 1u);
    // Compared as raw text, so the line breaks and indentation of the parameters have to survive
    // the trip.
    EXPECT_EQ(received[0].data, "{\n  \"a\": \"1\"\n}");
    EXPECT_EQ(received[0].identity["project"], "AT_QLY");
    EXPECT_EQ(received[0].identity["env"], "test");
    EXPECT_EQ(received[0].identity["cookie"], "session_id=tok");
    EXPECT_EQ(received[0].identity["uid"], 123);

    // Signing out changes the identity; the next request is preceded by the new one on the same connection.
    ConfigApi::setUid(0);
    // A cleared cookie reaches the service as JSON null, not as an empty string, while the uid of
    // a signed-out user stays a number, 0.
    ConfigApi::setCookie(std::nullopt);
    req->requestWithId(43, "qly.member.getUserInfo", "");
    ASSERT_TRUE(waitForAnswers(2));
    received = service->requests("qly.member.getUserInfo");
    ASSERT_EQ(received.size(), 2u);
    EXPECT_TRUE(received[1].identity["cookie"].is_null());
    EXPECT_EQ(received[1].identity["uid"], 0);
    EXPECT_EQ(service->acceptedConnections(), 1u);
}

TEST_F(ReqClientTest, TransportCodeAndBodyPassThroughAsTheServiceSentThem) {
    struct Case {
        const char* method;
        std::uint32_t code;
        const char* body;
    } cases[] = {{"m.param", 1, ""}, {"m.fail", 5, ""}, {"m.html", 0, "<html>502</html>"}, {"m.empty", 0, ""}};
    std::uint32_t id = 1;
    for (const auto& c : cases)
        service->answerRaw(c.method, c.code, c.body);
    // Ids run from 1 to 4 in table order and the checking loop restarts at 1, so an answer is
    // matched by id whatever order it arrives in; "m.html" is id 3, for example.
    for (const auto& c : cases)
        req->requestWithId(static_cast<std::int32_t>(id++), c.method, "");
    ASSERT_TRUE(waitForAnswers(std::size(cases)));
    id = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        auto a = answersFor(id++);
        ASSERT_EQ(a.size(), 1u);
        EXPECT_EQ(a[0].code, c.code);
        // A body that is empty or not JSON leaves the transport code alone: "m.html" gives code 0
        // together with its HTML text, so judging the body is left to the receiver.
        EXPECT_EQ(a[0].body, c.body);
    }
}

TEST_F(ReqClientTest, EmptyMethodIsAParameterErrorAndNothingIsSent) {
    req->requestWithId(9, "", "{}");
    ASSERT_TRUE(waitForAnswers(1));
    // The refusal comes through the delegate like an ordinary answer, so a caller has one place to
    // handle both.
    EXPECT_EQ(answersFor(9).at(0).code, imclient::kTransportParameterError);
    EXPECT_EQ(service->requests().size(), 0u);
}

TEST_F(ReqClientTest, CancelledRequestNeverReachesTheDelegate) {
    service->hold("slow");
    req->requestWithId(1, "slow", "");
    // Without this wait the cancel could run before the request had reached the service, and the
    // test would no longer cover a request in flight.
    ASSERT_TRUE(service->waitUntil([&] { return service->heldCount("slow") == 1; }));
    req->cancel(1);
    ASSERT_TRUE(service->waitUntil([&] { return service->framesOfType("cancel") == 1; }));
    // The result is the number of answers let go. One shows that a late answer to the cancelled
    // request really was produced.
    EXPECT_EQ(service->releaseHeld("slow"), 1u);

    // The late answer to 1 is written before the answer to 2 on the same connection, so once 2 has arrived a
    // delivery of 1 would have shown.
    req->requestWithId(2, "fast", "");
    ASSERT_TRUE(waitForAnswers(1));
    auto answers = recorder->answerList();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].id, 2u);
}

TEST_F(ReqClientTest, DroppedConnectionFailsSentRequestOnceThenReconnects) {
    service->hold("slow");
    req->requestWithId(1, "slow", "");
    ASSERT_TRUE(service->waitUntil([&] { return service->heldCount("slow") == 1; }));
    // The request is known to be held by now, so the drop hits one that was sent and not one still
    // waiting to go out.
    service->dropConnections();
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(answersFor(1).at(0).code, imclient::kTransportConnectionFailed);

    service->answer("qly.brand.list", {{"code", 0}});
    req->requestWithId(2, "qly.brand.list", "");
    ASSERT_TRUE(waitForAnswers(2));
    EXPECT_EQ(answersFor(2).at(0).code, 0u);
    // One connection was dropped and one replaced it.
    EXPECT_EQ(service->acceptedConnections(), 2u);
    // The request whose answer was lost is never sent a second time.
    EXPECT_EQ(service->requestCount("slow"), 1u);
    // Checked after the whole round trip of request 2, by which time a second failure report for
    // request 1 could have shown up.
    EXPECT_EQ(answersFor(1).size(), 1u);
}

TEST_F(ReqClientTest, SocketDroppedMidFrameFailsTheRequest) {
    service->hold("slow");
    req->requestWithId(1, "slow", "");
    ASSERT_TRUE(service->waitUntil([&] { return service->heldCount("slow") == 1; }));
    std::string frame = imclient::encodeFrame({{"type", "resp"}, {"id", 1}, {"data", "{\"code\":0}"}});
    // Half of the frame reaches past the 4-byte header into the payload, so the reader is left
    // waiting for the rest when the socket closes. The part that did arrive must not count as an
    // answer.
    service->pushRaw(frame.substr(0, frame.size() / 2));
    service->dropConnections();
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(answersFor(1).at(0).code, imclient::kTransportConnectionFailed);
}

TEST_F(ReqClientTest, StrayAndMalformedAnswersNeverCompleteTwice) {
    service->hold("slow");
    req->requestWithId(7, "slow", "");
    ASSERT_TRUE(service->waitUntil([&] { return service->heldCount("slow") == 1; }));
    // The id on the wire is read back from the service instead of being assumed to equal the
    // caller's 7.
    std::uint64_t ticket = service->requests("slow").at(0).id;

    service->pushFrame({{"type", "resp"}, {"id", ticket + 1000}, {"code", 0}, {"data", "{}"}}); // unknown id
    service->pushFrame({{"type", "resp"}, {"code", 0}});                                        // no id
    service->pushRaw(imclient::encodeRawFrame("garbage"));
    service->pushFrame({{"type", "state"}, {"state", "zero"}});
    // This frame does name the pending request, so it ends it as a failure instead of leaving the
    // caller waiting.
    service->pushFrame({{"type", "resp"}, {"id", ticket}, {"code", "0"}, {"data", "{}"}}); // code of the wrong type
    ASSERT_TRUE(waitForAnswers(1));
    // A lost connection gives the same code, so the connection count at the end is what shows that
    // the link stayed up.
    EXPECT_EQ(answersFor(7).at(0).code, imclient::kTransportConnectionFailed);

    service->releaseHeld("slow"); // the real answer now finds nothing pending
    req->requestWithId(8, "other", "");
    ASSERT_TRUE(waitForAnswers(2));
    EXPECT_EQ(answersFor(7).size(), 1u);
    EXPECT_EQ(answersFor(8).size(), 1u);
    EXPECT_EQ(service->acceptedConnections(), 1u); // none of it cost the connection
}

TEST_F(ReqClientTest, ConcurrentCallersEachGetTheirOwnAnswer) {
    // The service sends the request data back as the body, so an answer delivered under the wrong
    // id shows in its text.
    service->answerWith("echo", [](const fakeservice::FakeRequest& r) { return FakeAnswer{0, r.data}; });
    constexpr int kThreads = 4;
    constexpr int kPerThread = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < kPerThread; ++i) {
                // Thread t uses the ids from t * 1000 to t * 1000 + 49, so thread 3 has 3000 to
                // 3049 and no two threads share an id. Thread 0 begins with id 0, which has to
                // work like the others.
                int id = t * 1000 + i;
                req->requestWithId(id, "echo", std::to_string(id));
            }
        });
    }
    for (auto& t : threads)
        t.join();
    ASSERT_TRUE(waitForAnswers(kThreads * kPerThread));
    auto answers = recorder->answerList();
    std::set<std::uint32_t> ids;
    for (auto& a : answers) {
        EXPECT_EQ(a.body, std::to_string(a.id));
        ids.insert(a.id);
    }
    // 200 answers with 200 different ids mean that none was lost and none came twice.
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(kThreads * kPerThread));
}

class ReqClientLimitTest : public KitFixture {};

TEST_F(ReqClientLimitTest, OversizedFramesAreRefusedBothWays) {
    // The limit is lowered before connectClients so that it is in place when the clients connect.
    settings.maxFrameBytes = 1024;
    connectClients();

    // Outgoing: refused before it is written.
    req->requestWithId(1, "big", std::string(2000, 'x'));
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(answersFor(1).at(0).code, imclient::kTransportParameterError);

    // Incoming: a header announcing 1 MiB closes the connection; the next request gets a fresh one.
    service->hold("slow");
    req->requestWithId(2, "slow", "");
    ASSERT_TRUE(service->waitUntil([&] { return service->heldCount("slow") == 1; }));
    // Read as a big-endian number the bytes are 0x00100000, or 1048576, far above the limit of
    // 1024. The length 4 must be given because the literal starts with a zero byte and would
    // otherwise make an empty string.
    service->pushRaw(std::string("\x00\x10\x00\x00", 4));
    ASSERT_TRUE(waitForAnswers(2));
    EXPECT_EQ(answersFor(2).at(0).code, imclient::kTransportConnectionFailed);
    req->requestWithId(3, "small", "");
    ASSERT_TRUE(waitForAnswers(3));
    EXPECT_EQ(answersFor(3).at(0).code, 0u);
    // The first connection carried request 2 and the second carried request 3; refusing request 1
    // cost none.
    EXPECT_EQ(service->acceptedConnections(), 2u);
}

TEST_F(ReqClientLimitTest, NoServiceListeningFailsAtOnce) {
    service.reset(); // its port is now closed
    connectClients();
    req->requestWithId(1, "any", "");
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(answersFor(1).at(0).code, imclient::kTransportConnectionFailed);
}

TEST_F(ReqClientLimitTest, SharedConnectionFollowsTheConfiguredAddress) {
    auto second = FakeService::start();
    ASSERT_TRUE(second);
    service->answer("who", {{"code", "0"}, {"data", "first"}});
    second->answer("who", {{"code", "0"}, {"data", "second"}});
    ReqClient shared; // on the process-wide connection
    shared.setDelegate(recorder);

    ConfigApi::setServer("127.0.0.1", service->port());
    shared.requestWithId(1, "who", "");
    // The first answer is awaited before the address changes, since request 1 could otherwise
    // still be under way when the connection moves.
    ASSERT_TRUE(waitForAnswers(1));
    ConfigApi::setServer("127.0.0.1", second->port());
    shared.requestWithId(2, "who", "");
    ASSERT_TRUE(waitForAnswers(2));
    EXPECT_EQ(nlohmann::json::parse(answersFor(1).at(0).body).value("data", ""), "first");
    EXPECT_EQ(nlohmann::json::parse(answersFor(2).at(0).body).value("data", ""), "second");
}
