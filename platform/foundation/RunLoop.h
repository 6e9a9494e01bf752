// RunLoop: one loop per thread running posted work, delayed calls and timers; the main loop drives the whole app.
//
// The thread that first calls RunLoop::main() is the main thread: the process's first thread, which claims it while
// static objects are set up, before main() runs. Every other thread gets its own loop from RunLoop::current() on
// first use, which runs only when that thread runs it. Loops are never destroyed.
//
// A turn reads the current clock once, runs the batch of work that was posted before the turn began (work posted
// during the turn runs next turn), then fires the timers and delayed calls due at that reading in deadline order.
// Each timer re-checks on delivery that it is still valid, so a timer invalidated by an earlier one in the same turn
// does not fire. A timer rescheduled during a turn (a zero-interval repeating one included) fires next turn at the
// earliest.
//
// Modes: a timer or delayed call is added for one or more modes and fires only while the loop runs in one of them.
// NSRunLoopCommonModes stands for the default and the tracking mode together. A scroll view that starts dragging
// calls pushMode(UITrackingRunLoopMode) and popMode() when it ends: default-mode timers pause meanwhile and fire once
// the default mode is back, common-mode timers keep firing. Posted work runs in every mode.
//
// post(), postAfter(), performAfter(), cancelPerforms() and stop() are thread-safe. runOnce(), run(), runUntil(),
// pushMode() and popMode() belong to the loop's own thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class NSTimer;

using NSRunLoopMode = std::string;
inline const NSRunLoopMode NSDefaultRunLoopMode = "kCFRunLoopDefaultMode";
inline const NSRunLoopMode NSRunLoopCommonModes = "kCFRunLoopCommonModes";
inline const NSRunLoopMode UITrackingRunLoopMode = "UITrackingRunLoopMode";

class RunLoop {
public:
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // The main thread's loop; the first thread to call this (the process's first thread) becomes the main thread.
    // Lives for the whole process.
    static RunLoop& main();
    // The calling thread's loop (main() on the main thread), created on first use. A loop outlives its thread (the
    // reference stays valid for the whole process); when the thread ends, its pending work and timers are dropped.
    static RunLoop& current();
    // True on the thread that owns RunLoop::main() (false before anyone called main()).
    static bool isMainThread();

    // Runs `fn` on this loop's thread at its next turn, in every mode. Wakes the loop.
    void post(std::function<void()> fn);
    // Runs `fn` after `delaySeconds` on the clock (negative means 0), in `modes` (common modes by default).
    void postAfter(double delaySeconds, std::function<void()> fn,
                   const std::vector<NSRunLoopMode>& modes = {NSRunLoopCommonModes});

    // A delayed call aimed at `target`, held weakly: when it falls due and the target still lives, `fn` runs with
    // the target kept alive for the call; when the target died the call is dropped. Runs in the default mode only,
    // as the platform's delayed performs do, unless other modes are given.
    void performAfter(std::weak_ptr<void> target, double delaySeconds, std::function<void()> fn,
                      const std::vector<NSRunLoopMode>& modes = {NSDefaultRunLoopMode});
    template <class T>
    void performAfter(const std::shared_ptr<T>& target, double delaySeconds, std::function<void(T&)> fn,
                      const std::vector<NSRunLoopMode>& modes = {NSDefaultRunLoopMode}) {
        std::weak_ptr<T> weak = target;
        performAfter(
            std::weak_ptr<void>(target), delaySeconds,
            [weak, fn = std::move(fn)] {
                if (auto strong = weak.lock())
                    fn(*strong);
            },
            modes);
    }
    // Cancels every delayed call aimed at `target` (the object's address is its identity). Timers are not touched.
    void cancelPerforms(const void* target);
    template <class T>
    void cancelPerforms(const std::shared_ptr<T>& target) {
        cancelPerforms(static_cast<const void*>(target.get()));
    }

    // Schedules `timer` on this loop for `mode` (adding a further mode to a timer already here is fine). A timer
    // belongs to the first loop it is added to; adding it to another loop is ignored. The loop keeps the timer alive
    // until it is invalidated. No-op for an invalid timer.
    void addTimer(const std::shared_ptr<NSTimer>& timer, const NSRunLoopMode& mode);

    // One turn without waiting. True when it ran any work or fired any timer.
    bool runOnce();
    // Runs turns, sleeping until work or the next timer is due, until stop() is called.
    void run();
    // Ends run() (from any thread, also from work running on the loop) after the current turn.
    void stop();

    // For tests: runs turns until `predicate` holds (true) or the time-out passes (false). The predicate is checked
    // before and after every turn. With a real clock it waits for timers and posted work for up to `timeoutSeconds`.
    // With a manual clock, when the loop is idle and no dispatch work is in flight it moves virtual time to the next
    // timer or delayed call (of this loop or the dispatch timer), never beyond `timeoutSeconds` past the start; while
    // work is in flight on other threads it waits real time (again at most `timeoutSeconds`) for it to arrive.
    bool runUntil(const std::function<bool()>& predicate, double timeoutSeconds = 5.0);

    // The mode the loop is running in (NSDefaultRunLoopMode unless a mode was pushed).
    NSRunLoopMode currentMode() const;
    // Enters `mode` until the matching popMode(); timers of the modes left pause and resume later.
    void pushMode(const NSRunLoopMode& mode);
    void popMode();

    // Number of valid timers and delayed calls scheduled on this loop (tests and diagnostics).
    std::size_t pendingTimerCount() const;
    // For tests between cases: invalidates every timer, drops every delayed call and all posted work of this loop.
    void discardPendingWork();

    // Marks work that an outside library is doing on a thread of its own and that will post back to a run loop
    // (a request in flight). While any such mark is held, runUntil() with a manual clock waits real time for the
    // answer instead of jumping virtual time ahead to a time-out. Every begin needs its end.
    static void beginExternalWork();
    static void endExternalWork();

private:
    struct State;
    RunLoop();
    struct TimerEntry;
    // Whether a heap entry still stands for its timer's next firing.
    static bool isLive(const TimerEntry& e);
    friend class NSTimer;
    void reschedule(const std::shared_ptr<NSTimer>& timer);
    // The phases of a turn: the posted batch, the due timers (in deadline order), the sweep of stale heap entries.
    bool runPostedBatch();
    bool fireDueTimers(double now);
    void sweepStaleTimers();
    std::unique_ptr<State> state_;
};
