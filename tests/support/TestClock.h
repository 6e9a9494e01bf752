// TestClock: installs a ManualClock as the process-wide clock for one test and puts the previous clock back.
//
// While it lives, every timer, delayed call, dispatch_after and log time stamp reads the manual clock. Move time
// with advance(); fix the wall time (the date "now" means) with setWall(). On destruction it drops the main run
// loop's leftover timers, delayed calls and posted work, so nothing of one test fires in the next. Main thread only.
#pragma once

#include <memory>

#include "foundation/ManualClock.h"

class TestClock {
public:
    explicit TestClock(double wallNow = 1700000000.0);
    ~TestClock();
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    ManualClock& clock() { return *clock_; }
    void advance(double seconds) { clock_->advance(seconds); }
    void setWall(double secondsSince1970) { clock_->setWall(secondsSince1970); }
    double now() const { return clock_->now(); }
    double wallNow() const { return clock_->wallNow(); }

private:
    std::shared_ptr<ManualClock> clock_;
    std::shared_ptr<Clock> previous_;
};
