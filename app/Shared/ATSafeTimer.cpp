// Building a safe timer: proxy first, then the platform timer aimed at the proxy, scheduled in two modes.
#include "Shared/ATSafeTimer.h"

std::shared_ptr<ATSafeTimerProxy> ATSafeTimer::proxyWithTarget(std::weak_ptr<void> target) {
    auto proxy = std::make_shared<ATSafeTimerProxy>();
    proxy->setATarget(std::move(target));
    return proxy;
}

std::shared_ptr<ATSafeTimer> ATSafeTimer::schedule(double interval, std::weak_ptr<void> target,
                                                   ATSafeTimerProxy::Invocation selector, std::any userInfo,
                                                   bool repeats, const NSRunLoopMode& mode) {
    auto safeTimer = std::make_shared<ATSafeTimer>();
    safeTimer->setProxy(proxyWithTarget(std::move(target)));
    // The timer owns the proxy through its block; the proxy never owns the target.
    auto timer = NSTimer::scheduledTimerWithTimeInterval(
        interval, std::move(userInfo), repeats,
        [proxy = safeTimer->proxy(), selector = std::move(selector)](NSTimer& firing) {
            if (!proxy->forwardInvocation(selector, firing))
                firing.invalidate(); // nobody left to call
        });
    safeTimer->setATimer(timer);
    RunLoop::current().addTimer(timer, mode);
    return safeTimer;
}

ATSafeTimer::~ATSafeTimer() {
    if (aTimer_ && aTimer_->isValid())
        aTimer_->invalidate();
}
