// Batches and chains of requests against the fake HTTP server.
#include "Classes/Network/ATBaseRequest.h"
#include "Classes/Network/ATBatchRequest.h"
#include "Classes/Network/ATBatchRequestAgent.h"
#include "Classes/Network/ATBatchRequestDelegate.h"
#include "Classes/Network/ATChainRequest.h"
#include "Classes/Network/ATChainRequestAgent.h"
#include "Classes/Network/ATChainRequestDelegate.h"
#include "Classes/Network/ATNetworkAgent.h"

#include "HttpFixture.h"

namespace {

class Reports : public ATBatchRequestDelegate, public ATChainRequestDelegate {
public:
    void batchRequestFinished(const std::shared_ptr<ATBatchRequest>&) override { log.push_back("batch finished"); }
    void batchRequestFailed(const std::shared_ptr<ATBatchRequest>&) override { log.push_back("batch failed"); }
    void chainRequestFinished(const std::shared_ptr<ATChainRequest>&) override { log.push_back("chain finished"); }
    void chainRequestFailed(const std::shared_ptr<ATChainRequest>&,
                            const std::shared_ptr<ATBaseRequest>& failed) override {
        log.push_back("chain failed " + failed->methodName.substr(failed->methodName.rfind('/')));
    }
    std::vector<std::string> log;
};

class ATBatchChainRequestTest : public HttpFixture {
protected:
    void SetUp() override {
        HttpFixture::SetUp();
        server.answerPath("/ok1", {200, "1", "text/plain", {}});
        server.answerPath("/ok2", {200, "2", "text/plain", {}});
        server.answerPath("/fail", {503, "busy", "text/plain", {}});
    }
    std::shared_ptr<ATBaseRequest> get(const std::string& path) {
        auto request = ATBaseRequest::create();
        request->methodName = server.baseUrl() + path;
        return request;
    }
    std::shared_ptr<Reports> reports = std::make_shared<Reports>();
};

TEST_F(ATBatchChainRequestTest, ABatchSucceedsOnceEveryRequestHas) {
    EXPECT_FALSE(ATBatchRequest::initWithRequestArray({get("/ok1"), nullptr}));
    auto batch = ATBatchRequest::initWithRequestArray({get("/ok1"), get("/ok2")});
    ASSERT_TRUE(batch);
    batch->delegate = reports;
    int successes = 0;
    batch->startWithCompletionBlockWithSuccess([&](const auto&) { ++successes; }, [&](const auto&) { ADD_FAILURE(); });
    batch->start(); // refused: already running
    ASSERT_TRUE(runUntil([&] { return successes == 1; }));
    EXPECT_EQ(reports->log, (std::vector<std::string>{"batch finished"}));
    EXPECT_EQ(batch->finishedCount(), 2);
    EXPECT_EQ(server.requestCount("/ok1"), 1u);
    EXPECT_EQ(ATBatchRequestAgent::sharedAgent().count(), 0u);
}

TEST_F(ATBatchChainRequestTest, ABatchFailsOnceAndStopsTheRest) {
    server.hold("/ok2");
    auto failing = get("/fail");
    auto batch = ATBatchRequest::initWithRequestArray({get("/ok1"), failing, get("/ok2")});
    batch->delegate = reports;
    int failures = 0;
    batch->startWithCompletionBlockWithSuccess([&](const auto&) { ADD_FAILURE(); },
                                               [&](const auto& done) {
                                                   ++failures;
                                                   EXPECT_EQ(done->failedRequest(), failing);
                                               });
    ASSERT_TRUE(runUntil([&] { return failures == 1; }));
    server.release("/ok2");
    ASSERT_TRUE(waitFor([&] { return ATNetworkAgent::sharedAgent().recordCount() == 0; }));
    while (RunLoop::main().runOnce()) {}
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(reports->log, (std::vector<std::string>{"batch failed"}));
    EXPECT_EQ(ATBatchRequestAgent::sharedAgent().count(), 0u);
}

TEST_F(ATBatchChainRequestTest, AChainRunsRequestsAddedByItsCallbacks) {
    auto chain = ATChainRequest::create();
    chain->delegate = reports;
    std::vector<std::string> order;
    chain->addRequest(
        get("/ok1"), [&](const std::shared_ptr<ATChainRequest>& self, const std::shared_ptr<ATBaseRequest>& done) {
            order.push_back("after " + std::string(done->responseData->begin(), done->responseData->end()));
            self->addRequest(get("/ok2"), [&](const auto&, const auto&) { order.push_back("after 2"); });
        });
    chain->start();
    chain->start(); // refused: the first request starts once
    ASSERT_TRUE(runUntil([&] { return !reports->log.empty(); }));
    EXPECT_EQ(order, (std::vector<std::string>{"after 1", "after 2"}));
    EXPECT_EQ(reports->log, (std::vector<std::string>{"chain finished"}));
    EXPECT_EQ(server.requestCount("/ok1"), 1u);
    EXPECT_EQ(ATChainRequestAgent::sharedAgent().count(), 0u);
}

TEST_F(ATBatchChainRequestTest, AChainStopsAtItsFirstFailure) {
    auto chain = ATChainRequest::create();
    chain->delegate = reports;
    chain->addRequest(get("/fail"));
    chain->addRequest(get("/ok1"));
    chain->start();
    ASSERT_TRUE(runUntil([&] { return !reports->log.empty(); }));
    EXPECT_EQ(reports->log, (std::vector<std::string>{"chain failed /fail"}));
    EXPECT_EQ(server.requestCount("/ok1"), 0u);
    EXPECT_EQ(ATChainRequestAgent::sharedAgent().count(), 0u);

    auto empty = ATChainRequest::create();
    empty->start(); // nothing to run: refused
    EXPECT_EQ(ATChainRequestAgent::sharedAgent().count(), 0u);
}

} // namespace
