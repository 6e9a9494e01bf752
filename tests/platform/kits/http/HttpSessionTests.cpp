// The HTTP kit's session against the fake HTTP server and scripted raw answers: request settings that libcurl
// carries, the stream weight scale, the schemes spoken and the body limits.
#include "kits/http/HttpSession.h"

#include "fake-service/http/FakeHttpServer.h"
#include "foundation/Dispatch.h"
#include "support/ScriptedHttpAnswer.h"
#include "support/TestSandbox.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>

namespace {

// Runs HTTP tasks to completion one at a time and checks the result the session hands back. A
// helper turns the asynchronous session into a blocking call: it creates the task with a
// completion on a global queue, resumes it by id, then sleeps on a condition variable for up to 30
// seconds. Each test that goes over the network builds a spec, passes it through that helper and
// inspects error, body or file. The shared session serves them all, so limits and paths are set
// per task.
HttpSession::TaskResult runTask(HttpSession::TaskSpec spec) {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<HttpSession::TaskResult> outcome;
    auto& session = HttpSession::shared();
    auto id = session.createTask(std::move(spec), dispatch_get_global_queue(0, 0),
                                 [&](std::uint64_t, HttpSession::TaskResult result) {
                                     std::lock_guard lock(mutex);
                                     outcome = std::move(result);
                                     // Notified with the lock still held: the waiter cannot return
                                     // and destroy `changed`, a local of its stack frame, before
                                     // this call is done with it.
                                     changed.notify_all();
                                 });
    session.resumeTask(id);
    std::unique_lock lock(mutex);
    // The predicate is tested before sleeping, so a completion that ran ahead of the wait is not
    // missed.
    if (!changed.wait_for(lock, std::chrono::seconds(30), [&] { return outcome.has_value(); })) {
        ADD_FAILURE() << "no completion for " << id;
        return {};
    }
    return std::move(*outcome);
}

TEST(HttpSession, SpeaksOnlyHttpAndHttpsAlsoAfterARedirect) {
    // A peer-given address of another scheme would make the app write chosen bytes to a local port.
    ScriptedHttpAnswer target("chosen bytes");
    ASSERT_NE(target.port(), 0);
    const std::string hostPort = "127.0.0.1:" + std::to_string(target.port());
    for (std::string scheme : {"gopher", "dict", "ftp", "telnet", "smtp", "ldap", "file"}) {
        HttpSession::TaskSpec spec;
        spec.request.url = scheme + "://" + (scheme == "file" ? std::string("/etc/hostname") : hostPort + "/_x");
        auto result = runTask(std::move(spec));
        ASSERT_TRUE(result.error) << scheme;
        EXPECT_EQ(result.error->code, CURLE_UNSUPPORTED_PROTOCOL) << scheme;
        EXPECT_TRUE(result.body.empty()) << scheme;
    }
    FakeHttpServer server;
    ASSERT_TRUE(server.start());
    // In a gopher URL the character after the slash is the item type and the rest is the text
    // sent, so following this redirect would deliver "SET x" to the target's port.
    server.answerPath("/away", {302, "", "text/plain", {{"Location", "gopher://" + hostPort + "/_SET%20x"}}});
    HttpSession::TaskSpec spec;
    spec.request.url = server.baseUrl() + "/away";
    auto result = runTask(std::move(spec));
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code, CURLE_UNSUPPORTED_PROTOCOL);
    // One count covers the six direct URLs and the redirect, since all of them name this port: the
    // refusal has to come before a connection is opened, not after.
    EXPECT_EQ(target.connections(), 0);
}

