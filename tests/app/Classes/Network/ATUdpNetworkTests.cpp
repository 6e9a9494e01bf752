// The request channel against the fake service: the envelope table, ids, cancels, common parameters and signing.
#include "NetworkFixture.h"

#include "Classes/Network/ATRequestSignature.h"
#include "foundation/BackgroundWork.h"
#include "foundation/Json.h"
#include "foundation/MD5.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/Random.h"

#include <set>
#include <thread>

namespace {

// Drives an ATUdpNetwork against the fixture's service and checks what its callbacks report. Tests
// usually first tell the service how to treat a method, then call send(), then turn the main loop
// until the result is in. send() files each completion by name and also appends it to the
// delegate's event list, where error callbacks land too, so one list shows the order of both
// kinds. That list and the completions map have no lock and rely on main-thread callbacks, while
// log lines are guarded by a mutex. Where a completion must not come, a later request or the
// pending count shows that the wait is over.
struct Completion {
    unsigned status = 99;
    std::int32_t code = 99;
    std::optional<std::string> message;
    std::optional<nlohmann::json> data;
    bool onMain = false;
};

// Stands in for the app's side of the channel. An error is recorded without a lock, so the thread
// check in its callback also guards the list itself.
class RecordingDelegate : public ATUdpNetworkCallbackDelegate {
public:
    std::optional<nlohmann::json> udpNetworkPreParamer() override { return common; }
    void udpNetworkOutputLog(const std::string& line) override {
        std::lock_guard lock(mutex);
        logs.push_back(line);
    }
    void udpNetworkCommonReqErrorCallback(const std::string& code) override {
        EXPECT_TRUE(RunLoop::isMainThread());
        events.push_back("error:" + code);
    }

    // No value means there are no common parameters at all, which differs from an empty object.
    // Tests change it between sends, so each request must take its copy during the call.
    std::optional<nlohmann::json> common;
    std::mutex mutex;
    std::vector<std::string> logs;
    std::vector<std::string> events; // main thread only
};

} // namespace

class ATUdpNetworkTest : public NetworkFixture {
protected:
    void SetUp() override {
        NetworkFixture::SetUp();
        network = makeNetwork();
        network->setCallbackDelegate(delegate);
    }

    // Sends one request and records its completion under `tag` in the delegate's event list.
    std::int32_t send(const std::string& method, const nlohmann::json& params = nullptr, const std::string& tag = "") {
        // The name is the key of the completion, so two sends under one name would overwrite each
        // other's result. It is captured by value because the callback runs after this function
        // has returned.
        auto name = tag.empty() ? method : tag;
        return network->reqWithInterface(method, params,
                                         [this, name](unsigned status, std::int32_t code,
                                                      const std::optional<std::string>& message,
                                                      const std::optional<nlohmann::json>& data) {
                                             completions[name] = {status, code, message, data, RunLoop::isMainThread()};
                                             delegate->events.push_back("done:" + name);
                                         });
    }

    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<ATUdpNetwork> network;
    std::map<std::string, Completion> completions;
};

