// The current clock: the system clock by default, a manual one while a TestClock lives.
#include "foundation/Clock.h"

#include <gtest/gtest.h>

#include "support/TestClock.h"

namespace {

TEST(ClockTest, ManualClockMovesOnlyForwardAndTheGuardRestoresTheSystemClock) {
    const auto system = Clock::system();
    ASSERT_EQ(Clock::current(), system);
    {
        TestClock clock(1709773502);
        ASSERT_NE(Clock::currentManual(), nullptr);
        EXPECT_EQ(Clock::wallTimeNow(), 1709773502);
        // The monotonic clock has no promised starting value, so only differences from this
        // reading are compared.
        const double start = Clock::monotonicNow();
        clock.advance(1.25);
        clock.advance(-10); // ignored
        EXPECT_EQ(Clock::monotonicNow() - start, 1.25);
        // Both clocks moved by 1.25 and neither by the refused -10.
        EXPECT_EQ(Clock::wallTimeNow(), 1709773503.25);
        // Wall time may be set backwards, as when a user changes the date; the monotonic clock
        // must not notice.
        clock.setWall(100);
        EXPECT_EQ(Clock::monotonicNow() - start, 1.25);
        EXPECT_EQ(Clock::wallTimeNow(), 100);
    }
    EXPECT_EQ(Clock::current(), system);
    EXPECT_EQ(Clock::currentManual(), nullptr);
    // 1.7e9 falls in November 2023, so real time is back rather than the 100 set above.
    EXPECT_GT(Clock::wallTimeNow(), 1.7e9);
}

} // namespace
