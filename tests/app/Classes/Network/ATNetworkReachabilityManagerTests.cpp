// Reachability: monitor kinds to statuses, the change notification on the main thread, and the machine reading.
#include "Classes/Network/ATNetworkReachabilityManager.h"

#include "foundation/NSNotificationCenter.h"
#include "foundation/RunLoop.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using Kind = ReachabilityMonitor::Kind;

// Feeds simulated kinds to the shared ReachabilityMonitor and checks the status that
// ATNetworkReachabilityManager stores and the notifications that follow. Both objects live for the
// whole process, so SetUp stops the monitor, empties the main loop and only then resets them; a
// report still queued would otherwise land in the fresh state. Its two observers fill posted and
// cameBack, which the tests read.
class ATNetworkReachabilityManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Called for its effect alone: the manager exists before the monitor is stopped, so
        // anything its creation starts is covered by the steps below.
        ATNetworkReachabilityManager::sharedNetManager();
        ReachabilityMonitor::sharedMonitor().stopMonitoring();
        while (RunLoop::main().runOnce()) {} // the machine's own first report, if it came
        ReachabilityMonitor::sharedMonitor().resetForTesting();
        ATNetworkReachabilityManager::sharedNetManager().resetForTesting();
        NSNotificationCenter::defaultCenter().addObserver(
            owner, ATNetworkingReachabilityDidChangeNotification, [this](const NSNotification& note) {
                // A missing or wrongly typed object becomes -100, which matches no status in the
                // table and so fails the comparison.
                posted.push_back({RunLoop::isMainThread(), note.object.as<int>() ? *note.object.as<int>() : -100});
            });
        NSNotificationCenter::defaultCenter().addObserver(owner, ZORVNetRebility,
                                                          [this](const NSNotification&) { ++cameBack; });
    }
    struct Post {
        bool onMain;
        int status;
    };
    TestClock clock;
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    std::vector<Post> posted;
    int cameBack = 0;
};

TEST_F(ATNetworkReachabilityManagerTest, EachKindMapsToItsStatusAndText) {
    struct Case {
        Kind kind;
        std::optional<int> status;
        const char* text;
    };
    // Plain mobile data and 4G share status 4 but differ in their text. Unknown has no mapping at
    // all.
    std::vector<Case> cases = {
        {Kind::NotReachable, 0, "网络不通.."},     {Kind::ViaWWAN, 4, "网络通过流量连接.."},
        {Kind::ViaWiFi, 1, "网络通过WIFI连接.."},  {Kind::WWAN2G, 2, "网络通过流量2G连接.."},
        {Kind::WWAN3G, 3, "网络通过流量3G连接.."}, {Kind::WWAN4G, 4, "网络通过流量4G连接.."},
        {Kind::Unknown, std::nullopt, nullptr},
    };
    for (const auto& c : cases) {
        auto mapping = ATNetworkReachabilityManager::mapKind(c.kind);
        // Has to be an ASSERT: the block below reads *c.status on the strength of this equality.
        ASSERT_EQ(mapping.has_value(), c.status.has_value());
        if (mapping) {
            EXPECT_EQ(mapping->status, *c.status);
            EXPECT_STREQ(mapping->logText, c.text);
        }
    }
}

TEST_F(ATNetworkReachabilityManagerTest, ChangesArePostedOnTheMainThread) {
    EXPECT_FALSE(ATNetworkReachabilityManager::isReachable()) << "nothing reported yet";
    auto& monitor = ReachabilityMonitor::sharedMonitor();
    // The join guarantees that the report is complete, so the status can be read before the main
    // loop has run.
    std::thread([&] { monitor.setSimulatedKind(Kind::ViaWiFi); }).join();
    EXPECT_EQ(ATNetworkReachabilityManager::currentNetworkStatus(), 1) << "stored on the reporting thread";
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return posted.size() == 1; }));
    EXPECT_TRUE(posted[0].onMain);
    EXPECT_EQ(posted[0].status, 1);
    EXPECT_TRUE(ATNetworkReachabilityManager::isReachable());

    monitor.setSimulatedKind(Kind::ViaWWAN); // on the main thread: posted at once
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[1].status, 4);
    monitor.setSimulatedKind(Kind::ViaWWAN); // no change, no report
    monitor.setSimulatedKind(Kind::Unknown); // ignored: status kept, nothing posted
    EXPECT_EQ(ATNetworkReachabilityManager::currentNetworkStatus(), 4);
    monitor.setSimulatedKind(Kind::NotReachable);
    EXPECT_EQ(posted.size(), 3u);
    EXPECT_FALSE(ATNetworkReachabilityManager::isReachable());
    // Wi-Fi after the reset counted as the first return; the move from Wi-Fi to mobile data did
    // not count.
    EXPECT_EQ(cameBack, 1) << "only the way from no network to Wi-Fi is a return";
    // From not reachable to 4G is the second return.
    monitor.setSimulatedKind(Kind::WWAN4G);
    EXPECT_EQ(cameBack, 2);
}

TEST_F(ATNetworkReachabilityManagerTest, TheMachineReadingIsAKnownKind) {
    auto kind = ReachabilityMonitor::readInterfaces();
    // The result depends on the machine, so three kinds are accepted. Unknown or a specific mobile
    // generation would fail.
    EXPECT_TRUE(kind == Kind::NotReachable || kind == Kind::ViaWiFi || kind == Kind::ViaWWAN);
}

} // namespace
