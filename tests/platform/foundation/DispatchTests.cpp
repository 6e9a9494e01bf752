// Dispatch queues, groups, semaphores, once and after, on real threads.
#include "foundation/Dispatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/ProcessEnd.h"
#include "foundation/RunLoop.h"
#include "support/TestClock.h"

namespace {

constexpr double kLongWait = 10.0; // real seconds; only reached when something is broken

TEST(DispatchTest, SerialQueueRunsOneBlockAtATimeInSubmissionOrder) {
    auto queue = dispatch_queue_create("test.serial", DISPATCH_QUEUE_SERIAL);
    std::vector<int> order; // touched only by the queue's blocks: TSan checks they never overlap
    std::atomic<int> active{0};
    // A plain bool is enough: only blocks of the serial queue write it, and it is read after the
    // dispatch_sync below has drained them.
    bool overlapped = false;
    for (int i = 0; i < 200; ++i) {
        dispatch_async(queue, [&, i] {
            // fetch_add returns the count before the addition, so anything but zero means another
            // block is still inside.
            if (active.fetch_add(1) != 0)
                overlapped = true;
            order.push_back(i);
            active.fetch_sub(1);
        });
    }
    std::vector<int> seen;
    // Queued behind all 200 blocks, so it runs last and copies the complete order.
    dispatch_sync(queue, [&] { seen = order; });
    EXPECT_FALSE(overlapped);
    ASSERT_EQ(seen.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(seen[i], i);
}

TEST(DispatchTest, ConcurrentQueueRunsBlocksSideBySideAndBarriersAlone) {
    auto queue = dispatch_queue_create("test.concurrent", DISPATCH_QUEUE_CONCURRENT);
    // Both semaphores start at zero, so a wait can succeed only after the other block has
    // signalled.
    auto firstStarted = dispatch_semaphore_create(0);
    auto secondStarted = dispatch_semaphore_create(0);
    std::atomic<bool> bothMet{false};
    std::atomic<int> running{0};
    std::atomic<bool> barrierAlone{true};
    std::vector<std::string> order;
    std::mutex orderMutex;
    // The first two blocks may append at the same moment, hence the lock.
    auto note = [&](std::string s) {
        std::lock_guard lock(orderMutex);
        order.push_back(std::move(s));
    };

    // Each waits for the other to have started: only possible when they run at the same time.
    dispatch_async(queue, [&] {
        ++running;
        dispatch_semaphore_signal(firstStarted);
        // The wait returns 0 when signalled and another value on timeout, so a queue that ran one
        // block at a time would leave bothMet false.
        bothMet = dispatch_semaphore_wait(secondStarted, kLongWait) == 0;
        note("first");
        --running;
    });
    dispatch_async(queue, [&] {
        ++running;
        dispatch_semaphore_signal(secondStarted);
        (void)dispatch_semaphore_wait(firstStarted, kLongWait);
        note("second");
        --running;
    });
    // The barrier must wait for both blocks above and hold back the one below. Each block lowers
    // the running count as its last step, so zero here means both have finished.
    dispatch_barrier_async(queue, [&] {
        if (running.load() != 0)
            barrierAlone = false;
        note("barrier");
    });
    dispatch_async(queue, [&] { note("after"); });
    // Drains the queue, so the order can be read without the lock and no block still refers to the
    // locals.
    dispatch_barrier_sync(queue, [] {});

    EXPECT_TRUE(bothMet);
    EXPECT_TRUE(barrierAlone);
    ASSERT_EQ(order.size(), 4u);
    // The first two entries are not checked, since those blocks may finish in either order.
    EXPECT_EQ(order[2], "barrier");
    EXPECT_EQ(order[3], "after");
}

TEST(DispatchTest, GroupNotifiesOnceEmptyAndWaitTimesOut) {
    auto group = dispatch_group_create();
    auto queue = dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT);
    std::atomic<int> done{0};
    for (int i = 0; i < 8; ++i)
        dispatch_group_async(group, queue, [&] { ++done; });
    // Counts as a ninth task with no block behind it, so the group stays open even when all eight
    // blocks have finished.
    dispatch_group_enter(group); // one task still open

    EXPECT_NE(dispatch_group_wait(group, 0.01), 0); // times out: the entered work has not left

    TestClock clock;
    bool notified = false;
    int doneAtNotify = -1;
    // The block goes to the main queue and runs only while the run loop below turns on this same
    // thread, so plain variables are enough.
    dispatch_group_notify(group, dispatch_get_main_queue(), [&] {
        notified = true;
        doneAtNotify = done.load();
    });
    dispatch_group_leave(group);
    dispatch_group_leave(group); // unbalanced: ignored
    EXPECT_EQ(dispatch_group_wait(group, kLongWait), 0);
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return notified; }, kLongWait));
    // Eight shows that the notification waited for every block and not just for the leave call.
    EXPECT_EQ(doneAtNotify, 8);
}