TEST_F(ATUdpNetworkTest, AnswersMapToCompletionsRowByRow) {
    // Each row is one answer and the completion it must produce. The body decides only when the
    // transport result is 0; the non-zero rows have an empty body and end with code -1.
    struct Row {
        const char* method;
        std::uint32_t transport;
        const char* body;
        unsigned status;
        std::int32_t code;
        std::optional<std::string> message;
        std::optional<nlohmann::json> data;
        std::optional<std::string> errorCode; // the error callback's text, when it is called
    };
    const nlohmann::json payload = {{"name", "李"}};
    // "data" nested far deeper than any reader walks safely, and nested just inside the reader's bound.
    const std::string deep = R"({"code":0,"data":)" + std::string(10000, '[') + std::string(10000, ']') + "}";
    // The object around "data" is one level itself, so kMaxDepth - 1 arrays inside it bring the
    // whole body to exactly kMaxDepth.
    const std::string nested = std::string(Json::kMaxDepth - 1, '[') + std::string(Json::kMaxDepth - 1, ']');
    const std::string nestedBody = R"({"code":0,"data":)" + nested + "}";
    // Success goes by the code's text, not its number: "0" succeeds, while "00" also gives code 0
    // but fails with status 3 and reaches the error callback. "2001x" yields its leading digits,
    // 2001. A null "data" arrives as JSON null, an absent one as no value. The rows keep bare
    // pointers into deep and nestedBody, so those strings must outlive the table.
    const Row rows[] = {
        {"t.param", 1, "", 3, -1, "参数错误", std::nullopt, std::nullopt},
        {"t.timeout", 3, "", 3, -1, "请求超时，请稍后重试", std::nullopt, std::nullopt},
        {"t.transport", 2, "", 3, -1, "请求超时，请稍后重试", std::nullopt, std::nullopt},
        {"t.empty", 0, "", 3, -1, "请求失败，请稍后重试", std::nullopt, std::nullopt},
        {"t.html", 0, "<html>502</html>", 3, -2, "Json解析错误", std::nullopt, std::nullopt},
        {"t.array", 0, "[0]", 3, -2, "Json解析错误", std::nullopt, std::nullopt},
        {"t.nocode", 0, R"({"msg":"x","data":1})", 3, -2, "Json解析错误", std::nullopt, std::nullopt},
        {"t.boolcode", 0, R"({"code":false})", 3, -2, "Json解析错误", std::nullopt, std::nullopt},
        {"t.zero", 0, R"({"code":0,"msg":"好","data":{"name":"李"}})", 0, 0, "好", payload, std::nullopt},
        {"t.zerotext", 0, R"({"code":"0","msg":"好","data":{"name":"李"}})", 0, 0, "好", payload, std::nullopt},
        {"t.bare", 0, R"({"code":0})", 0, 0, std::nullopt, std::nullopt, std::nullopt},
        {"t.nulldata", 0, R"({"code":0,"data":null})", 0, 0, std::nullopt, nlohmann::json(nullptr), std::nullopt},
        {"t.doublezero", 0, R"({"code":"00","msg":"m"})", 3, 0, "m", std::nullopt, "00"},
        {"t.2001", 0, R"({"code":2001,"msg":"坏","data":{"name":"李"}})", 3, 2001, "坏", payload, "2001"},
        {"t.2001text", 0, R"({"code":"2001x","msg":"坏"})", 3, 2001, "坏", std::nullopt, "2001x"},
        {"t.numbermsg", 0, R"({"code":5,"msg":12})", 3, 5, "12", std::nullopt, "5"},
        {"t.deep", 0, deep.c_str(), 3, -2, "Json解析错误", std::nullopt, std::nullopt},
        {"t.nested", 0, nestedBody.c_str(), 0, 0, std::nullopt, Json::parse(nested).value(), std::nullopt},
    };
    for (const auto& row : rows)
        service->answerRaw(row.method, row.transport, row.body);
    // All requests go out before any completion is awaited, so the answers have to find their own
    // request among many pending ones.
    for (const auto& row : rows)
        send(row.method);
    ASSERT_TRUE(runUntil([&] { return completions.size() == std::size(rows); }));

    for (const auto& row : rows) {
        SCOPED_TRACE(row.method);
        const Completion& c = completions.at(row.method);
        EXPECT_EQ(c.status, row.status);
        EXPECT_EQ(c.code, row.code);
        EXPECT_EQ(c.message, row.message);
        EXPECT_EQ(c.data, row.data);
        EXPECT_TRUE(c.onMain);
        // Completions may arrive in any order, so each row looks up its own entry and judges only
        // the event just before it.
        auto done = std::find(delegate->events.begin(), delegate->events.end(), std::string("done:") + row.method);
        if (row.errorCode) {
            // The error callback comes first, immediately before its completion.
            ASSERT_NE(done, delegate->events.begin());
            EXPECT_EQ(*(done - 1), "error:" + *row.errorCode);
        } else {
            // Without an expected error, the entry before must be another request's completion. An
            // "error:" there would belong to this row.
            EXPECT_TRUE(done == delegate->events.begin() || (done - 1)->rfind("done:", 0) == 0);
        }
    }
    EXPECT_EQ(network->pendingCount(), 0u);
}

