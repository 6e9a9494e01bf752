// DispatchSemaphore: the counting semaphore behind dispatch_semaphore_t (internal to foundation; use Dispatch.h).
// Thread-safe.
#pragma once

#include <condition_variable>
#include <mutex>

class DispatchSemaphore {
public:
    explicit DispatchSemaphore(long value) : value_(value) {}
    // True when a waiter was woken.
    bool signal();
    // True when it took the semaphore within `timeoutSeconds` of real time.
    bool wait(double timeoutSeconds);

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    long value_;
    long waiters_ = 0;
};
