// BackgroundWork: what the run loops' runUntil() needs to know about work on other threads (internal to foundation).
//
// Dispatch counts every block handed to the worker pool until it has run, outside libraries mark
// requests in flight (RunLoop::beginExternalWork), and the dispatch timer reports its next deadline. With a manual
// clock, runUntil() jumps virtual time only while nothing is in flight. Thread-safe.
#pragma once

#include <functional>

class BackgroundWork {
public:
    static void begin();
    static void end();
    static bool inFlight();

    // The source of the earliest pending dispatch_after deadline on a background queue (+inf when none).
    static void setNextDeadlineSource(std::function<double()> source);
    static double nextDeadline();
};
