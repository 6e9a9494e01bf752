// ATSafeTimer: a run-loop timer that neither keeps its target alive nor outlives its holder.
//
// The timer targets an ATSafeTimerProxy that refers to the real target weakly; the ATSafeTimer that the caller keeps
// (normally in a member of the target itself) owns the timer and invalidates it when it is freed. Storing a new
// ATSafeTimer in that member therefore stops the old one, and freeing the target stops its timer. The "selector" is
// a member function of the target, called with the firing timer or without arguments. If a firing ever finds the
// target gone, the timer is invalidated instead of calling.
//
// Timers fire on the run loop of the thread that created them (the main thread for every user); free the holder on
// that same thread.
#pragma once

#include <any>
#include <memory>

#include "Shared/ATSafeTimerProxy.h"
#include "foundation/NSTimer.h"
#include "foundation/RunLoop.h"

class ATSafeTimer {
public:
    // Starts a timer on the current thread's run loop in the default mode and in `mode` (the callers pass
    // NSRunLoopCommonModes, so that the timer keeps firing while a list scrolls).
    template <class T>
    static std::shared_ptr<ATSafeTimer>
    at_scheduledTimerWithTimeInterval(double interval, const std::weak_ptr<T>& target, void (T::*selector)(NSTimer&),
                                      std::any userInfo, bool repeats, const NSRunLoopMode& mode) {
        return schedule(
            interval, std::weak_ptr<void>(target),
            [selector](const std::shared_ptr<void>& t, NSTimer& timer) {
                (static_cast<T*>(t.get())->*selector)(timer);
            },
            std::move(userInfo), repeats, mode);
    }
    template <class T>
    static std::shared_ptr<ATSafeTimer>
    at_scheduledTimerWithTimeInterval(double interval, const std::weak_ptr<T>& target, void (T::*selector)(),
                                      std::any userInfo, bool repeats, const NSRunLoopMode& mode) {
        return schedule(
            interval, std::weak_ptr<void>(target),
            [selector](const std::shared_ptr<void>& t, NSTimer&) { (static_cast<T*>(t.get())->*selector)(); },
            std::move(userInfo), repeats, mode);
    }
    template <class T, class Selector>
    static std::shared_ptr<ATSafeTimer>
    at_scheduledTimerWithTimeInterval(double interval, const std::shared_ptr<T>& target, Selector selector,
                                      std::any userInfo, bool repeats, const NSRunLoopMode& mode) {
        return at_scheduledTimerWithTimeInterval(interval, std::weak_ptr<T>(target), selector, std::move(userInfo),
                                                 repeats, mode);
    }

    // A proxy whose aTarget is `target`.
    static std::shared_ptr<ATSafeTimerProxy> proxyWithTarget(std::weak_ptr<void> target);

    ATSafeTimer() = default;
    ~ATSafeTimer();
    ATSafeTimer(const ATSafeTimer&) = delete;
    ATSafeTimer& operator=(const ATSafeTimer&) = delete;

    const std::shared_ptr<ATSafeTimerProxy>& proxy() const { return proxy_; }
    void setProxy(std::shared_ptr<ATSafeTimerProxy> proxy) { proxy_ = std::move(proxy); }
    const std::shared_ptr<NSTimer>& aTimer() const { return aTimer_; }
    void setATimer(std::shared_ptr<NSTimer> timer) { aTimer_ = std::move(timer); }

private:
    static std::shared_ptr<ATSafeTimer> schedule(double interval, std::weak_ptr<void> target,
                                                 ATSafeTimerProxy::Invocation selector, std::any userInfo, bool repeats,
                                                 const NSRunLoopMode& mode);

    std::shared_ptr<ATSafeTimerProxy> proxy_;
    std::shared_ptr<NSTimer> aTimer_;
};
