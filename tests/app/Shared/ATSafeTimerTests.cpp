// ATSafeTimer: the target is never kept alive, the holder stops its timer, common modes fire while dragging.
#include "Shared/ATSafeTimer.h"

#include <gtest/gtest.h>

#include "support/TestClock.h"

namespace {

// A screen that keeps its own timer in a member, as the app's cells and screens do.
class Screen : public std::enable_shared_from_this<Screen> {
public:
    // The target is passed as a weak pointer, so the timer cannot keep the screen alive.
    // weak_from_this works only if a shared_ptr already owns the screen; on any other object it
    // would be empty.
    void start(double interval, const NSRunLoopMode& mode = NSRunLoopCommonModes) {
        timer = ATSafeTimer::at_scheduledTimerWithTimeInterval(interval, weak_from_this(), &Screen::tick,
                                                               std::string("news"), true, mode);
    }
    void startOther() {
        timer = ATSafeTimer::at_scheduledTimerWithTimeInterval(1.0, weak_from_this(), &Screen::tock, {}, true,
                                                               NSRunLoopCommonModes);
    }
    void tick(NSTimer& t) {
        ++ticks;
        // The cast throws if the user info is not a string. startOther passes none, which is why
        // it uses tock, a handler that does not read the timer.
        info = std::any_cast<std::string>(t.userInfo());
    }
    void tock() { ++tocks; }

    // The only owner of the holder. Destroying the screen or storing another holder here releases
    // it, and that stops the timer.
    std::shared_ptr<ATSafeTimer> timer;
    int ticks = 0;
    int tocks = 0;
    std::string info;
};

class ATSafeTimerTest : public ::testing::Test {
protected:
    TestClock clock;
    RunLoop& loop = RunLoop::main();
    // The clock moves first, so the loop turn that follows finds the timer due.
    void step(double seconds) {
        clock.advance(seconds);
        loop.runOnce();
    }
};

TEST_F(ATSafeTimerTest, ClosedScreenIsFreedAndItsTimerStops) {
    auto screen = std::make_shared<Screen>();
    screen->start(1.0);
    step(1.0);
    ASSERT_EQ(screen->ticks, 1);
    EXPECT_EQ(screen->info, "news");
    // Both watchers are weak, so the test itself keeps neither the timer nor the screen alive.
    std::weak_ptr<NSTimer> timer = screen->timer->aTimer();
    std::weak_ptr<Screen> watch = screen;

    screen.reset(); // the screen closes
    EXPECT_TRUE(watch.expired());
    // The timer object outlives the screen for a moment but is already invalid. It is gone from
    // the loop's pending timers after the next turn.
    ASSERT_FALSE(timer.expired());
    EXPECT_FALSE(timer.lock()->isValid());
    step(1.0);
    EXPECT_EQ(loop.pendingTimerCount(), 0u);
}

TEST_F(ATSafeTimerTest, StoringASecondTimerStopsTheFirstBeforeTheSecondFires) {
    auto screen = std::make_shared<Screen>();
    screen->start(1.0);
    // This keeps the inner NSTimer, not its holder. Keeping the holder would prevent the stop that
    // is tested here.
    auto first = screen->timer->aTimer();
    // The new timer is made before the old holder is released, so for a moment both exist, but no
    // loop turn falls in between.
    screen->startOther();
    EXPECT_FALSE(first->isValid());
    step(1.0);
    EXPECT_EQ(screen->ticks, 0);
    EXPECT_EQ(screen->tocks, 1);
}

TEST_F(ATSafeTimerTest, CommonModeTimerKeepsFiringWhileAListIsDragged) {
    auto screen = std::make_shared<Screen>();
    screen->start(0.016);
    auto defaultOnly = std::make_shared<Screen>();
    defaultOnly->start(0.016, NSDefaultRunLoopMode);
    // While a list is dragged the loop runs in the tracking mode. Ten steps of 0.016 s give ten
    // ticks in the common modes and none to the timer tied to the default mode.
    loop.pushMode(UITrackingRunLoopMode);
    for (int i = 0; i < 10; ++i)
        step(0.016);
    loop.popMode();
    EXPECT_EQ(screen->ticks, 10);
    EXPECT_EQ(defaultOnly->ticks, 0);
}

TEST_F(ATSafeTimerTest, ProxyForwardsToALiveTargetOnlyAndAFiringWithoutTargetEndsTheTimer) {
    auto target = std::make_shared<Screen>();
    auto proxy = ATSafeTimer::proxyWithTarget(target);
    // This timer is never scheduled; it only serves as the argument of the forwarded call.
    auto timer = NSTimer::timerWithTimeInterval(1, false, [](NSTimer&) {});
    int calls = 0;
    EXPECT_TRUE(proxy->forwardInvocation(
        [&](const std::shared_ptr<void>& t, NSTimer&) {
            EXPECT_EQ(t.get(), target.get());
            ++calls;
        },
        *timer));

    // A holder kept elsewhere than in its target: the target goes first.
    auto holder = ATSafeTimer::at_scheduledTimerWithTimeInterval(1.0, std::weak_ptr<Screen>(target), &Screen::tock, {},
                                                                 true, NSRunLoopCommonModes);
    // The holder is a local here, so the target's end does not stop the timer. The next firing
    // finds no target and ends it.
    target.reset();
    EXPECT_FALSE(proxy->forwardInvocation([&](const std::shared_ptr<void>&, NSTimer&) { ++calls; }, *timer));
    EXPECT_EQ(calls, 1);
    step(1.0);
    EXPECT_FALSE(holder->aTimer()->isValid());
}

} // namespace
