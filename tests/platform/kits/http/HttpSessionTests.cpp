// The HTTP kit's session against the fake HTTP server: request settings that libcurl carries, and the stream
// weight scale.
#include "kits/http/HttpSession.h"

#include "fake-service/http/FakeHttpServer.h"
#include "foundation/Dispatch.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace {

TEST(HttpSession, PrioritiesBecomeStreamWeights) {
    struct Case {
        double priority;
        long weight;
    };
    for (auto c : {Case{0.0, 1}, Case{1.0, 256}, Case{0.5, 129}, Case{-3.0, 1}, Case{7.0, 256}})
        EXPECT_EQ(HttpSession::streamWeight(c.priority), c.weight) << c.priority;
}

TEST(HttpSession, ARequestWithAPriorityStillCompletesOverHttp1) {
    FakeHttpServer server;
    ASSERT_TRUE(server.start());
    server.answerPath("/p", {200, "done", "text/plain", {}});
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<HttpSession::TaskResult> outcome;
    for (double priority : {0.0, 1.0}) {
        outcome.reset();
        HttpSession::TaskSpec spec;
        spec.request.url = server.baseUrl() + "/p";
        spec.request.priority = priority;
        spec.request.allowsCellularAccess = false;
        auto& session = HttpSession::shared();
        auto id = session.createTask(std::move(spec), dispatch_get_global_queue(0, 0),
                                     [&](std::uint64_t, HttpSession::TaskResult result) {
                                         std::lock_guard lock(mutex);
                                         outcome = std::move(result);
                                         changed.notify_all();
                                     });
        session.resumeTask(id);
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(20), [&] { return outcome.has_value(); }));
        EXPECT_FALSE(outcome->error);
        EXPECT_EQ(outcome->status, 200);
        EXPECT_EQ(std::string(outcome->body.begin(), outcome->body.end()), "done");
    }
}

} // namespace
