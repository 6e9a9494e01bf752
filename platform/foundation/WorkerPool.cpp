// An elastic pool of detached worker threads for the dispatch queues.
#include "foundation/WorkerPool.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {
// How long a thread beyond the base count waits for work before it ends.
constexpr auto kIdleLifetime = std::chrono::seconds(10);
// How long a thread that ran out of work watches for the next job before it sleeps.
constexpr auto kSpinAfterWork = std::chrono::microseconds(200);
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
    queued_.store(jobs_.size(), std::memory_order_release);
    if (jobs_.size() > idle_ && threads_ < maxThreads_) {
        ++threads_;
        std::thread([this] { workerLoop(); }).detach();
    } else if (jobs_.size() > spinning_) {
        // Each spinning thread takes one job by itself; only what is beyond them needs a sleeper woken.
        cv_.notify_one();
    }
}

bool WorkerPool::spinForWork() const {
    const auto until = std::chrono::steady_clock::now() + kSpinAfterWork;
    do {
        if (queued_.load(std::memory_order_acquire) > 0)
            return true;
        // Gives the processor to any other thread that is ready to run on it: a watching thread must not take time
        // from the threads whose work it waits for.
        std::this_thread::yield();
    } while (std::chrono::steady_clock::now() < until);
    return queued_.load(std::memory_order_acquire) > 0;
}

std::size_t WorkerPool::threadCount() const {
    std::lock_guard lock(mutex_);
    return threads_;
}

void WorkerPool::workerLoop() {
    // Spinning pays only while work comes back within the spin time; after a longer wait the thread sleeps at once,
    // until it sees a short wait again (on a busy machine a spinning thread only delays the others).
    bool spinNext = true;
    std::unique_lock lock(mutex_);
    for (;;) {
        if (jobs_.empty()) {
            const auto idleSince = std::chrono::steady_clock::now();
            ++idle_;
            if (spinNext) {
                ++spinning_;
                lock.unlock();
                spinForWork();
                lock.lock();
                --spinning_;
            }
            // A job queued while this thread counted as spinning woke nobody: it is seen here, under the lock.
            const bool gotWork = cv_.wait_for(lock, kIdleLifetime, [this] { return !jobs_.empty(); });
            --idle_;
            spinNext = std::chrono::steady_clock::now() - idleSince <= kSpinAfterWork;
            if (!gotWork && threads_ > baseThreads_) {
                --threads_;
                return;
            }
            if (!gotWork)
                continue;
        }
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        queued_.store(jobs_.size(), std::memory_order_release);
        lock.unlock();
        job();
        job = nullptr; // release what the job captured before taking the lock again
        lock.lock();
    }
}
