// WorkerPool: the shared threads behind every dispatch queue except the main one (internal to foundation).
//
// Starts with no threads and grows one thread whenever a job would otherwise wait while fewer than the maximum run,
// so a block that waits for another block does not starve it; threads beyond the base count end after a while
// without work. Jobs run in submission order of pickup. A thread that runs out of work first spins for a short while
// (kSpinAfterWork in the source) watching for the next job, so work that follows soon after needs no wake-up of a
// sleeping thread; a job is handed to a sleeping thread only when there are more jobs than spinning threads. A
// thread whose last wait for work was longer than the spin time sleeps at once instead. Lives for the whole process.
// Thread-safe.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

class WorkerPool {
public:
    static WorkerPool& shared();
    void submit(std::function<void()> job);

    // Threads alive now (tests).
    std::size_t threadCount() const;

private:
    WorkerPool();
    void workerLoop();
    // Spins outside the lock until a job is queued or the spin time is over; true when one was seen.
    bool spinForWork() const;

    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> jobs_;
    std::atomic<std::size_t> queued_{0}; // jobs_.size(), written under mutex_, read by spinning threads
    std::size_t threads_ = 0;
    std::size_t idle_ = 0;     // threads spinning or sleeping for work
    std::size_t spinning_ = 0; // of those, the ones spinning
    const std::size_t baseThreads_;
    const std::size_t maxThreads_;
};
