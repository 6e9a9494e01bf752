// DispatchQueue: the queue object behind dispatch_queue_t (internal to foundation; use the functions of Dispatch.h).
//
// Serial and concurrent queues share one scheduler: the front item starts when the queue is not suspended, no
// barrier (or, on a serial queue, no item at all) is running, and, for a barrier, nothing else is running. Async
// items run on the WorkerPool; a sync item is handed to its waiting caller, which runs it on its own thread. The
// main queue forwards to RunLoop::main(). Thread-safe.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/Dispatch.h"

class DispatchQueue : public std::enable_shared_from_this<DispatchQueue> {
public:
    enum class Kind { serial, concurrent, main };

    DispatchQueue(std::string label, Kind kind, bool global);

    const std::string& label() const { return label_; }
    Kind kind() const { return kind_; }

    void async(dispatch_block_t block, bool barrier);
    void sync(const dispatch_block_t& block, bool barrier);
    void suspend();
    void resume();

    // The queue whose block the calling thread is running (innermost), or null.
    static const DispatchQueue* currentQueue();
    // Whether the calling thread is inside a block of `queue` at any depth.
    static bool isRunningOnThisThread(const DispatchQueue* queue);

    // Runs `block` marked as a block of `queue` for the current-queue queries.
    static void runAs(const DispatchQueue* queue, const dispatch_block_t& block);

private:
    struct SyncWaiter {
        std::mutex mutex;
        std::condition_variable cv;
        bool granted = false;
    };
    struct Item {
        dispatch_block_t block;
        bool exclusive;
        SyncWaiter* waiter; // sync items: the caller runs the block
    };

    void pumpLocked();
    void finished(bool exclusive);

    const std::string label_;
    const Kind kind_;
    const bool global_;

    std::mutex mutex_;
    std::deque<Item> pending_;
    int running_ = 0;
    bool exclusiveRunning_ = false;
    int suspendCount_ = 0;
};
