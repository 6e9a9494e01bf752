// The GCD-shaped functions over DispatchQueue, DispatchGroup, DispatchSemaphore and the dispatch timer.
#include "foundation/Dispatch.h"

#include "foundation/DispatchGroup.h"
#include "foundation/DispatchQueue.h"
#include "foundation/DispatchSemaphore.h"
#include "foundation/DispatchTimer.h"
#include "foundation/RunLoop.h"

namespace {

dispatch_queue_t makeGlobal(const char* label) {
    return std::make_shared<DispatchQueue>(label, DispatchQueue::Kind::concurrent, true);
}

} // namespace

dispatch_queue_t dispatch_queue_create(const std::string& label, dispatch_queue_attr_t attr) {
    return std::make_shared<DispatchQueue>(
        label, attr == DISPATCH_QUEUE_CONCURRENT ? DispatchQueue::Kind::concurrent : DispatchQueue::Kind::serial,
        false);
}

dispatch_queue_t dispatch_get_main_queue() {
    // Never destroyed, like the main run loop it feeds.
    static auto* queue = new dispatch_queue_t(
        std::make_shared<DispatchQueue>(DISPATCH_MAIN_QUEUE_LABEL, DispatchQueue::Kind::main, true));
    return *queue;
}

dispatch_queue_t dispatch_get_global_queue(long priority, unsigned long) {
    static auto* high = new dispatch_queue_t(makeGlobal("com.apple.root.user-initiated-qos"));
    static auto* normal = new dispatch_queue_t(makeGlobal("com.apple.root.default-qos"));
    static auto* low = new dispatch_queue_t(makeGlobal("com.apple.root.utility-qos"));
    static auto* background = new dispatch_queue_t(makeGlobal("com.apple.root.background-qos"));
    switch (priority) {
        case DISPATCH_QUEUE_PRIORITY_HIGH:
            return *high;
        case DISPATCH_QUEUE_PRIORITY_LOW:
            return *low;
        case DISPATCH_QUEUE_PRIORITY_BACKGROUND:
            return *background;
        default:
            return *normal;
    }
}

std::string dispatch_queue_get_label(const dispatch_queue_t& queue) {
    return queue ? queue->label() : std::string();
}

std::string dispatch_get_current_queue_label() {
    if (const DispatchQueue* q = DispatchQueue::currentQueue())
        return q->label();
    return RunLoop::isMainThread() ? DISPATCH_MAIN_QUEUE_LABEL : "";
}

bool dispatch_queue_is_current(const dispatch_queue_t& queue) {
    if (!queue)
        return false;
    if (queue->kind() == DispatchQueue::Kind::main)
        return RunLoop::isMainThread();
    return DispatchQueue::currentQueue() == queue.get();
}

void dispatch_async(const dispatch_queue_t& queue, dispatch_block_t block) {
    if (queue)
        queue->async(std::move(block), false);
}

void dispatch_sync(const dispatch_queue_t& queue, const dispatch_block_t& block) {
    if (queue)
        queue->sync(block, false);
}

void dispatch_after(double delaySeconds, const dispatch_queue_t& queue, dispatch_block_t block) {
    if (!queue || !block)
        return;
    if (queue->kind() == DispatchQueue::Kind::main) {
        // On the main run loop's own heap, so it fires in order with the loop's timers.
        RunLoop::main().postAfter(delaySeconds,
                                  [queue, block = std::move(block)] { DispatchQueue::runAs(queue.get(), block); });
        return;
    }
    DispatchTimer::shared().schedule(delaySeconds, queue, std::move(block));
}

void dispatch_barrier_async(const dispatch_queue_t& queue, dispatch_block_t block) {
    if (queue)
        queue->async(std::move(block), true);
}

void dispatch_barrier_sync(const dispatch_queue_t& queue, const dispatch_block_t& block) {
    if (queue)
        queue->sync(block, true);
}

void dispatch_suspend(const dispatch_queue_t& queue) {
    if (queue)
        queue->suspend();
}

void dispatch_resume(const dispatch_queue_t& queue) {
    if (queue)
        queue->resume();
}

void dispatch_once(dispatch_once_t& flag, const dispatch_block_t& block) {
    std::call_once(flag, [&] {
        if (block)
            block();
    });
}

dispatch_group_t dispatch_group_create() {
    return std::make_shared<DispatchGroup>();
}

void dispatch_group_enter(const dispatch_group_t& group) {
    if (group)
        group->enter();
}

void dispatch_group_leave(const dispatch_group_t& group) {
    if (group)
        group->leave();
}

void dispatch_group_async(const dispatch_group_t& group, const dispatch_queue_t& queue, dispatch_block_t block) {
    if (!group || !queue || !block)
        return;
    group->enter();
    queue->async(
        [group, block = std::move(block)] {
            block();
            group->leave();
        },
        false);
}

void dispatch_group_notify(const dispatch_group_t& group, const dispatch_queue_t& queue, dispatch_block_t block) {
    if (group && queue && block)
        group->notify(queue, std::move(block));
}

long dispatch_group_wait(const dispatch_group_t& group, double timeoutSeconds) {
    if (!group)
        return 0;
    return group->wait(timeoutSeconds) ? 0 : 1;
}

dispatch_semaphore_t dispatch_semaphore_create(long value) {
    return value < 0 ? nullptr : std::make_shared<DispatchSemaphore>(value);
}

long dispatch_semaphore_signal(const dispatch_semaphore_t& semaphore) {
    return semaphore && semaphore->signal() ? 1 : 0;
}

long dispatch_semaphore_wait(const dispatch_semaphore_t& semaphore, double timeoutSeconds) {
    if (!semaphore)
        return 1;
    return semaphore->wait(timeoutSeconds) ? 0 : 1;
}
