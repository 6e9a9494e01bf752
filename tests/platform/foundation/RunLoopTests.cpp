// The main run loop: turn order, deadline order, delayed calls by target, modes and runUntil on the manual clock.
#include "foundation/BackgroundWork.h"
#include "foundation/ExternalWork.h"
#include "foundation/RunLoop.h"
#include "foundation/RunLoopSources.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "foundation/NSTimer.h"
#include "support/TestClock.h"

namespace {

class RunLoopTest : public ::testing::Test {
protected:
    TestClock clock;
    RunLoop& loop = RunLoop::main();
    std::vector<std::string> log;
};

TEST_F(RunLoopTest, WorkPostedDuringATurnRunsInTheNextTurn) {
    loop.post([&] {
        log.push_back("a");
        loop.post([&] { log.push_back("c"); });
    });
    loop.post([&] { log.push_back("b"); });
    EXPECT_TRUE(loop.runOnce());
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(loop.runOnce());
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(loop.runOnce());
}

TEST_F(RunLoopTest, DueTimersFireInDeadlineOrderAndRecheckValidity) {
    std::shared_ptr<NSTimer> late;
    loop.postAfter(0.3, [&] { log.push_back("0.3"); });
    late = NSTimer::scheduledTimerWithTimeInterval(0.2, false, [&](NSTimer&) { log.push_back("0.2"); });
    NSTimer::scheduledTimerWithTimeInterval(0.1, false, [&](NSTimer&) {
        log.push_back("0.1");
        late->invalidate(); // due in this same turn, so it must not fire
    });
    loop.postAfter(0.05, [&] { log.push_back("0.05"); });
    clock.advance(1.0);
    loop.runOnce();
    EXPECT_EQ(log, (std::vector<std::string>{"0.05", "0.1", "0.3"}));
    EXPECT_EQ(loop.pendingTimerCount(), 0u);
}

TEST_F(RunLoopTest, ZeroIntervalRepeatingTimerFiresOncePerTurn) {
    int fired = 0;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(0, true, [&](NSTimer&) { ++fired; });
    loop.runOnce();
    EXPECT_EQ(fired, 1);
    loop.runOnce();
    EXPECT_EQ(fired, 2);
    timer->invalidate();
    loop.runOnce();
    EXPECT_EQ(fired, 2);
}

TEST_F(RunLoopTest, DelayedCallsAimedAtATargetAreCancelledOrDroppedWithIt) {
    auto kept = std::make_shared<int>(1);
    auto cancelled = std::make_shared<int>(2);
    auto dying = std::make_shared<int>(3);
    loop.performAfter<int>(kept, 1.0, [&](int& v) { log.push_back("kept " + std::to_string(v)); });
    loop.performAfter<int>(cancelled, 1.0, [&](int&) { log.push_back("cancelled"); });
    loop.performAfter<int>(cancelled, 2.0, [&](int&) { log.push_back("cancelled later"); });
    loop.performAfter<int>(dying, 1.0, [&](int&) { log.push_back("dying"); });
    loop.postAfter(1.0, [&] { log.push_back("untargeted"); });

    loop.cancelPerforms(cancelled);
    dying.reset();
    clock.advance(5);
    loop.runOnce();
    EXPECT_EQ(log, (std::vector<std::string>{"kept 1", "untargeted"}));
}

TEST_F(RunLoopTest, TrackingModePausesDefaultModeTimersOnly) {
    int defaultFired = 0, commonFired = 0;
    auto defaultTimer = NSTimer::scheduledTimerWithTimeInterval(0.5, true, [&](NSTimer&) { ++defaultFired; });
    auto commonTimer = NSTimer::timerWithTimeInterval(0.5, true, [&](NSTimer&) { ++commonFired; });
    loop.addTimer(commonTimer, NSRunLoopCommonModes);

    loop.pushMode(UITrackingRunLoopMode); // a list starts dragging
    EXPECT_EQ(loop.currentMode(), UITrackingRunLoopMode);
    for (int i = 0; i < 4; ++i) {
        clock.advance(0.5);
        loop.runOnce();
    }
    EXPECT_EQ(commonFired, 4);
    EXPECT_EQ(defaultFired, 0);

    loop.popMode(); // the drag ends: the paused timer fires once, then keeps its rhythm
    loop.runOnce();
    EXPECT_EQ(defaultFired, 1);
    clock.advance(0.5);
    loop.runOnce();
    EXPECT_EQ(defaultFired, 2);
    EXPECT_EQ(commonFired, 5);
    defaultTimer->invalidate();
    commonTimer->invalidate();
}

TEST_F(RunLoopTest, RunUntilMovesVirtualTimeToEachTimerInTurn) {
    const double start = clock.now();
    std::vector<double> firedAt;
    loop.postAfter(30, [&] { firedAt.push_back(clock.now() - start); });
    loop.postAfter(10, [&] { firedAt.push_back(clock.now() - start); });
    EXPECT_TRUE(loop.runUntil([&] { return firedAt.size() == 2; }, 60));
    EXPECT_EQ(firedAt, (std::vector<double>{10, 30}));
}

TEST_F(RunLoopTest, RunUntilNeverJumpsBeyondItsTimeOut) {
    bool fired = false;
    loop.postAfter(100, [&] { fired = true; });
    const double start = clock.now();
    EXPECT_FALSE(loop.runUntil([&] { return fired; }, 0.2));
    EXPECT_FALSE(fired);
    EXPECT_LE(clock.now() - start, 0.2);
}

TEST_F(RunLoopTest, RunUntilWaitsForWorkFromAnotherThreadInsteadOfJumpingToATimeOut) {
    bool timedOut = false;
    std::atomic<bool> answered{false};
    loop.postAfter(30, [&] { timedOut = true; }); // a request time-out
    ExternalWork inFlight;                        // the request is in flight on a library thread
    std::mutex mutex;
    std::condition_variable cv;
    bool release = false;
    std::thread library([&] {
        std::unique_lock lock(mutex);
        cv.wait(lock, [&] { return release; });
        loop.post([&] { answered = true; });
        inFlight.end();
    });
    int checks = 0;
    // The answer is let go only after runUntil has gone idle a few times, when a jump would already have happened.
    EXPECT_TRUE(loop.runUntil(
        [&] {
            if (++checks == 6) {
                std::lock_guard lock(mutex);
                release = true;
                cv.notify_all();
            }
            return answered.load();
        },
        60));
    library.join();
    EXPECT_FALSE(timedOut);
}

TEST_F(RunLoopTest, PostFromAnotherThreadWakesRunAndStopEndsIt) {
    std::thread other([&] {
        loop.post([&] {
            log.push_back("from other thread");
            loop.stop();
        });
    });
    loop.run();
    other.join();
    EXPECT_EQ(log, (std::vector<std::string>{"from other thread"}));
}

// A loop with a descriptor source sleeps on the descriptor: data written from another thread wakes it, and the
// handler runs on the loop's own thread, turn after turn while data is left (here one byte a turn). Posting still
// wakes it.
TEST_F(RunLoopTest, ADescriptorSourceWakesItsSleepingLoopAndPostingStillDoes) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    std::atomic<RunLoop*> worker{nullptr};
    std::mutex mutex;
    std::string seen;
    std::thread::id handlerThread, loopThread;
    std::thread thread([&] {
        RunLoop& own = RunLoop::current();
        loopThread = std::this_thread::get_id();
        RunLoopSources::addReadSource(own, pipeFds[0], [&] {
            char c = 0;
            if (::read(pipeFds[0], &c, 1) == 1) {
                std::lock_guard lock(mutex);
                seen += c;
                handlerThread = std::this_thread::get_id();
            }
        });
        worker = &own;
        own.run();
    });
    while (!worker.load())
        std::this_thread::yield();
    ASSERT_EQ(::write(pipeFds[1], "ab", 2), 2);
    for (;;) {
        {
            std::lock_guard lock(mutex);
            if (seen.size() == 2)
                break;
        }
        std::this_thread::yield();
    }
    std::atomic<bool> posted{false};
    worker.load()->post([&] {
        posted = true;
        worker.load()->stop();
    });
    thread.join();
    EXPECT_TRUE(posted);
    EXPECT_EQ(seen, "ab");
    EXPECT_EQ(handlerThread, loopThread);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
}

