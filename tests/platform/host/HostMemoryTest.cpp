// The memory warning: what the host's watch of the resident size and a script's step lead to (the process's caches
// emptied, the delegate told, the notification posted), and that the watch warns only above its limit and not again
// within its interval.
#include "host/HostMemory.h"

#include "foundation/MemoryPressure.h"
#include "foundation/NSCache.h"
#include "foundation/NSNotificationCenter.h"
#include "uikit/controllers/UIApplication.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct CountingDelegate : UIApplicationDelegate {
    int warnings = 0;
    void applicationDidReceiveMemoryWarning(UIApplication&) override { ++warnings; }
};

struct Warnings {
    Warnings() {
        token = NSNotificationCenter::defaultCenter().addObserver({}, UIApplicationDidReceiveMemoryWarningNotification,
                                                                  [this](const NSNotification&) { ++posted; });
        UIApplication::sharedApplication().setDelegate(delegate);
    }
    ~Warnings() {
        NSNotificationCenter::defaultCenter().removeObserver(token);
        UIApplication::sharedApplication().setDelegate(nullptr);
    }
    std::shared_ptr<CountingDelegate> delegate = std::make_shared<CountingDelegate>();
    NSNotificationToken token;
    int posted = 0;
};

TEST(MemoryWarning, EmptiesEveryCacheTellsTheDelegateAndPostsTheNotification) {
    Warnings seen;
    NSCache<std::string, int> bounded(100), unbounded;
    bounded.setObject("a", 1, 10);
    unbounded.setObject("b", 2);
    int relieved = 0;
    MemoryPressure::Handle self = 0;
    // A handler that removes itself while the handlers run, and one removed before: neither runs again.
    self = MemoryPressure::add([&] {
        ++relieved;
        MemoryPressure::remove(self);
    });
    const auto gone = MemoryPressure::add([&] { relieved += 100; });
    MemoryPressure::remove(gone);
    {
        NSCache<std::string, int> destroyed; // removes its handler as it goes
        destroyed.setObject("c", 3);
    }

    UIApplication::sharedApplication().didReceiveMemoryWarning();
    EXPECT_EQ(bounded.count(), 0u);
    EXPECT_EQ(bounded.totalCost(), 0u);
    EXPECT_EQ(unbounded.count(), 0u);
    EXPECT_EQ(relieved, 1);
    EXPECT_EQ(seen.delegate->warnings, 1);
    EXPECT_EQ(seen.posted, 1);

    // The caches fill again afterwards, and the next warning empties them again.
    bounded.setObject("a", 1, 10);
    EXPECT_EQ(bounded.objectForKey("a"), 1);
    HostMemory::warn();
    EXPECT_FALSE(bounded.containsKey("a"));
    EXPECT_EQ(relieved, 1);
    EXPECT_EQ(seen.posted, 2);
}

TEST(MemoryWarning, TheWatchWarnsAboveItsLimitOnceAnIntervalAndNeverWhenOff) {
    ASSERT_TRUE(HostMemory::read());
    EXPECT_GT(HostMemory::read()->residentKB, 0u);
    EXPECT_GE(HostMemory::read()->peakKB, HostMemory::read()->residentKB / 2);
    Warnings seen;
    HostMemory tight(1), roomy(1ull << 40), off(0);
    const double t = 1000;
    EXPECT_TRUE(tight.watch(t));
    EXPECT_FALSE(tight.watch(t + HostMemory::kCheckInterval)); // within the interval between warnings
    EXPECT_TRUE(tight.watch(t + HostMemory::kWarningInterval + HostMemory::kCheckInterval));
    EXPECT_FALSE(roomy.watch(t));
    EXPECT_FALSE(off.watch(t));
    EXPECT_EQ(seen.posted, 2);
    EXPECT_EQ(seen.delegate->warnings, 2);
}

} // namespace
