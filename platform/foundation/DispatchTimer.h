// DispatchTimer: the one thread that holds dispatch_after blocks for queues other than the main queue until they
// are due on the current Clock (internal to foundation). It wakes when a manual clock moves and re-bases its
// deadlines when the clock is swapped. Lives for the whole process. Thread-safe.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "foundation/Dispatch.h"

class DispatchTimer {
public:
    static DispatchTimer& shared();
    void schedule(double delaySeconds, dispatch_queue_t queue, dispatch_block_t block);
    // The earliest pending deadline (+inf when none).
    double nextDeadline() const;

private:
    struct Entry {
        double deadline;
        std::uint64_t seq;
        dispatch_queue_t queue;
        dispatch_block_t block;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.deadline != b.deadline ? a.deadline > b.deadline : a.seq > b.seq;
        }
    };

    DispatchTimer();
    void threadLoop();

    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<Entry> heap_;
    std::uint64_t nextSeq_ = 1;
    std::uint64_t wakeups_ = 0;
};
