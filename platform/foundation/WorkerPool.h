// WorkerPool: the shared threads behind every dispatch queue except the main one (internal to foundation).
//
// Starts with no threads and grows one thread whenever a job would otherwise wait while fewer than the maximum run,
// so a block that waits for another block does not starve it; threads beyond the base count end after a while
// without work. Jobs run in submission order of pickup. A thread without work sleeps on the pool's condition
// variable (it never polls for work); each job wakes one sleeper. Lives for the whole process. Thread-safe.
#pragma once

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

    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> jobs_;
    std::size_t threads_ = 0;
    std::size_t idle_ = 0; // threads sleeping for work
    const std::size_t baseThreads_;
    const std::size_t maxThreads_;
};