TEST(HttpSession, AnAnswerOverTheByteLimitFailsWhetherDeclaredOrNot) {
    TestSandbox sandbox;
    constexpr std::int64_t kLimit = 64 * 1024;
    struct Case {
        const char* name;
        std::string head;
        std::uint64_t filler;
        bool fits;
    };
    // The declared 10 GB is over the limit whatever is really sent, and does not fit 32 bits. With
    // 100 declared, libcurl stops reading there and the surplus never counts. Without a length, or
    // chunked, only counting the bytes as they arrive can reveal the excess; the chunk size 100000
    // is hexadecimal, 1048576 bytes, the same as its filler. The last case shows the limit is
    // inclusive: 64 * 1024 = 65536.
    const Case cases[] = {
        {"declares 10 GB", "HTTP/1.1 200 OK\r\nContent-Length: 10000000000\r\n\r\n", 4u << 20, false},
        {"declares less than it sends", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n", 4u << 20, true},
        {"declares nothing", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", 4u << 20, false},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n100000\r\n", 1u << 20, false},
        {"exactly the limit", "HTTP/1.1 200 OK\r\nContent-Length: 65536\r\n\r\n", 65536, true},
    };
    for (const auto& c : cases) {
        for (bool download : {false, true}) {
            ScriptedHttpAnswer peer(c.head, c.filler);
            HttpSession::TaskSpec spec;
            spec.request.url = peer.url("/big");
            spec.maxBytes = kLimit;
            spec.download = download;
            spec.partialPath = sandbox.path("big.download");
            auto result = runTask(std::move(spec));
            SCOPED_TRACE(std::string(c.name) + (download ? ", download" : ", data"));
            if (c.fits) {
                // The streamed message is evaluated only when the check fails, so `error` is not
                // dereferenced while it is empty.
                EXPECT_FALSE(result.error) << result.error->message;
                continue;
            }
            ASSERT_TRUE(result.error);
            EXPECT_EQ(result.error->code, kHttpErrorAnswerTooLarge);
            EXPECT_NE(result.error->message.find("larger than the limit of 65536 bytes"), std::string::npos)
                << result.error->message;
            // Resuming would run into the same limit again, so the failure must not offer it.
            EXPECT_FALSE(result.error->resumeData);
            EXPECT_LE(result.body.size(), std::size_t(kLimit));
            std::error_code missing;
            const auto written = std::filesystem::file_size(sandbox.path("big.download"), missing);
            // The error_code overload does not throw when there is no file but returns the largest
            // uintmax_t, hence the switch to 0.
            EXPECT_LE(missing ? 0 : written, std::uintmax_t(kLimit));
        }
    }
}

// The server's file has 3000 bytes and 1000 are already kept, so 2000 remain to be fetched. A
// limit of 3000 just fits, while 2999 is one byte short even though the remainder alone would
// pass.
TEST(HttpSession, AResumedDownloadCountsTheKeptBytesAgainstTheLimit) {
    TestSandbox sandbox;
    FakeHttpServer server;
    ASSERT_TRUE(server.start());
    server.serveFile("/f", std::string(3000, 'a'));
    const std::string partial = sandbox.path("f.download");
    // 1500: the rest alone (2000 bytes) is over the limit, which libcurl's own check of the length finds first.
    for (auto [limit, fits] : {std::pair{3000, true}, std::pair{2999, false}, std::pair{1500, false}}) {
        {
            // Opening with "wb" truncates, so each round starts from exactly 1000 bytes whatever
            // the previous one left behind.
            std::FILE* file = std::fopen(partial.c_str(), "wb");
            ASSERT_TRUE(file);
            std::fwrite(std::string(1000, 'a').data(), 1, 1000, file);
            std::fclose(file);
        }
        HttpSession::TaskSpec spec;
        spec.request.url = server.baseUrl() + "/f";
        spec.download = true;
        spec.partialPath = partial;
        spec.maxBytes = limit;
        HttpResumeRecord record;
        record.url = spec.request.url;
        // Must agree with the size of the partial file written above.
        record.received = 1000;
        spec.resume = record;
        auto result = runTask(std::move(spec));
        EXPECT_EQ(!result.error, fits) << limit;
        if (fits) {
            // 1000 kept plus 2000 fetched; a whole body appended to the kept part would give 4000.
            EXPECT_EQ(std::filesystem::file_size(partial), 3000u);
        } else if (result.error) {
            // The code is the same whether the declared length or the sum with the kept bytes
            // breaks the limit.
            EXPECT_EQ(result.error->code, kHttpErrorAnswerTooLarge) << limit;
            EXPECT_FALSE(result.error->resumeData) << limit;
        }
    }
}

TEST(HttpSession, PrioritiesBecomeStreamWeights) {
    struct Case {
        double priority;
        long weight;
    };
    // The expected values follow 1 + 255 * priority, the HTTP/2 weight range of 1 to 256: 0.5
    // gives 128.5, rounded up to 129. Priorities outside 0 to 1 are clamped, so -3 gives 1 and 7
    // gives 256.
    for (auto c : {Case{0.0, 1}, Case{1.0, 256}, Case{0.5, 129}, Case{-3.0, 1}, Case{7.0, 256}})
        EXPECT_EQ(HttpSession::streamWeight(c.priority), c.weight) << c.priority;
}

TEST(HttpSession, ARequestWithAPriorityStillCompletesOverHttp1) {
    FakeHttpServer server;
    ASSERT_TRUE(server.start());
    server.answerPath("/p", {200, "done", "text/plain", {}});
    for (double priority : {0.0, 1.0}) {
        HttpSession::TaskSpec spec;
        spec.request.url = server.baseUrl() + "/p";
        spec.request.priority = priority;
        // Refusing cellular must not keep a request to loopback from completing.
        spec.request.allowsCellularAccess = false;
        const auto outcome = runTask(std::move(spec));
        EXPECT_FALSE(outcome.error);
        EXPECT_EQ(outcome.status, 200);
        EXPECT_EQ(std::string(outcome.body.begin(), outcome.body.end()), "done");
    }
}

} // namespace