// A source removed by a handler of the same turn does not run; removed sources never run again.
TEST_F(RunLoopTest, ARemovedDescriptorSourceNeverRunsAgain) {
    int first[2], second[2];
    ASSERT_EQ(::pipe(first), 0);
    ASSERT_EQ(::pipe(second), 0);
    ASSERT_EQ(::write(first[1], "x", 1), 1);
    ASSERT_EQ(::write(second[1], "y", 1), 1);
    RunLoopSources::Id a = 0, b = 0;
    a = RunLoopSources::addReadSource(loop, first[0], [&] {
        log.push_back("first");
        RunLoopSources::removeSource(loop, b);
        RunLoopSources::removeSource(loop, a);
    });
    b = RunLoopSources::addReadSource(loop, second[0], [&] { log.push_back("second"); });
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_TRUE(loop.runOnce());
    EXPECT_FALSE(loop.runOnce()); // the data is still there, unread
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    RunLoopSources::removeSource(loop, a); // already gone: ignored
    for (int fd : {first[0], first[1], second[0], second[1]})
        ::close(fd);
}

// On the real clock: a timer makes the pipe readable, the loop sleeps on it, and the predicate, which runs between
// that sleep and the next turn, posts work that reads the byte. That turn looks at the pipe again instead of taking
// the sleep's word for it, so the handler, whose read would block, never runs.
TEST(RunLoopSources, PostedWorkThatReadsAReadySourceFirstKeepsItsHandlerFromRunning) {
    RunLoop& loop = RunLoop::main();
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    bool handlerRan = false;
    const RunLoopSources::Id id = RunLoopSources::addReadSource(loop, pipeFds[0], [&] { handlerRan = true; });
    ASSERT_NE(id, 0u);
    bool written = false;
    loop.postAfter(0, [&] { written = ::write(pipeFds[1], "x", 1) == 1; });
    int looksSinceWritten = 0;
    bool drained = false;
    EXPECT_TRUE(loop.runUntil(
        [&] {
            if (written && ++looksSinceWritten == 2) // the first look after the sleep on the readable pipe
                loop.post([&] {
                    char c = 0;
                    drained = ::read(pipeFds[0], &c, 1) == 1;
                });
            return drained;
        },
        5));
    EXPECT_FALSE(handlerRan);
    RunLoopSources::removeSource(loop, id);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
}

