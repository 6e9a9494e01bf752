// ManualClock: a clock that moves only when told to, for tests.
//
// Monotonic time starts at 1000 s and wall time at 2023-11-14 22:13:20 UTC (1700000000 s) unless given. advance()
// moves both readings together and wakes every run loop and the dispatch timer so that whatever fell due runs at
// their next turn. Any thread may read it; advancing is meant for the test's thread (main).
#pragma once

#include <atomic>

#include "foundation/Clock.h"

class ManualClock : public Clock {
public:
    explicit ManualClock(double now = 1000.0, double wallNow = 1700000000.0);

    double now() const override;
    double wallNow() const override;

    // Moves monotonic and wall time forward by `seconds` (negative values are ignored: time never runs back).
    void advance(double seconds);
    // Moves time forward to the monotonic `deadline`; no-op when it is not ahead of now().
    void advanceTo(double deadline);
    // Sets wall time only (monotonic time is left alone), e.g. to a fixed date for a log line test.
    void setWall(double secondsSince1970);

private:
    std::atomic<double> now_;
    std::atomic<double> wall_;
};
