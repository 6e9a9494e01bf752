// Clock: where every part of the process reads time, and the one process-wide current clock that tests swap.
//
// `now()` is monotonic seconds (run loop timers, delayed calls, dispatch_after, log rolling); `wallNow()` is seconds
// since 1970 (dates, log time stamps, log file names). The app runs on the system clock; a test installs a
// ManualClock (tests/support/TestClock.h) and moves time by hand. Reading the current clock and both readings are
// safe from any thread. Swapping the clock keeps every pending timer's remaining time: run loops and the dispatch
// timer re-base their deadlines onto the new clock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class ManualClock;

class Clock {
public:
    virtual ~Clock() = default;

    // Monotonic seconds; only differences mean something.
    virtual double now() const = 0;
    // Wall time, seconds since 1970-01-01 00:00:00 UTC.
    virtual double wallNow() const = 0;

    // The current process-wide clock (the system clock unless a test installed another). Never null.
    static std::shared_ptr<Clock> current();
    // Installs `clock` as the current clock; null puts the system clock back. Returns the clock it replaced.
    static std::shared_ptr<Clock> setCurrent(std::shared_ptr<Clock> clock);
    // The real clock (steady for now(), system for wallNow()).
    static std::shared_ptr<Clock> system();

    // Shorthands for current()->now() and current()->wallNow(). While the system clock is current they read it
    // without a lock (log calls stamp every line); an installed clock is read through current().
    static double monotonicNow();
    static double wallTimeNow();

    // The current clock as a manual one, or null when time is real.
    static std::shared_ptr<ManualClock> currentManual();

    // Waiters on time (run loops, the dispatch timer) listen for two events: a manual clock moved forward, and the
    // current clock was replaced (with the shift `newClock.now() - oldClock.now()` to add to pending deadlines).
    // Listeners run on the thread that moved or swapped the clock and must not block or call back into Clock's
    // listener functions.
    struct Listener {
        std::function<void()> advanced;
        std::function<void(double shift)> swapped;
    };
    using ListenerId = std::uint64_t;
    static ListenerId addListener(Listener listener);
    static void removeListener(ListenerId id);

protected:
    // Called by ManualClock after its time moved.
    static void notifyAdvanced();
};
