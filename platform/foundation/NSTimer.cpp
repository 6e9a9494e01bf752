// Timers: creation, invalidation and firing by hand; scheduled firing is done by RunLoop.
#include "foundation/NSTimer.h"

#include <algorithm>

// Creates timers and controls their validity, callback and firing date. The non-template factories
// all end in this constructor, which raises a negative interval to 0 and keeps an empty block as
// null. `mutex_` guards the block, firing date and generation, but the callback and the calls into
// the run loop are made without holding it, so a callback may invalidate or reschedule its own
// timer.
NSTimer::NSTimer(Private, double interval, bool repeats, std::any userInfo, Block block)
    : interval_(std::max(0.0, interval)), repeats_(repeats), userInfo_(std::move(userInfo)),
      block_(block ? std::make_shared<const Block>(std::move(block)) : nullptr) {}

NSTimer::~NSTimer() = default;

std::shared_ptr<NSTimer> NSTimer::timerWithTimeInterval(double interval, bool repeats, Block block) {
    return timerWithTimeInterval(interval, std::any{}, repeats, std::move(block));
}

std::shared_ptr<NSTimer> NSTimer::timerWithTimeInterval(double interval, std::any userInfo, bool repeats, Block block) {
    return std::make_shared<NSTimer>(Private{}, interval, repeats, std::move(userInfo), std::move(block));
}

std::shared_ptr<NSTimer> NSTimer::scheduledTimerWithTimeInterval(double interval, bool repeats, Block block) {
    return scheduledTimerWithTimeInterval(interval, std::any{}, repeats, std::move(block));
}

std::shared_ptr<NSTimer> NSTimer::scheduledTimerWithTimeInterval(double interval, std::any userInfo, bool repeats,
                                                                 Block block) {
    auto timer = timerWithTimeInterval(interval, std::move(userInfo), repeats, std::move(block));
    RunLoop::current().addTimer(timer, NSDefaultRunLoopMode);
    return timer;
}

void NSTimer::invalidate() {
    std::shared_ptr<const Block> released;
    {
        std::lock_guard lock(mutex_);
        // The exchange lets just one caller through, so repeated or concurrent calls release the
        // block once.
        if (!valid_.exchange(false))
            return;
        ++generation_;
        // Destroying the block can run destructors of captured objects, which may call back into
        // this timer and need the mutex.
        released = std::move(block_);
    }
    // `released` goes here, outside the lock; a firing in progress keeps its own reference to the block.
}

void NSTimer::fire() {
    std::shared_ptr<const Block> block;
    {
        std::lock_guard lock(mutex_);
        if (!valid_.load())
            return;
        // Copying the pointer keeps the block alive through the call even if the callback
        // invalidates the timer.
        block = block_;
    }
    auto self = shared_from_this(); // the callback may drop the last other owner
    if (block)
        (*block)(*this);
    // Harmless if the callback has already invalidated the timer, since a second invalidate()
    // returns early.
    if (!repeats_)
        invalidate();
}

double NSTimer::fireDate() const {
    std::lock_guard lock(mutex_);
    return loop_ && valid_.load() ? fireDate_ : 0;
}

void NSTimer::setFireDate(double date) {
    RunLoop* loop;
    {
        std::lock_guard lock(mutex_);
        if (!valid_.load() || !loop_)
            return;
        fireDate_ = date;
        // Marks the heap entry made for the old date as stale; this must happen before the loop
        // reschedules.
        ++generation_;
        loop = loop_;
    }
    loop->reschedule(shared_from_this());
}

bool NSTimer::runsIn(const NSRunLoopMode& mode) const {
    for (const auto& m : modes_) {
        if (m == mode)
            return true;
        // The common-modes entry covers just the default and tracking modes; a custom mode matches
        // only when it was added by its own name.
        if (m == NSRunLoopCommonModes && (mode == NSDefaultRunLoopMode || mode == UITrackingRunLoopMode))
            return true;
    }
    return false;
}
