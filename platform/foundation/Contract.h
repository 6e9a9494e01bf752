// Debug-build checks of the thread and lock contracts that headers state, made at the entry points so that a call on
// the wrong thread, or without the lock it needs, fails where it is made. Release builds (NDEBUG) check nothing.
//
//   QUILLORY_ASSERT_MAIN_THREAD()       "main thread only": the thread that runs RunLoop::main()
//   QUILLORY_ASSERT_ON_QUEUE(queue)     the block runs on `queue` (a dispatch_queue_t)
//   QUILLORY_ASSERT_THREAD(condition)   a thread of the caller's own naming ("the I/O thread"), as a condition
//   QUILLORY_ASSERT_HELD(mutex)         "the caller holds the lock", for a HeldMutex
#pragma once

#include "foundation/Dispatch.h"
#include "foundation/RunLoop.h"

#include <atomic>
#include <cassert>
#include <mutex>
#include <thread>

#define QUILLORY_ASSERT_MAIN_THREAD() assert(RunLoop::isMainThread() && "main thread only")
#define QUILLORY_ASSERT_ON_QUEUE(queue) assert(dispatch_queue_is_current(queue) && "called off its queue")
#define QUILLORY_ASSERT_THREAD(condition) assert((condition) && "called on the wrong thread")
#define QUILLORY_ASSERT_HELD(mutex) assert((mutex).heldByCurrentThread() && "the caller must hold the lock")

// A mutex (plain or recursive) that knows which thread holds it, so that functions whose contract is "the caller
// holds the lock" can check it. Meets the Lockable requirements; any thread.
template <class Mutex>
class HeldMutex {
public:
    void lock() {
        mutex_.lock();
        enter();
    }
    bool try_lock() {
        if (!mutex_.try_lock())
            return false;
        enter();
        return true;
    }
    void unlock() {
        // Only the holder changes these, so it reads its own writes.
        if (--depth_ == 0)
            owner_.store(std::thread::id(), std::memory_order_relaxed);
        mutex_.unlock();
    }
    bool heldByCurrentThread() const { return owner_.load(std::memory_order_relaxed) == std::this_thread::get_id(); }

private:
    void enter() {
        owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
        ++depth_;
    }

    Mutex mutex_;
    std::atomic<std::thread::id> owner_{};
    unsigned depth_{0}; // changed only by the holder
};
