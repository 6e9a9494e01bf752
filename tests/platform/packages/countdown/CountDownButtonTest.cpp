// The count-down button on the manual clock: titles each second, the end, an early stop, a restart.
#include "packages/countdown/CountDownButton.h"
#include "foundation/RunLoop.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

namespace {
// Records what a button reports while the clock is moved by hand. The callbacks return the
// button's titles and also log the seconds left and the number of finishes, so the tests can check
// both the display and the calls.
struct Countdown : ::testing::Test {
    TestClock clock;
    std::shared_ptr<CountDownButton> button = CountDownButton::create(CGRectMake(0, 0, 85, 28));
    std::vector<long> ticks;
    int finished = 0;
    void SetUp() override {
        button->setCountDownChanging([this](CountDownButton&, long left) {
            ticks.push_back(left);
            return "剩余" + std::to_string(left) + "秒";
        });
        button->setCountDownFinished([this](CountDownButton&, long) {
            ++finished;
            return std::string("点击重新获取");
        });
    }
    // Time moves in tenths, with the loop drained after each, so every tick runs near its own
    // moment. Adding 0.5 rounds the count: 2 seconds give int(20.5), or 20 steps.
    void advance(double seconds) {
        for (int i = 0; i < int(seconds * 10 + 0.5); ++i) {
            clock.advance(0.1);
            while (RunLoop::main().runOnce()) {}
        }
    }
};
} // namespace

TEST_F(Countdown, CountsWholeSecondsThenFinishes) {
    button->startCountDownWithSecond(3);
    EXPECT_EQ(button->titleForState(UIControlStateNormal), "剩余3秒");
    advance(1);
    EXPECT_EQ(button->titleForState(UIControlStateDisabled), "剩余2秒");
    advance(2);
    // The start itself reports 3, and the next two seconds report 2 and 1. The third second calls
    // the finish callback instead of reporting 0.
    EXPECT_EQ(ticks, (std::vector<long>{3, 2, 1}));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(button->isCounting());
    EXPECT_EQ(button->titleForState(UIControlStateNormal), "点击重新获取");
    advance(3);
    EXPECT_EQ(finished, 1);
}

TEST_F(Countdown, StopEndsEarlyAndRestartReplaces) {
    button->startCountDownWithSecond(60);
    advance(2);
    button->startCountDownWithSecond(60); // a restart starts over, with one timer
    advance(1);
    // A timer left over from the first start would add extra values here.
    EXPECT_EQ(ticks, (std::vector<long>{60, 59, 58, 60, 59}));
    button->stopCountDown();
    EXPECT_EQ(finished, 1);
    button->stopCountDown();
    advance(2);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(ticks.size(), 5u);
    // Zero seconds finish inside the call, without the clock moving.
    button->startCountDownWithSecond(0);
    EXPECT_EQ(finished, 2);
}

TEST_F(Countdown, ADestroyedButtonStopsItsTimer) {
    button->startCountDownWithSecond(5);
    // The callbacks capture the fixture and not the button, so they don't keep it alive.
    button.reset();
    advance(2);
    EXPECT_EQ(ticks, (std::vector<long>{5}));
}
