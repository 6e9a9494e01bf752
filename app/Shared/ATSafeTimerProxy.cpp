// Forwarding of timer firings to a weakly held target.
#include "Shared/ATSafeTimerProxy.h"

bool ATSafeTimerProxy::forwardInvocation(const Invocation& invocation, NSTimer& timer) const {
    auto target = aTarget_.lock();
    if (!target || !invocation)
        return false;
    invocation(target, timer);
    return true;
}
