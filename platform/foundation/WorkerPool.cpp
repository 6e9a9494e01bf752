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

bool WorkerPool::waitUntilIdle(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return idleCv_.wait_for(lock, limit, [this] { return jobs_.empty() && running_ == 0; });
}

std::size_t WorkerPool::pendingJobs() const {
    std::lock_guard lock(mutex_);
    return jobs_.size() + running_;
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
        ++running_;
        lock.unlock();
        job();
        job = nullptr; // release what the job captured before taking the lock again
        lock.lock();
        if (--running_ == 0 && jobs_.empty())
            idleCv_.notify_all();
    }
}
