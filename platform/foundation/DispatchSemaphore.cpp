// A counting semaphore with timed waits.
#include "foundation/DispatchSemaphore.h"

#include <algorithm>
#include <chrono>
#include <cmath>

bool DispatchSemaphore::signal() {
    std::lock_guard lock(mutex_);
    ++value_;
    if (waiters_ > 0) {
        cv_.notify_one();
        return true;
    }
    return false;
}

bool DispatchSemaphore::wait(double timeoutSeconds) {
    std::unique_lock lock(mutex_);
    auto available = [this] { return value_ > 0; };
    ++waiters_;
    bool got;
    if (std::isinf(timeoutSeconds) && timeoutSeconds > 0) {
        cv_.wait(lock, available);
        got = true;
    } else {
        got = cv_.wait_for(lock, std::chrono::duration<double>(std::max(0.0, timeoutSeconds)), available);
    }
    --waiters_;
    if (got)
        --value_;
    return got;
}
