// The dispatch_after thread for background queues.
#include "foundation/DispatchTimer.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

#include "foundation/BackgroundWork.h"
#include "foundation/Clock.h"
#include "foundation/DispatchQueue.h"

DispatchTimer& DispatchTimer::shared() {
    // Never destroyed: its thread is detached.
    static DispatchTimer* timer = new DispatchTimer;
    return *timer;
}

DispatchTimer::DispatchTimer() {
    Clock::addListener(Clock::Listener{[this] {
                                           std::lock_guard lock(mutex_);
                                           ++wakeups_;
                                           cv_.notify_all();
                                       },
                                       [this](double shift) {
                                           std::lock_guard lock(mutex_);
                                           for (auto& e : heap_)
                                               e.deadline += shift;
                                           ++wakeups_;
                                           cv_.notify_all();
                                       }});
    BackgroundWork::setNextDeadlineSource([this] { return nextDeadline(); });
    std::thread([this] { threadLoop(); }).detach();
}

void DispatchTimer::schedule(double delaySeconds, dispatch_queue_t queue, dispatch_block_t block) {
    const double deadline = Clock::monotonicNow() + std::max(0.0, delaySeconds);
    std::lock_guard lock(mutex_);
    heap_.push_back(Entry{deadline, nextSeq_++, std::move(queue), std::move(block)});
    std::push_heap(heap_.begin(), heap_.end(), Later{});
    ++wakeups_;
    cv_.notify_all();
}

double DispatchTimer::nextDeadline() const {
    std::lock_guard lock(mutex_);
    return heap_.empty() ? std::numeric_limits<double>::infinity() : heap_.front().deadline;
}

void DispatchTimer::threadLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        const auto clock = Clock::current();
        const double now = clock->now();
        // Hand due blocks to their queues while still holding the lock, so that runUntil() never sees a due block
        // neither pending here nor counted as in flight.
        while (!heap_.empty() && heap_.front().deadline <= now) {
            std::pop_heap(heap_.begin(), heap_.end(), Later{});
            Entry e = std::move(heap_.back());
            heap_.pop_back();
            e.queue->async(std::move(e.block), false);
        }
        const std::uint64_t seen = wakeups_;
        auto woken = [&] { return wakeups_ != seen; };
        if (heap_.empty() || Clock::currentManual()) {
            cv_.wait(lock, woken);
        } else {
            const double wait = heap_.front().deadline - clock->now();
            if (wait > 0)
                cv_.wait_for(lock, std::chrono::duration<double>(wait), woken);
        }
    }
}
