// ATSafeTimerProxy: stands between a run-loop timer and its real target, holding the target weakly and forwarding
// each firing to it, so that a timer never keeps its target alive.
//
// Owned by its ATSafeTimer and, while the timer is valid, by the timer. Used on the thread that runs the timer.
#pragma once

#include <functional>
#include <memory>

class NSTimer;

class ATSafeTimerProxy {
public:
    // A call to forward: the target (alive for the call) and the firing timer.
    using Invocation = std::function<void(const std::shared_ptr<void>& target, NSTimer& timer)>;

    std::weak_ptr<void> aTarget() const { return aTarget_; }
    void setATarget(std::weak_ptr<void> target) { aTarget_ = std::move(target); }

    // Performs `invocation` on the target. Returns false, running nothing, when the target no longer exists.
    bool forwardInvocation(const Invocation& invocation, NSTimer& timer) const;

private:
    std::weak_ptr<void> aTarget_;
};