TEST(DispatchTest, SuspendedQueueStartsNothingUntilResumed) {
    auto queue = dispatch_queue_create("test.suspend", DISPATCH_QUEUE_SERIAL);
    std::atomic<int> ran{0};
    dispatch_suspend(queue);
    // Suspensions are counted: two of them need two resumes before a block may start.
    dispatch_suspend(queue);
    dispatch_async(queue, [&] { ++ran; });
    // Its block is queued behind the counting block on a serial queue, so once this group is empty
    // the counter has been raised.
    auto probe = dispatch_group_create();
    dispatch_group_async(probe, queue, [] {});
    dispatch_resume(queue);
    EXPECT_NE(dispatch_group_wait(probe, 0.02), 0); // still suspended once
    EXPECT_EQ(ran.load(), 0);
    dispatch_resume(queue);
    dispatch_resume(queue); // one too many: ignored
    EXPECT_EQ(dispatch_group_wait(probe, kLongWait), 0);
    EXPECT_EQ(ran.load(), 1);
}

TEST(DispatchTest, OnceRunsExactlyOnceAcrossThreads) {
    // One flag is shared by all eight threads; a flag for each thread would let the block run
    // eight times.
    dispatch_once_t flag;
    std::atomic<int> calls{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] { dispatch_once(flag, [&] { ++calls; }); });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(calls.load(), 1);
}

TEST(DispatchTest, AfterFiresOnTheClockOnMainAndBackgroundQueues) {
    TestClock clock;
    const double start = clock.now();
    std::vector<std::string> order; // written on the main thread only
    std::atomic<double> backgroundAt{0};
    auto queue = dispatch_queue_create("test.after", DISPATCH_QUEUE_SERIAL);
    // Submitted first but due later, so the expected order shows that due time decides and not
    // submission.
    dispatch_after(2.0, queue, [&] {
        backgroundAt = clock.now() - start;
        // Goes back to the main queue so that the vector has a single writer. The time is stored
        // before this, so it is set by the time two entries are seen.
        dispatch_async(dispatch_get_main_queue(), [&] { order.push_back("background"); });
    });
    dispatch_after(1.0, dispatch_get_main_queue(), [&] { order.push_back("main"); });

    EXPECT_TRUE(RunLoop::main().runUntil([&] { return order.size() == 2; }, 5));
    EXPECT_EQ(order, (std::vector<std::string>{"main", "background"}));
    // An exact match is possible because the test clock does not run on while the block is being
    // started.
    EXPECT_EQ(backgroundAt.load(), 2.0);
}

TEST(DispatchTest, SyncOntoTheCurrentQueueRunsInsteadOfDeadlocking) {
    auto queue = dispatch_queue_create("test.reentrant", DISPATCH_QUEUE_SERIAL);
    bool inner = false;
    // The inner call targets a serial queue that the outer block occupies. Waiting for its turn
    // would never end, so it must run in place.
    dispatch_sync(queue, [&] { dispatch_sync(queue, [&] { inner = true; }); });
    EXPECT_TRUE(inner);
    bool onMain = false;
    // The same rule for the main queue, called from the main thread.
    dispatch_sync(dispatch_get_main_queue(), [&] { onMain = RunLoop::isMainThread(); });
    EXPECT_TRUE(onMain);
}

TEST(DispatchTest, CurrentQueueIsKnownInsideItsBlocks) {
    auto queue = dispatch_queue_create("com.example.labelled", DISPATCH_QUEUE_SERIAL);
    std::string label;
    bool current = false;
    // The wait on this makes the block's writes to the label and the flag complete before the test
    // reads them.
    auto done = dispatch_semaphore_create(0);
    dispatch_async(queue, [&] {
        label = dispatch_get_current_queue_label();
        current = dispatch_queue_is_current(queue);
        dispatch_semaphore_signal(done);
    });
    ASSERT_EQ(dispatch_semaphore_wait(done, kLongWait), 0);
    EXPECT_EQ(label, "com.example.labelled");
    EXPECT_TRUE(current);
    // Outside any block the test runs on the main thread, which counts as the main queue.
    EXPECT_EQ(dispatch_get_current_queue_label(), DISPATCH_MAIN_QUEUE_LABEL);
    EXPECT_FALSE(dispatch_queue_is_current(queue));

    std::string backgroundLabel = "unset";
    // A plain thread belongs to no queue; joining it completes the write before the check.
    std::thread([&] { backgroundLabel = dispatch_get_current_queue_label(); }).join();
    EXPECT_EQ(backgroundLabel, "");
}