// The codes that sign the member out withhold the completion; 10002 and 110105 sign nobody out and complete as
// failures, so no screen waits for them for ever. Every one of them reaches the error callback first.
TEST_F(ATUdpNetworkTest, OtherDeviceCodesWithholdTheCompletionAndTheOthersFail) {
    struct Case {
        const char* code;
        bool withheld;
    } cases[] = {{"10002", false}, {"100010", true}, {"110105", false}, {"110111", true}};
    // The lists are cleared for each case, so the comparison below sees the events of one request
    // only.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        delegate->events.clear();
        completions.clear();
        std::string method = std::string("t.") + c.code;
        service->answer(method, {{"code", c.code}, {"msg", "在其他设备登录"}});
        send(method);
        // A withheld completion can't be waited for, so the pending count tells when the request
        // has ended in either case.
        ASSERT_TRUE(runUntil([&] { return network->pendingCount() == 0; }));
        std::vector<std::string> expected{std::string("error:") + c.code};
        if (!c.withheld)
            expected.push_back("done:" + method);
        EXPECT_EQ(delegate->events, expected);
        if (!c.withheld) {
            const Completion& done = completions.at(method);
            EXPECT_EQ(done.status, ATUdpNetwork::kStatusFailure);
            EXPECT_EQ(done.code, std::stoi(c.code));
            EXPECT_EQ(done.message, "在其他设备登录");
            continue;
        }
        // Only the withheld cases get this far. Their last log line must report the withholding,
        // and the lock is needed because log lines may come from another thread.
        std::lock_guard lock(delegate->mutex);
        EXPECT_EQ(delegate->logs.back(), "UDP_CommonReq_接口请求异地登录");
    }
    completions.clear();
    // The number form withholds too.
    delegate->events.clear();
    service->answer("t.number", {{"code", 110111}});
    send("t.number");
    ASSERT_TRUE(runUntil([&] { return network->pendingCount() == 0; }));
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"error:110111"}));
    EXPECT_TRUE(completions.empty());
}

// A refused call returns -1 in place of an id and leaves nothing pending, so its completion has
// nothing to wait for.
TEST_F(ATUdpNetworkTest, EmptyMethodIsRefusedWithALogLine) {
    EXPECT_EQ(send(""), -1);
    EXPECT_EQ(network->pendingCount(), 0u);
    std::lock_guard lock(delegate->mutex);
    EXPECT_EQ(delegate->logs, (std::vector<std::string>{"UDP_CommonReq_Interface = nil!!!"}));
}

TEST(ATUdpNetworkIds, FirstIdIsTheSeedPlusOneAndIdsNeverRepeatAcrossThreads) {
    Random::seed(4242);
    std::int32_t seed = static_cast<std::int32_t>(Random::next() % 100000000u);
    // Seeding again with the same value makes the network's own draw repeat the one just taken, so
    // its starting number is known here: the draw modulo 100000000.
    Random::seed(4242);
    imclient::ServiceSettings nowhere;
    nowhere.port = 1; // nothing is answered here; only the ids matter
    auto network = ATUdpNetwork::create(std::make_unique<ReqClient>(imclient::ServiceLink::create(nowhere)));
    // Puts unpredictable numbers back, so the fixed seed does not carry over into other tests.
    Random::seedFromSystem();

    EXPECT_EQ(network->reqWithInterface("a", nullptr, nullptr), seed + 1);
    std::mutex mutex;
    std::set<std::int32_t> ids;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                std::int32_t id = network->reqWithInterface("a", nullptr, nullptr);
                // The lock covers the set only. The request call stays outside it, so the four
                // threads really compete for ids.
                std::lock_guard lock(mutex);
                ids.insert(id);
            }
        });
    }
    for (auto& t : threads)
        t.join();
    // Four threads with 50 calls each give 200 ids. The first call took seed + 1, so 200 distinct
    // values between seed + 2 and seed + 201 leave no gap and no repeat.
    ASSERT_EQ(ids.size(), 200u);
    EXPECT_EQ(*ids.begin(), seed + 2);
    EXPECT_EQ(*ids.rbegin(), seed + 201);
}

