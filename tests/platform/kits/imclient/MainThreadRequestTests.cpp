// Requests made on the main thread while the connection is open, which the main loop writes to the socket itself:
// cancels in the same turn, frames larger than one non-blocking write, dropped connections, time-outs, and a main
// thread that does not turn its loop.
#include "KitFixture.h"

#include "foundation/RunLoop.h"
#include "support/TestClock.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>

class MainThreadRequestTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        connectClients();
        service->answer("fast", {{"code", 0}});
        // One answered request connects and sends the identity: the requests of the test find the connection open.
        req->requestWithId(1, "fast", "");
        ASSERT_TRUE(turnUntilAnswers(1));
    }

    // Turns the main loop (which writes the main thread's requests) until `done` holds. The answers come on the
    // I/O thread and do not wake the main loop, so this turns it and looks again every millisecond.
    static bool turnUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            RunLoop::main().runOnce();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    bool turnUntilAnswers(std::size_t count) {
        return turnUntil([&] { return recorder->answerList().size() >= count; });
    }

    TestClock clock; // time-outs move only when the test says
};

TEST_F(MainThreadRequestTest, EachIsAnsweredOnceAndACancelInTheSameTurnSendsNothing) {
    req->requestWithId(2, "fast", "");
    req->requestWithId(3, "never.sent", "");
    req->cancel(3);
    req->requestWithId(4, "fast", "");
    ASSERT_TRUE(turnUntilAnswers(3));
    // A later request: once it is answered, anything of 3 would have shown.
    req->requestWithId(5, "fast", "");
    ASSERT_TRUE(turnUntilAnswers(4));
    for (std::uint32_t id : {2u, 4u, 5u}) {
        SCOPED_TRACE(id);
        ASSERT_EQ(answersFor(id).size(), 1u);
        EXPECT_EQ(answersFor(id)[0].code, imclient::kTransportOk);
    }
    EXPECT_TRUE(answersFor(3).empty());
    EXPECT_EQ(service->requestCount("never.sent"), 0u);
    EXPECT_EQ(service->acceptedConnections(), 1u);
}

// Frames of a few megabytes do not fit the socket at once: the I/O thread writes the rest before anything else, so
// every frame arrives whole and in order.
TEST_F(MainThreadRequestTest, FramesLargerThanTheSocketArriveWhole) {
    service->answerWith("size", [](const fakeservice::FakeRequest& r) {
        return fakeservice::FakeAnswer::ok(std::to_string(r.data.size()));
    });
    const std::size_t sizes[] = {3 * 1024 * 1024, 10, 3 * 1024 * 1024 + 7, 1};
    std::uint32_t id = 10;
    for (std::size_t size : sizes)
        req->requestWithId(static_cast<std::int32_t>(id++), "size", std::string(size, 'x'));
    ASSERT_TRUE(turnUntilAnswers(1 + std::size(sizes)));
    id = 10;
    for (std::size_t size : sizes) {
        SCOPED_TRACE(size);
        auto a = answersFor(id++);
        ASSERT_EQ(a.size(), 1u);
        EXPECT_NE(a[0].body.find("\"" + std::to_string(size) + "\""), std::string::npos) << a[0].body;
    }
    EXPECT_EQ(service->acceptedConnections(), 1u);
}

TEST_F(MainThreadRequestTest, DroppedConnectionFailsAWrittenRequestOnceThenReconnects) {
    service->hold("slow");
    req->requestWithId(2, "slow", "");
    ASSERT_TRUE(turnUntil([&] { return service->heldCount("slow") == 1; }));
    service->dropConnections();
    ASSERT_TRUE(turnUntilAnswers(2));
    EXPECT_EQ(answersFor(2).at(0).code, imclient::kTransportConnectionFailed);

    req->requestWithId(3, "fast", "");
    ASSERT_TRUE(turnUntilAnswers(3));
    EXPECT_EQ(answersFor(3).at(0).code, imclient::kTransportOk);
    EXPECT_EQ(answersFor(2).size(), 1u);
    EXPECT_EQ(service->requestCount("slow"), 1u); // never sent a second time
}

TEST_F(MainThreadRequestTest, AWrittenRequestTimesOutOnceAndIsCancelledAtTheService) {
    service->drop("never");
    req->requestWithId(2, "never", "");
    ASSERT_TRUE(turnUntil([&] { return service->requestCount("never") == 1; }));
    clock.advance(settings.requestTimeout);
    ASSERT_TRUE(waitForAnswers(2));
    EXPECT_EQ(answersFor(2).at(0).code, imclient::kTransportTimeout);
    EXPECT_TRUE(service->waitUntil([&] { return service->framesOfType("cancel") == 1; }));
    EXPECT_EQ(answersFor(2).size(), 1u);
}

// A main thread that waits without turning its loop: the I/O thread writes its request instead.
TEST_F(MainThreadRequestTest, AMainLoopThatDoesNotTurnLeavesTheWriteToTheIOThread) {
    req->requestWithId(2, "fast", "");
    ASSERT_TRUE(waitForAnswers(2));
    EXPECT_EQ(answersFor(2).at(0).code, imclient::kTransportOk);
    RunLoop::main().runOnce(); // the main loop's turn comes late and finds nothing left to write
    req->requestWithId(3, "fast", "");
    ASSERT_TRUE(turnUntilAnswers(3));
    EXPECT_EQ(service->requestCount("fast"), 3u);
}
