// NSTimer: a one-shot or repeating timer that fires on the run loop it is scheduled on.
//
// Made by a static factory that returns the owner. A scheduled timer is kept alive by its run loop until it is
// invalidated (by invalidate(), or after the single firing of a non-repeating timer); invalidating releases the
// block (and what it captured) at once. The target/selector form holds its target weakly: a firing that finds the
// target gone invalidates the timer instead of calling. A repeating timer that falls behind fires once and is
// rescheduled to the next multiple of its interval after now, as the platform's timers do.
//
// Fires on its run loop's thread. invalidate(), isValid() and the readers are safe from any thread; fire() runs the
// callback on the calling thread.
#pragma once

#include <any>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/RunLoop.h"

class NSTimer : public std::enable_shared_from_this<NSTimer> {
public:
    using Block = std::function<void(NSTimer&)>;

    // A timer scheduled on the current thread's run loop in the default mode.
    static std::shared_ptr<NSTimer> scheduledTimerWithTimeInterval(double interval, bool repeats, Block block);
    static std::shared_ptr<NSTimer> scheduledTimerWithTimeInterval(double interval, std::any userInfo, bool repeats,
                                                                   Block block);
    // Target/selector form: calls `(target->*selector)(timer)` or `(target->*selector)()`.
    template <class T>
    static std::shared_ptr<NSTimer> scheduledTimerWithTimeInterval(double interval, const std::shared_ptr<T>& target,
                                                                   void (T::*selector)(NSTimer&), std::any userInfo,
                                                                   bool repeats) {
        auto timer = timerWithTimeInterval(interval, target, selector, std::move(userInfo), repeats);
        RunLoop::current().addTimer(timer, NSDefaultRunLoopMode);
        return timer;
    }
    template <class T>
    static std::shared_ptr<NSTimer> scheduledTimerWithTimeInterval(double interval, const std::shared_ptr<T>& target,
                                                                   void (T::*selector)(), std::any userInfo,
                                                                   bool repeats) {
        auto timer = timerWithTimeInterval(interval, target, selector, std::move(userInfo), repeats);
        RunLoop::current().addTimer(timer, NSDefaultRunLoopMode);
        return timer;
    }

    // Unscheduled timers: add them with RunLoop::addTimer(timer, mode). The first firing is `interval` after the
    // moment they are added.
    static std::shared_ptr<NSTimer> timerWithTimeInterval(double interval, bool repeats, Block block);
    static std::shared_ptr<NSTimer> timerWithTimeInterval(double interval, std::any userInfo, bool repeats,
                                                          Block block);
    template <class T>
    static std::shared_ptr<NSTimer> timerWithTimeInterval(double interval, const std::shared_ptr<T>& target,
                                                          void (T::*selector)(NSTimer&), std::any userInfo,
                                                          bool repeats) {
        return makeTargeted(interval, target, std::move(userInfo), repeats,
                            [selector](T& t, NSTimer& timer) { (t.*selector)(timer); });
    }
    template <class T>
    static std::shared_ptr<NSTimer> timerWithTimeInterval(double interval, const std::shared_ptr<T>& target,
                                                          void (T::*selector)(), std::any userInfo, bool repeats) {
        return makeTargeted(interval, target, std::move(userInfo), repeats,
                            [selector](T& t, NSTimer&) { (t.*selector)(); });
    }

    ~NSTimer();
    NSTimer(const NSTimer&) = delete;
    NSTimer& operator=(const NSTimer&) = delete;

    // Stops the timer for good and releases its callback. Safe to call twice and from inside its own callback.
    void invalidate();
    bool isValid() const { return valid_.load(); }
    // Runs the callback now, on the calling thread, without changing the schedule; a non-repeating timer is then
    // invalidated. No-op for an invalid timer.
    void fire();

    double timeInterval() const { return interval_; }
    bool repeats() const { return repeats_; }
    const std::any& userInfo() const { return userInfo_; }
    // The next firing on the clock's monotonic time (0 while not scheduled).
    double fireDate() const;
    // Moves the next firing to `date` (monotonic clock time); no-op for an invalid or unscheduled timer.
    void setFireDate(double date);

private:
    friend class RunLoop;
    struct Private {};

public:
    NSTimer(Private, double interval, bool repeats, std::any userInfo, Block block);

private:
    template <class T, class Call>
    static std::shared_ptr<NSTimer> makeTargeted(double interval, const std::shared_ptr<T>& target, std::any userInfo,
                                                 bool repeats, Call call) {
        std::weak_ptr<T> weak = target;
        return timerWithTimeInterval(interval, std::move(userInfo), repeats, [weak, call](NSTimer& timer) {
            if (auto strong = weak.lock()) {
                call(*strong, timer);
            } else {
                timer.invalidate();
            }
        });
    }

    // Whether the timer fires in `mode`. Modes change only under the owning loop's lock, which the caller holds.
    bool runsIn(const NSRunLoopMode& mode) const;

    const double interval_;
    const bool repeats_;
    const std::any userInfo_;
    std::atomic<bool> valid_{true};

    mutable std::mutex mutex_;
    std::shared_ptr<const Block> block_; // cleared by invalidate()
    RunLoop* loop_ = nullptr;            // the loop it was first added to
    std::vector<NSRunLoopMode> modes_;
    double fireDate_ = 0;
    std::uint64_t generation_ = 0;        // bumped on every reschedule; stale heap entries are skipped
    const void* performTarget_ = nullptr; // delayed calls: the object cancelPerforms() looks for
};