TEST_F(ATUdpNetworkTest, CancelBeforeTheAnswerSuppressesTheCompletion) {
    service->hold("slow");
    std::int32_t id = send("slow");
    // Waiting until the service holds the request makes sure the cancel meets one that has already
    // been sent.
    ASSERT_TRUE(service->waitUntil([&] { return service->heldCount("slow") == 1; }));
    network->reqCancel(id);
    EXPECT_EQ(network->pendingCount(), 0u);
    service->releaseHeld("slow");
    // A later request on the same connection: once it completes, the cancelled answer has come and gone.
    send("after");
    ASSERT_TRUE(runUntil([&] { return completions.count("after") == 1; }));
    EXPECT_EQ(completions.count("slow"), 0u);
}

TEST_F(ATUdpNetworkTest, CancelRightAfterTheCallSendsNothing) {
    std::int32_t id = send("never.sent");
    // The main loop is not turned between the call and the cancel, so the request is withdrawn
    // before it goes out.
    network->reqCancel(id);
    send("after");
    ASSERT_TRUE(runUntil([&] { return completions.count("after") == 1; }));
    // The later request has completed by now, so an earlier one on its way would already have been
    // counted.
    EXPECT_EQ(service->requestCount("never.sent"), 0u);
    EXPECT_EQ(completions.count("never.sent"), 0u);
}

TEST_F(ATUdpNetworkTest, CancelWhileTheAnswerTravelsToTheMainThreadStillSuppressesIt) {
    service->hold("slow");
    std::int32_t id = send("slow");
    ASSERT_TRUE(service->waitUntil([&] { return service->heldCount("slow") == 1; }));
    // The answer is looked up on the library's thread and queued for the main thread, which is busy here.
    std::thread library([&] { network->onResponce(static_cast<std::uint32_t>(id), 0, R"({"code":0})"); });
    // Joining first guarantees that the answer is already queued when the cancel comes. The main
    // loop has not turned yet, so the completion cannot have run.
    library.join();
    network->reqCancel(id);
    send("after");
    // This completion is queued behind the cancelled answer, so reaching it shows that the earlier
    // work was passed over without a callback.
    ASSERT_TRUE(runUntil([&] { return completions.count("after") == 1; }));
    EXPECT_EQ(completions.count("slow"), 0u);
}

// Between test cases the main loop's posted work is dropped unrun; an answer among it still ends its request, whose
// mark of outside work would otherwise stop the next case's virtual time.
TEST_F(ATUdpNetworkTest, AnAnswerTheMainLoopDropsUnrunStillEndsItsRequest) {
    service->hold("slow");
    std::int32_t id = send("slow");
    ASSERT_TRUE(service->waitUntil([&] { return service->heldCount("slow") == 1; }));
    // Shows that the waiting request really holds the mark; otherwise the check after the discard
    // would prove nothing.
    EXPECT_TRUE(BackgroundWork::inFlight());
    std::thread library([&] { network->onResponce(static_cast<std::uint32_t>(id), 0, R"({"code":0})"); });
    library.join();
    // Drops the queued answer without running it. The request must then leave the pending table
    // and release its mark, with no completion called.
    RunLoop::main().discardPendingWork();
    EXPECT_EQ(network->pendingCount(), 0u);
    EXPECT_FALSE(BackgroundWork::inFlight());
    EXPECT_EQ(completions.count("slow"), 0u);
}

TEST_F(ATUdpNetworkTest, AnswerOnTheMainThreadIsMappedAtOnceAndOnlyOnce) {
    service->hold("slow");
    std::int32_t id = send("slow");
    ASSERT_TRUE(service->waitUntil([&] { return service->heldCount("slow") == 1; }));
    network->onResponce(static_cast<std::uint32_t>(id), 0, R"({"code":0,"msg":"直接"})");
    ASSERT_EQ(completions.count("slow"), 1u); // in the same call
    EXPECT_EQ(completions["slow"].message, "直接");

    // The real answer arriving later, and an id nobody gave out, change nothing.
    service->releaseHeld("slow");
    // Ids start below 100000000 and go up by one, so 123456789 is far beyond those this test has
    // used.
    network->onResponce(123456789u, 0, R"({"code":0})");
    send("after");
    ASSERT_TRUE(runUntil([&] { return completions.count("after") == 1; }));
    // The error belongs to "after", which was given no answer and ends with code 404. The late
    // answer and the unknown id add no entry of their own.
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"done:slow", "error:404", "done:after"}));
}

