// Installs a manual clock for one test and restores the previous clock and a clean main run loop afterwards.
#include "support/TestClock.h"

#include "foundation/RunLoop.h"

TestClock::TestClock(double wallNow) : clock_(std::make_shared<ManualClock>(1000.0, wallNow)) {
    previous_ = Clock::setCurrent(clock_);
}

TestClock::~TestClock() {
    RunLoop::main().discardPendingWork();
    Clock::setCurrent(previous_);
}
