// Requests made on the main thread while the connection is open, which the main loop writes to the socket itself:
// cancels in the same turn, frames larger than one non-blocking write, dropped connections, time-outs, and a main
// thread that does not turn its loop. Then the socket read by the main thread while its requests are on the wire:
// answers there, pushes on the I/O thread, a drop, a frame split across the hand-over and a loop that stops turning.
#include "KitFixture.h"

#include "foundation/RunLoop.h"
#include "support/TestClock.h"

#include "kits/imclient/ServiceFrame.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace imclient {

// The link's seam for these cases (ServiceLink::suspendTickHandBacks).
class ServiceLinkTestAccess {
public:
    static void suspendTickHandBacks(ServiceLink& link, bool suspended) { link.suspendTickHandBacks(suspended); }
};

} // namespace imclient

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

    // Turns the main loop (which writes the main thread's requests) until `done` holds, for at most `limit`.
    // Answers that come on the I/O thread do not wake the main loop, so this turns it and looks again every
    // millisecond.
    static bool turnUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            RunLoop::main().runOnce();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    bool turnUntilAnswers(std::size_t count, std::chrono::seconds limit = std::chrono::seconds(10)) {
        return turnUntil([&] { return recorder->answerList().size() >= count; }, limit);
    }

    // Frames of a few megabytes: escaping, parsing and answering them under AddressSanitizer took up to 10 s on a
    // machine at a load of five times its processors.
    static constexpr std::chrono::seconds kLargeFramesLimit{60};

    // For a case whose checks hold only while the main loop turns within every tick of the link: its tick then
    // takes nothing from the main thread, however long a loaded machine keeps this thread from turning the loop.
    void mainLoopTurnsInTime(bool inTime = true) {
        imclient::ServiceLinkTestAccess::suspendTickHandBacks(*link, inTime);
    }

    TestClock clock; // time-outs move only when the test says
};