TEST_F(ATUdpNetworkTest, UnansweredRequestTimesOut) {
    service->drop("never");
    send("never");
    // The clock moves only once the request has arrived. Moved earlier, the time-out could be
    // counted from the new time and never run out.
    ASSERT_TRUE(service->waitUntil([&] { return service->requestCount("never") == 1; }));
    clock.advance(settings.requestTimeout);
    ASSERT_TRUE(runUntil([&] { return completions.count("never") == 1; }));
    EXPECT_EQ(completions["never"].code, -1);
    EXPECT_EQ(completions["never"].message, "请求超时，请稍后重试");
}

TEST_F(ATUdpNetworkTest, CommonParametersWinOverTheCallersAndAbsentParametersSendEmptyText) {
    delegate->common = nlohmann::json{{"a", "common"}, {"c", "3"}};
    send("with.params", {{"a", "mine"}, {"b", "2"}});
    // An empty object adds nothing, so the text sent must equal that of the caller's parameters
    // alone.
    delegate->common = nlohmann::json::object();
    send("own.params", {{"a", "mine"}, {"b", "2"}});
    delegate->common.reset();
    send("no.params");
    ASSERT_TRUE(runUntil([&] { return completions.size() == 3; }));

    auto with = service->requests("with.params").at(0);
    EXPECT_EQ(with.params(), (nlohmann::json{{"a", "common"}, {"b", "2"}, {"c", "3"}}));
    EXPECT_NE(with.data.find('\n'), std::string::npos); // indented, one member per line
    EXPECT_EQ(service->requests("own.params").at(0).data, ATUdpNetwork::parameterText({{"a", "mine"}, {"b", "2"}}));
    // With neither common nor own parameters the data is the empty string, not "{}" or "null".
    EXPECT_EQ(service->requests("no.params").at(0).data, "");
}

TEST_F(ATUdpNetworkTest, AppTypeTwoSignsTheCallersOwnParametersOnly) {
    ATUdpConfig::configApp(2, 0);
    delegate->common = nlohmann::json{{"c", "common"}};
    // The keys are chosen for their order in the signed text: B comes before the lower-case names,
    // and a2 before a10, which a plain character comparison would swap. The caller's own token is
    // signed like the others and then replaced by the signature.
    send("signed", {{"a10", "x"}, {"a2", "y"}, {"B", "z"}, {"token", "caller"}});
    delegate->common.reset();
    send("signed.empty");
    ASSERT_TRUE(runUntil([&] { return completions.size() == 2; }));

    const std::string& salt = ATRequestSignature::signingSalt();
    auto upper = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
        return s;
    };
    auto params = service->requests("signed").at(0).params();
    // The signed text is each key followed directly by its value, with the salt at both ends. The
    // common parameter c is sent but left out of it.
    EXPECT_EQ(params["token"], upper(md5Hex(salt + "Bz" + "a2y" + "a10x" + "tokencaller" + salt)));
    EXPECT_EQ(params["c"], "common");
    // With no parameters the salt still stands twice, so the request carries a token and is not
    // empty.
    EXPECT_EQ(service->requests("signed.empty").at(0).params(),
              (nlohmann::json{{"token", upper(md5Hex(salt + salt))}}));
}

TEST_F(ATUdpNetworkTest, BecomingActiveChecksTheConnection) {
    // No request is made here, so the notification alone has to bring the ping to the service.
    NSNotificationCenter::defaultCenter().postNotificationName("UIApplicationDidBecomeActiveNotification");
    EXPECT_TRUE(service->waitUntil([&] { return service->framesOfType("ping") == 1; }));
}