TEST_F(RunLoopTest, EachThreadHasItsOwnLoopAndOnlyTheFirstCallerIsMain) {
    EXPECT_TRUE(RunLoop::isMainThread());
    EXPECT_EQ(&RunLoop::current(), &loop);
    RunLoop* otherLoop = nullptr;
    bool otherIsMain = true;
    std::thread([&] {
        otherIsMain = RunLoop::isMainThread();
        otherLoop = &RunLoop::current();
    }).join();
    EXPECT_FALSE(otherIsMain);
    EXPECT_NE(otherLoop, &loop);
}

TEST_F(RunLoopTest, SwappingTheClockKeepsTheRemainingTime) {
    bool fired = false;
    loop.postAfter(10, [&] { fired = true; });
    clock.advance(4);
    {
        TestClock later(1800000000); // a clock with unrelated readings
        later.advance(5.5);
        loop.runOnce();
        EXPECT_FALSE(fired);
        later.advance(0.5);
        loop.runOnce();
        EXPECT_TRUE(fired);
    }
}

} // namespace

TEST(ExternalWork, AMarkEndsOnceWhetherEndedMovedOrDestroyed) {
    // Work an earlier test left on the pool ends first.
    ASSERT_TRUE(RunLoop::main().runUntil([] { return !BackgroundWork::inFlight(); }, 5));
    {
        ExternalWork first;
        EXPECT_TRUE(BackgroundWork::inFlight());
        ExternalWork moved = std::move(first);
        EXPECT_FALSE(first.active());
        first.end(); // a moved-from mark holds nothing
        EXPECT_TRUE(BackgroundWork::inFlight());
        moved.end();
        moved.end();
        EXPECT_FALSE(BackgroundWork::inFlight());
        ExternalWork other;
        other = ExternalWork(); // the old mark ends, the new one is kept
        EXPECT_TRUE(BackgroundWork::inFlight());
    }
    EXPECT_FALSE(BackgroundWork::inFlight());
}
