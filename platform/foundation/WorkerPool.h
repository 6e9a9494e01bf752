// WorkerPool: the shared threads behind every dispatch queue except the main one (internal to foundation).
//
// Starts with no threads and grows one thread whenever a job would otherwise wait while fewer than the maximum run,
// so a block that waits for another block does not starve it; threads beyond the base count end after a while
// without work. Jobs run in submission order of pickup. A thread without work sleeps on the pool's condition
// variable (it never polls for work); each job wakes one sleeper. Lives for the whole process. Thread-safe.
// waitUntilIdle() lets the end of main() wait for the jobs, so none runs on while exit destroys what it uses.
#pragma once

#include <chrono>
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
    // Waits until no job is queued or running, for at most `limit`; answers whether that came. Jobs keep being
    // taken meanwhile (and after), including those the running ones submit.
    bool waitUntilIdle(std::chrono::milliseconds limit);
    // Jobs queued or running now.
    std::size_t pendingJobs() const;

private:
    WorkerPool();
    void workerLoop();

    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::condition_variable idleCv_; // notified when the last running job ends with none queued
    std::deque<std::function<void()>> jobs_;
    std::size_t threads_ = 0;
    std::size_t idle_ = 0;    // threads sleeping for work
    std::size_t running_ = 0; // jobs being run
    const std::size_t baseThreads_;
    const std::size_t maxThreads_;
};
