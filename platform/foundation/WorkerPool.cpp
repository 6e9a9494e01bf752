// An elastic pool of detached worker threads for the dispatch queues.
#include "foundation/WorkerPool.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {
// How long a thread beyond the base count waits for work before it ends.
constexpr auto kIdleLifetime = std::chrono::seconds(10);
} // namespace

WorkerPool& WorkerPool::shared() {
    // Never destroyed: its threads are detached and may still be waiting while the process exits.
    static WorkerPool* pool = new WorkerPool;
    return *pool;
}

WorkerPool::WorkerPool()
    : baseThreads_(std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 8)), maxThreads_(32) {}

void WorkerPool::submit(std::function<void()> job) {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    if (jobs_.size() > idle_ && threads_ < maxThreads_) {
        ++threads_;
        std::thread([this] { workerLoop(); }).detach();
    } else {
        cv_.notify_one();
    }
}

std::size_t WorkerPool::threadCount() const {
    std::lock_guard lock(mutex_);
    return threads_;
}

void WorkerPool::workerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (jobs_.empty()) {
            ++idle_;
            const bool gotWork = cv_.wait_for(lock, kIdleLifetime, [this] { return !jobs_.empty(); });
            --idle_;
            if (!gotWork && threads_ > baseThreads_) {
                --threads_;
                return;
            }
            if (!gotWork)
                continue;
        }
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        job = nullptr; // release what the job captured before taking the lock again
        lock.lock();
    }
}
