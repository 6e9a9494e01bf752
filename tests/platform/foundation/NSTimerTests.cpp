// NSTimer: repeating schedule, weak targets, firing by hand, invalidation releasing the callback.
#include "foundation/NSTimer.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TestClock.h"

namespace {

// Moves a test clock forward by hand and then runs the main loop once, so that due timers fire
// without real waiting. Advancing alone fires nothing; the callbacks run inside runOnce() or
// fire(). The loop is shared between the tests, so each timer has to be finished or invalidated
// before its test ends.
class NSTimerTest : public ::testing::Test {
protected:
    TestClock clock;
    RunLoop& loop = RunLoop::main();
};

TEST_F(NSTimerTest, RepeatingTimerThatFellBehindFiresOnceAndKeepsItsRhythm) {
    int fired = 0;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(1.0, true, [&](NSTimer&) { ++fired; });
    const double start = clock.now();
    clock.advance(3.5);
    loop.runOnce();
    EXPECT_EQ(fired, 1);
    // Firings were due at 1, 2 and 3 seconds, but the late run makes one call. The next date stays
    // on the original grid at 4.0 instead of moving to 4.5, one interval after the late run.
    EXPECT_DOUBLE_EQ(timer->fireDate() - start, 4.0);
    clock.advance(0.5);
    loop.runOnce();
    EXPECT_EQ(fired, 2);
    timer->invalidate();
    EXPECT_FALSE(timer->isValid());
    EXPECT_EQ(timer->fireDate(), 0);
}

struct Ticker {
    int ticks = 0;
    std::string seenInfo;
    void tick(NSTimer& timer) {
        ++ticks;
        // The cast throws unless the stored type is exactly std::string, which is why the test
        // passes std::string("info") and not a bare literal.
        seenInfo = std::any_cast<std::string>(timer.userInfo());
    }
};

TEST_F(NSTimerTest, TargetIsHeldWeaklyAndItsDeathEndsTheTimer) {
    auto ticker = std::make_shared<Ticker>();
    std::weak_ptr<Ticker> watch = ticker;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(0.5, ticker, &Ticker::tick, std::string("info"), true);
    clock.advance(0.5);
    loop.runOnce();
    EXPECT_EQ(ticker->ticks, 1);
    EXPECT_EQ(ticker->seenInfo, "info");

    ticker.reset();
    EXPECT_TRUE(watch.expired()) << "the timer must not keep its target alive";
    clock.advance(0.5);
    // The timer is due again here, finds its target gone and becomes invalid instead of calling
    // tick().
    loop.runOnce();
    EXPECT_FALSE(timer->isValid());
}

TEST_F(NSTimerTest, FireRunsNowAndEndsANonRepeatingTimer) {
    int fired = 0;
    auto repeating = NSTimer::scheduledTimerWithTimeInterval(10, true, [&](NSTimer&) { ++fired; });
    auto once = NSTimer::scheduledTimerWithTimeInterval(10, false, [&](NSTimer&) { ++fired; });
    repeating->fire();
    once->fire();
    EXPECT_EQ(fired, 2);
    EXPECT_TRUE(repeating->isValid());
    EXPECT_FALSE(once->isValid());
    // An ended timer ignores a further fire(), so the count stays at 2.
    once->fire();
    EXPECT_EQ(fired, 2);
    // Still scheduled at this point, and its block refers to the local counter, so it must not
    // outlive the test.
    repeating->invalidate();
}

TEST_F(NSTimerTest, InvalidatingReleasesWhatTheBlockCapturedEvenFromInsideIt) {
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> watch = captured;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(1, true, [captured](NSTimer& t) {
        ++*captured;
        t.invalidate();
        EXPECT_EQ(*captured, 1); // the running block is still intact
    });
    // Drops the test's own share, leaving the block's copy as the last one; watch expires only
    // once the timer lets go of the block.
    captured.reset();
    clock.advance(1);
    loop.runOnce();
    EXPECT_TRUE(watch.expired());
    // Counts the whole shared loop, so it also relies on the other tests leaving no timers behind.
    EXPECT_EQ(loop.pendingTimerCount(), 0u);
}

TEST_F(NSTimerTest, SetFireDateMovesTheNextFiring) {
    int fired = 0;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(10, false, [&](NSTimer&) { ++fired; });
    timer->setFireDate(clock.now() + 1);
    clock.advance(1);
    loop.runOnce();
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer->isValid());
}

TEST_F(NSTimerTest, UnscheduledTimerStartsCountingWhenAdded) {
    int fired = 0;
    auto timer = NSTimer::timerWithTimeInterval(1, false, [&](NSTimer&) { ++fired; });
    clock.advance(5);
    loop.runOnce();
    EXPECT_EQ(fired, 0);
    // The interval counts from here: the five seconds that passed before the timer was added
    // neither fire it nor make it overdue.
    loop.addTimer(timer, NSDefaultRunLoopMode);
    clock.advance(1);
    loop.runOnce();
    EXPECT_EQ(fired, 1);
}

} // namespace
