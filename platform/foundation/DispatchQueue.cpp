// Scheduling of serial, concurrent and main queues, and the current-queue record of each thread.
#include "foundation/DispatchQueue.h"

#include <algorithm>
#include <vector>

#include "foundation/BackgroundWork.h"
#include "foundation/RunLoop.h"
#include "foundation/WorkerPool.h"

namespace {

// The queues whose blocks this thread is running, innermost last.
thread_local std::vector<const DispatchQueue*> runningQueues;

struct RunningScope {
    explicit RunningScope(const DispatchQueue* q) { runningQueues.push_back(q); }
    ~RunningScope() { runningQueues.pop_back(); }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;
};

} // namespace

DispatchQueue::DispatchQueue(std::string label, Kind kind, bool global)
    : label_(std::move(label)), kind_(kind), global_(global) {}

const DispatchQueue* DispatchQueue::currentQueue() {
    return runningQueues.empty() ? nullptr : runningQueues.back();
}

bool DispatchQueue::isRunningOnThisThread(const DispatchQueue* queue) {
    return std::find(runningQueues.begin(), runningQueues.end(), queue) != runningQueues.end();
}

void DispatchQueue::runAs(const DispatchQueue* queue, const dispatch_block_t& block) {
    RunningScope scope(queue);
    block();
}

void DispatchQueue::async(dispatch_block_t block, bool barrier) {
    if (!block)
        return;
    if (kind_ == Kind::main) {
        RunLoop::main().post([self = shared_from_this(), block = std::move(block)] { runAs(self.get(), block); });
        return;
    }
    std::lock_guard lock(mutex_);
    pending_.push_back(Item{std::move(block), barrier || kind_ == Kind::serial, nullptr});
    pumpLocked();
}

void DispatchQueue::sync(const dispatch_block_t& block, bool barrier) {
    if (!block)
        return;
    // Already inside this queue on this thread: waiting for it would wait for ourselves.
    if (isRunningOnThisThread(this) || (kind_ == Kind::main && RunLoop::isMainThread())) {
        runAs(this, block);
        return;
    }
    if (kind_ == Kind::main) {
        std::mutex mutex;
        std::condition_variable cv;
        bool done = false;
        RunLoop::main().post([&] {
            runAs(this, block);
            std::lock_guard lock(mutex);
            done = true;
            cv.notify_all();
        });
        std::unique_lock lock(mutex);
        cv.wait(lock, [&] { return done; });
        return;
    }
    SyncWaiter waiter;
    const bool exclusive = barrier || kind_ == Kind::serial;
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(Item{nullptr, exclusive, &waiter});
        pumpLocked();
    }
    {
        std::unique_lock lock(waiter.mutex);
        waiter.cv.wait(lock, [&] { return waiter.granted; });
    }
    runAs(this, block);
    std::lock_guard lock(mutex_);
    running_ -= 1;
    if (exclusive)
        exclusiveRunning_ = false;
    pumpLocked();
}

void DispatchQueue::suspend() {
    if (kind_ == Kind::main || global_)
        return;
    std::lock_guard lock(mutex_);
    ++suspendCount_;
}

void DispatchQueue::resume() {
    if (kind_ == Kind::main || global_)
        return;
    std::lock_guard lock(mutex_);
    if (suspendCount_ == 0)
        return;
    --suspendCount_;
    pumpLocked();
}

void DispatchQueue::pumpLocked() {
    while (!pending_.empty() && suspendCount_ == 0 && !exclusiveRunning_) {
        Item& front = pending_.front();
        if (front.exclusive && running_ > 0)
            break;
        Item item = std::move(front);
        pending_.pop_front();
        ++running_;
        if (item.exclusive)
            exclusiveRunning_ = true;
        if (item.waiter) {
            std::lock_guard lock(item.waiter->mutex);
            item.waiter->granted = true;
            item.waiter->cv.notify_all();
        } else {
            // Counted from hand-over to the pool until done; blocks held back (suspended, behind a barrier) are not
            // in flight, as they cannot progress by themselves.
            BackgroundWork::begin();
            WorkerPool::shared().submit(
                [self = shared_from_this(), block = std::move(item.block), exclusive = item.exclusive]() mutable {
                    runAs(self.get(), block);
                    block = nullptr; // release captures before the next block can start
                    self->finished(exclusive);
                    BackgroundWork::end();
                });
        }
    }
}

void DispatchQueue::finished(bool exclusive) {
    std::lock_guard lock(mutex_);
    running_ -= 1;
    if (exclusive)
        exclusiveRunning_ = false;
    pumpLocked();
}
