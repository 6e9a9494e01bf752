// Dispatch: queues of work in the shape of Grand Central Dispatch, run by a small shared pool of real threads.
//
// A serial queue runs one block at a time in submission order; a concurrent queue runs blocks side by side, except
// that a barrier block waits for everything before it and holds back everything after it until it is done. The main
// queue runs its blocks on RunLoop::main(); the global queues are concurrent. Every function here is thread-safe.
//
// dispatch_sync runs the block on the calling thread once the queue lets it (as the platform does), so it never ties
// up a pool thread. dispatch_sync onto the queue the caller is already running on (the main queue from the main
// thread included) runs the block at once instead of deadlocking. dispatch_after measures its delay on the current
// Clock, so a test moves a manual clock to make it fire. Blocking waits (group wait, semaphore wait) take real
// seconds, DISPATCH_TIME_FOREVER to wait without limit.
//
// A queue stays alive while it has blocks to run: dropping the last dispatch_queue_t of a busy queue lets its pending
// blocks run first. Only a suspended queue that is dropped discards the blocks it holds back.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>

class DispatchQueue;
class DispatchGroup;
class DispatchSemaphore;

using dispatch_queue_t = std::shared_ptr<DispatchQueue>;
using dispatch_group_t = std::shared_ptr<DispatchGroup>;
using dispatch_semaphore_t = std::shared_ptr<DispatchSemaphore>;
using dispatch_block_t = std::function<void()>;
using dispatch_once_t = std::once_flag;

enum class dispatch_queue_attr_t { serial, concurrent };
inline constexpr dispatch_queue_attr_t DISPATCH_QUEUE_SERIAL = dispatch_queue_attr_t::serial;
inline constexpr dispatch_queue_attr_t DISPATCH_QUEUE_CONCURRENT = dispatch_queue_attr_t::concurrent;

inline constexpr long DISPATCH_QUEUE_PRIORITY_HIGH = 2;
inline constexpr long DISPATCH_QUEUE_PRIORITY_DEFAULT = 0;
inline constexpr long DISPATCH_QUEUE_PRIORITY_LOW = -2;
inline constexpr long DISPATCH_QUEUE_PRIORITY_BACKGROUND = -32768;

// Seconds to wait without limit.
inline constexpr double DISPATCH_TIME_FOREVER = std::numeric_limits<double>::infinity();
// The label of the main queue.
inline constexpr const char* DISPATCH_MAIN_QUEUE_LABEL = "com.apple.main-thread";

// Queues.
dispatch_queue_t dispatch_queue_create(const std::string& label, dispatch_queue_attr_t attr = DISPATCH_QUEUE_SERIAL);
dispatch_queue_t dispatch_get_main_queue();
// One of four process-wide concurrent queues (high, default, low, background; unknown priorities give default).
dispatch_queue_t dispatch_get_global_queue(long priority, unsigned long flags = 0);
std::string dispatch_queue_get_label(const dispatch_queue_t& queue);

// The label of the queue whose block is running on this thread; the main queue's label on the main thread outside
// any block; "" on a thread that runs no queue.
std::string dispatch_get_current_queue_label();
// True while the calling thread runs a block of `queue` (for the main queue: whenever on the main thread).
bool dispatch_queue_is_current(const dispatch_queue_t& queue);

// Submitting work. A null queue or an empty block is ignored.
void dispatch_async(const dispatch_queue_t& queue, dispatch_block_t block);
void dispatch_sync(const dispatch_queue_t& queue, const dispatch_block_t& block);
void dispatch_after(double delaySeconds, const dispatch_queue_t& queue, dispatch_block_t block);
// On a serial or global queue a barrier is an ordinary block, as on the platform.
void dispatch_barrier_async(const dispatch_queue_t& queue, dispatch_block_t block);
void dispatch_barrier_sync(const dispatch_queue_t& queue, const dispatch_block_t& block);

// Suspends starting new blocks of `queue` (a block already running finishes); each suspend needs its resume.
// The main and global queues cannot be suspended (ignored). Resuming more often than suspending is ignored.
void dispatch_suspend(const dispatch_queue_t& queue);
void dispatch_resume(const dispatch_queue_t& queue);

// Runs `block` exactly once per flag, also when called from several threads at once (the others wait).
void dispatch_once(dispatch_once_t& flag, const dispatch_block_t& block);

// Groups: count of unfinished work; notify blocks run once the count drops to zero.
dispatch_group_t dispatch_group_create();
void dispatch_group_enter(const dispatch_group_t& group);
// A leave without its enter is ignored (the platform would crash).
void dispatch_group_leave(const dispatch_group_t& group);
void dispatch_group_async(const dispatch_group_t& group, const dispatch_queue_t& queue, dispatch_block_t block);
// Submits `block` to `queue` when the group is (or becomes) empty; once per call.
void dispatch_group_notify(const dispatch_group_t& group, const dispatch_queue_t& queue, dispatch_block_t block);
// 0 when the group emptied within `timeoutSeconds` (real time), non-zero on time-out.
[[nodiscard]] long dispatch_group_wait(const dispatch_group_t& group, double timeoutSeconds);

// Counting semaphores.
// Null for a negative value.
dispatch_semaphore_t dispatch_semaphore_create(long value);
// Returns non-zero when it woke a waiter.
long dispatch_semaphore_signal(const dispatch_semaphore_t& semaphore);
// 0 when it took the semaphore within `timeoutSeconds` (real time), non-zero on time-out.
[[nodiscard]] long dispatch_semaphore_wait(const dispatch_semaphore_t& semaphore, double timeoutSeconds);