TEST(DispatchTest, SemaphoreCountsAndTimesOut) {
    // The initial count of 1 lets the first wait pass with no time to wait at all, and the second
    // finds zero and times out. A negative count gives no semaphore.
    auto semaphore = dispatch_semaphore_create(1);
    EXPECT_EQ(dispatch_semaphore_wait(semaphore, 0), 0);
    EXPECT_NE(dispatch_semaphore_wait(semaphore, 0.01), 0);
    std::thread([&] { dispatch_semaphore_signal(semaphore); }).join();
    EXPECT_EQ(dispatch_semaphore_wait(semaphore, kLongWait), 0);
    EXPECT_EQ(dispatch_semaphore_create(-1), nullptr);
}

TEST(DispatchTest, BlocksThatWaitForEachOtherDoNotStarveThePool) {
    // More blocks than the base pool size, each waiting for the last one to start.
    auto queue = dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_HIGH);
    constexpr int kBlocks = 12;
    auto release = dispatch_semaphore_create(0);
    auto group = dispatch_group_create();
    std::atomic<int> released{0};
    // Eleven blocks wait and the twelfth signals eleven times. With a pool that never grew, the
    // waiting blocks would hold every thread and the last could not start.
    for (int i = 0; i < kBlocks - 1; ++i) {
        dispatch_group_async(group, queue, [&] {
            if (dispatch_semaphore_wait(release, kLongWait) == 0)
                ++released;
        });
    }
    dispatch_group_async(group, queue, [&] {
        for (int i = 0; i < kBlocks - 1; ++i)
            dispatch_semaphore_signal(release);
    });
    // Twice the limit of the inner waits, so that even failing blocks end and are counted before
    // the locals go out of scope.
    EXPECT_EQ(dispatch_group_wait(group, kLongWait * 2), 0);
    EXPECT_EQ(released.load(), kBlocks - 1);
}

TEST(DispatchTest, BlocksQueuedRightAfterOthersFinishedStillRunSideBySide) {
    // A thread that just ran out of work watches for the next block before it sleeps; it takes one block only, so a
    // second block queued at once must still reach another thread, or the first one waits for it for ever.
    auto queue = dispatch_queue_create("com.morvane.test.spin", DISPATCH_QUEUE_CONCURRENT);
    // Whether a thread is caught between finishing and sleeping depends on timing, so the attempt
    // is repeated.
    for (int round = 0; round < 20; ++round) {
        auto warm = dispatch_group_create();
        // An empty block that leaves a thread newly out of work, the state this test needs.
        dispatch_group_async(warm, queue, [] {});
        ASSERT_EQ(dispatch_group_wait(warm, kLongWait), 0);
        auto release = dispatch_semaphore_create(0);
        auto group = dispatch_group_create();
        std::atomic<bool> released{false};
        // Succeeds only if the next block runs while this one waits; both on one thread would end
        // in the timeout and a false value.
        dispatch_group_async(group, queue, [&] { released = dispatch_semaphore_wait(release, kLongWait) == 0; });
        dispatch_group_async(group, queue, [&] { dispatch_semaphore_signal(release); });
        ASSERT_EQ(dispatch_group_wait(group, kLongWait * 2), 0);
        ASSERT_TRUE(released.load()) << "round " << round;
    }
}

// The end of main() waits for blocks still running and for those they queue; a block that cannot end holds it only
// for the limit.
TEST(DispatchTest, TheEndOfMainWaitsForBackgroundBlocksAndTheirFollowersForAtMostItsLimit) {
    auto queue = dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT);
    std::atomic<bool> followerRan{false};
    // The follower is queued only after 100 ms, when the wait below has already begun, so a wait
    // for just the blocks known at its start would miss it.
    dispatch_async(queue, [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        dispatch_async(queue, [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            followerRan = true;
        });
    });
    EXPECT_TRUE(ProcessEnd::settleBackgroundWork(kLongWait));
    EXPECT_TRUE(followerRan.load());

    auto release = dispatch_semaphore_create(0);
    auto done = dispatch_group_create();
    // Can end only by the signal that this thread sends later, so the settling call must give up
    // after 0.05 s and return false.
    dispatch_group_async(done, queue, [&] { (void)dispatch_semaphore_wait(release, kLongWait); });
    EXPECT_FALSE(ProcessEnd::settleBackgroundWork(0.05)) << "a block that waits for the main thread";
    // Lets the block finish, and the group wait then confirms it has, before the semaphore and
    // group go out of scope.
    dispatch_semaphore_signal(release);
    EXPECT_EQ(dispatch_group_wait(done, kLongWait), 0);
}

} // namespace