TEST_F(MainThreadRequestTest, EachIsAnsweredOnceAndACancelInTheSameTurnSendsNothing) {
    mainLoopTurnsInTime(); // else a tick between the request and its cancel writes it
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
    ASSERT_TRUE(turnUntilAnswers(1 + std::size(sizes), kLargeFramesLimit));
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

// While the main thread has requests of its own on the wire it reads the socket itself: their answers reach their
// handlers on the main thread, every other frame still reaches its listeners on the I/O thread, in order.
class MainThreadReadingTest : public MainThreadRequestTest {
protected:
    // One outcome, written by whichever thread answers; read `code` and `onMain` once `done` holds.
    struct Heard {
        std::atomic<bool> done{false};
        std::uint32_t code = 0;
        bool onMain = false;
        bool has_value() const { return done.load(std::memory_order_acquire); }
    };

    // Records each pushed packet and whether it came on the link's I/O thread.
    class PacketListener : public imclient::IMLinkListener {
    public:
        explicit PacketListener(imclient::ServiceLink& link) : link_(link) {}
        void linkState(unsigned) override {}
        void linkOtherLogin() override {}
        void linkMessage(const std::string& packet) override {
            std::lock_guard lock(mutex_);
            packets_.push_back(packet);
            onIOThread_ = onIOThread_ && link_.isIOThread();
        }
        std::vector<std::string> packets() {
            std::lock_guard lock(mutex_);
            return packets_;
        }
        bool allOnIOThread() {
            std::lock_guard lock(mutex_);
            return onIOThread_;
        }

    private:
        imclient::ServiceLink& link_;
        std::mutex mutex_;
        std::vector<std::string> packets_;
        bool onIOThread_ = true;
    };

    void SetUp() override {
        MainThreadRequestTest::SetUp();
        // The main thread keeps the socket, and writes and reads its own requests, until a case says otherwise.
        mainLoopTurnsInTime();
        listener = std::make_shared<PacketListener>(*link);
        link->addIMListener(listener);
    }

    // Sends `cmd` from the main thread; the outcome lands in the returned slot.
    std::shared_ptr<Heard> send(const std::string& cmd) {
        auto slot = std::make_shared<Heard>();
        std::weak_ptr<Heard> weak = slot;
        link->request(cmd, "", [weak](std::uint32_t code, std::string) {
            if (auto s = weak.lock()) {
                s->code = code;
                s->onMain = RunLoop::isMainThread();
                s->done.store(true, std::memory_order_release);
            }
        });
        return slot;
    }

    // Sends requests from the main thread until one is answered there: the main thread then holds the socket.
    bool mainHoldsTheSocket() {
        for (int i = 0; i < 50; ++i) {
            auto heard = send("fast");
            if (!turnUntil([&] { return heard->has_value(); }))
                return false;
            if (heard->onMain)
                return true;
        }
        return false;
    }

    // A held request written by the main thread keeps the socket there while the test pushes frames.
    std::shared_ptr<Heard> holdOne() {
        service->hold("slow");
        auto held = send("slow");
        EXPECT_TRUE(turnUntil([&] { return service->heldCount("slow") == 1; }));
        return held;
    }

    std::shared_ptr<PacketListener> listener;
};

TEST_F(MainThreadReadingTest, AnswersReachTheMainThreadAndPushesTheIOThreadInOrder) {
    ASSERT_TRUE(mainHoldsTheSocket());
    auto held = holdOne();
    for (const char* packet : {"one", "two", "three"})
        service->pushMessage(packet);
    ASSERT_TRUE(turnUntil([&] { return listener->packets().size() == 3; }));
    EXPECT_EQ(listener->packets(), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_TRUE(listener->allOnIOThread());

    // A burst of requests from the main thread: each answered once, on the main thread, the held one as well.
    std::vector<std::shared_ptr<Heard>> burst;
    for (int i = 0; i < 20; ++i)
        burst.push_back(send("fast"));
    ASSERT_EQ(service->releaseHeld("slow"), 1u);
    burst.push_back(held);
    ASSERT_TRUE(turnUntil(
        [&] { return std::all_of(burst.begin(), burst.end(), [](const auto& h) { return h->has_value(); }); }));
    for (const auto& h : burst) {
        EXPECT_EQ(h->code, imclient::kTransportOk);
        EXPECT_TRUE(h->onMain);
    }
    EXPECT_EQ(service->acceptedConnections(), 1u);
}

TEST_F(MainThreadReadingTest, ADroppedConnectionFailsTheMainThreadsRequestOnceThenReconnects) {
    ASSERT_TRUE(mainHoldsTheSocket());
    auto held = holdOne();
    service->dropConnections();
    ASSERT_TRUE(turnUntil([&] { return held->has_value(); }));
    EXPECT_EQ(held->code, imclient::kTransportConnectionFailed);

    auto after = send("fast");
    ASSERT_TRUE(turnUntil([&] { return after->has_value(); }));
    EXPECT_EQ(after->code, imclient::kTransportOk);
    EXPECT_EQ(service->acceptedConnections(), 2u);
    EXPECT_EQ(service->requestCount("slow"), 1u); // never sent a second time
    // The new connection is read by the main thread again.
    EXPECT_TRUE(mainHoldsTheSocket());
}

// A frame too large for one non-blocking write while the main thread reads: the I/O thread takes the socket back to
// write the rest, and every answer still arrives once.
TEST_F(MainThreadReadingTest, AFrameLargerThanTheSocketIsWrittenWholeWhileTheMainThreadReads) {
    ASSERT_TRUE(mainHoldsTheSocket());
    service->answerWith("size", [](const fakeservice::FakeRequest& r) {
        return fakeservice::FakeAnswer::ok(std::to_string(r.data.size()));
    });
    // Two in one turn, the last of them written in part: nothing else of the I/O thread's takes the socket back
    // before the rest is written.
    std::vector<std::shared_ptr<Heard>> sent;
    for (int i = 0; i < 2; ++i) {
        auto slot = std::make_shared<Heard>();
        link->request("size", std::string(3 * 1024 * 1024, 'x'), [slot](std::uint32_t code, std::string) {
            slot->code = code;
            slot->done.store(true, std::memory_order_release);
        });
        sent.push_back(slot);
    }
    ASSERT_TRUE(turnUntil([&] { return sent[0]->has_value() && sent[1]->has_value(); }, kLargeFramesLimit));
    EXPECT_EQ(sent[0]->code, imclient::kTransportOk);
    EXPECT_EQ(sent[1]->code, imclient::kTransportOk);
    EXPECT_EQ(service->requestCount("size"), 2u);
    EXPECT_EQ(service->acceptedConnections(), 1u);
}

// A frame the main thread read half of is completed by the I/O thread, which took the socket back to write.
TEST_F(MainThreadReadingTest, AFrameSplitAcrossTheHandOverArrivesWhole) {
    ASSERT_TRUE(mainHoldsTheSocket());
    auto held = holdOne();
    const std::string frame = imclient::encodeFrame({{"type", "msg"}, {"data", "split packet"}});
    const std::size_t half = frame.size() / 2;
    service->setAnswerPings(false); // a pong would land inside the split frame
    service->pushRaw(frame.substr(0, half));
    RunLoop::main().runUntil([] { return false; }, 0.05); // the main loop reads the first half
    link->keepAlive();                                    // the I/O thread writes: the socket goes back to it
    ASSERT_TRUE(service->waitUntil([&] { return service->framesOfType("ping") >= 1; }));
    service->pushRaw(frame.substr(half));
    ASSERT_TRUE(turnUntil([&] { return !listener->packets().empty(); }));
    EXPECT_EQ(listener->packets(), std::vector<std::string>{"split packet"});
    EXPECT_TRUE(listener->allOnIOThread());

    ASSERT_EQ(service->releaseHeld("slow"), 1u);
    ASSERT_TRUE(turnUntil([&] { return held->has_value(); }));
    EXPECT_EQ(held->code, imclient::kTransportOk);
    EXPECT_EQ(service->acceptedConnections(), 1u);
}

// A main thread that stops turning its loop while it holds the socket: the I/O thread takes it back and answers.
TEST_F(MainThreadReadingTest, AMainLoopThatStopsTurningGivesTheSocketBack) {
    ASSERT_TRUE(mainHoldsTheSocket());
    auto held = holdOne();
    mainLoopTurnsInTime(false);
    ASSERT_EQ(service->releaseHeld("slow"), 1u);
    // Not turning the loop: the answer comes on the I/O thread once a tick found it unread.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!held->has_value() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(held->has_value());
    EXPECT_EQ(held->code, imclient::kTransportOk);
    EXPECT_FALSE(held->onMain);
}
