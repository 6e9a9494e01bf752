// Groups: a count of unfinished work, waiters, and blocks to submit once it reaches zero.
#include "foundation/DispatchGroup.h"

#include <chrono>
#include <cmath>

#include "foundation/DispatchQueue.h"

void DispatchGroup::enter() {
    std::lock_guard lock(mutex_);
    ++count_;
}

void DispatchGroup::leave() {
    std::vector<std::pair<dispatch_queue_t, dispatch_block_t>> ready;
    {
        std::lock_guard lock(mutex_);
        if (count_ == 0)
            return; // unbalanced leave: ignored
        if (--count_ > 0)
            return;
        ready.swap(notifications_);
        cv_.notify_all();
    }
    for (auto& [queue, block] : ready)
        queue->async(std::move(block), false);
}

void DispatchGroup::notify(dispatch_queue_t queue, dispatch_block_t block) {
    {
        std::lock_guard lock(mutex_);
        if (count_ > 0) {
            notifications_.emplace_back(std::move(queue), std::move(block));
            return;
        }
    }
    queue->async(std::move(block), false);
}

bool DispatchGroup::wait(double timeoutSeconds) {
    std::unique_lock lock(mutex_);
    auto empty = [this] { return count_ == 0; };
    if (std::isinf(timeoutSeconds) && timeoutSeconds > 0) {
        cv_.wait(lock, empty);
        return true;
    }
    return cv_.wait_for(lock, std::chrono::duration<double>(std::max(0.0, timeoutSeconds)), empty);
}
