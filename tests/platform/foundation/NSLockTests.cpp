// The named locks: names, exclusion between threads, and re-entry only for the recursive kind.
#include "foundation/NSLock.h"
#include "foundation/NSRecursiveLock.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace {

template <typename Lock>
bool tryLockFromOtherThread(Lock& lock) {
    bool taken = false;
    std::thread([&] {
        taken = lock.tryLock();
        if (taken)
            lock.unlock();
    }).join();
    return taken;
}

TEST(NSLockTests, NamedAndExclusiveAcrossThreads) {
    NSLock lock("com.quillory.test");
    EXPECT_EQ(lock.name(), "com.quillory.test");
    lock.setName("renamed");
    EXPECT_EQ(lock.name(), "renamed");
    {
        std::lock_guard guard(lock);
        EXPECT_FALSE(tryLockFromOtherThread(lock));
    }
    EXPECT_TRUE(tryLockFromOtherThread(lock));
}

TEST(NSLockTests, RecursiveLockReentersOnItsThreadOnly) {
    NSRecursiveLock lock;
    EXPECT_TRUE(lock.name().empty());
    std::unique_lock outer(lock);
    ASSERT_TRUE(lock.try_lock()); // the holder takes it again
    EXPECT_FALSE(tryLockFromOtherThread(lock));
    lock.unlock();
    EXPECT_FALSE(tryLockFromOtherThread(lock)); // still held once
    outer.unlock();
    EXPECT_TRUE(tryLockFromOtherThread(lock));
}

} // namespace
