// The member's position: one fix per start, a failure or an empty update keeps the last fix, and the distance texts.
#include "Classes/Manager/ATLocationManager.h"

#include "foundation/RunLoop.h"
#include "support/TestClock.h"
#include "support/TestSandbox.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct LocationDelegate : ATLocationManagerDelegate {
    int updates = 0;
    std::vector<bool> failures;
    void atLocationManagerDidUpdateLocation(const BMKLocation&, const std::optional<NSError>&) override { ++updates; }
    void atLocationManagerDidFailWithAccessDisable(bool code1) override { failures.push_back(code1); }
};

class ATLocationManagerTest : public ::testing::Test {
protected:
    ATLocationManagerTest() {
        LocationSources::setOverride("scripted");
        ATLocationManager::resetForTesting();
    }
    ~ATLocationManagerTest() override {
        ATLocationManager::resetForTesting();
        ScriptedLocation::shared().reset();
        LocationSources::setOverride(std::nullopt);
    }
    void turn() {
        RunLoop::main().runUntil([] { return false; }, 0.01);
    }
    TestSandbox sandbox;
    TestClock clock;
};

} // namespace

TEST_F(ATLocationManagerTest, OneFixPerStartAndAFailureKeepsTheLastFix) {
    auto manager = ATLocationManager::shared();
    auto delegate = std::make_shared<LocationDelegate>();
    manager->delegate = delegate;
    EXPECT_EQ(ATLocationManager::calculateDistanceFromMyLocationWithLatitude(31.8, 117.2), 0);

    ScriptedLocation::shared().setPosition(CLLocationCoordinate2D{31.820591, 117.227219});
    manager->startLocation();
    turn();
    ASSERT_TRUE(manager->myLocation());
    EXPECT_EQ(delegate->updates, 1);
    EXPECT_TRUE(manager->lastLocationDate());
    EXPECT_FALSE(manager->locationManager()->isUpdatingLocation()) << "stops after one fix";
    ScriptedLocation::shared().pushFix({31.9, 117.3});
    EXPECT_EQ(delegate->updates, 1);

    // A failure, then an update with an error and no location: the first fix stays.
    ScriptedLocation::shared().setFailureCode(1);
    manager->startLocation();
    turn();
    EXPECT_EQ(delegate->failures, std::vector<bool>{true});
    manager->BMKLocationManager_didUpdateLocation(*manager->locationManager(), BMKLocation{},
                                                  NSError{"BMKLocationErrorDomain", 1, "no fix"});
    manager->BMKLocationManager_didUpdateLocation(*manager->locationManager(), std::nullopt,
                                                  NSError{"BMKLocationErrorDomain", 1, "no fix"});
    ASSERT_TRUE(manager->myLocation() && manager->myLocation()->location);
    EXPECT_EQ(manager->myLocation()->location->coordinate(), (CLLocationCoordinate2D{31.820591, 117.227219}));

    // Starting again while a request runs restarts it.
    ScriptedLocation::shared().setFailureCode(0);
    ScriptedLocation::shared().setPosition(std::nullopt);
    manager->startLocation();
    manager->startLocation();
    EXPECT_EQ(ScriptedLocation::shared().runningCount(), 1u);
    manager->stopLocation();
    EXPECT_EQ(ScriptedLocation::shared().runningCount(), 0u);
}

TEST(ATLocationManagerDistance, TextsAndTruncation) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {-5, "0m"}, {0, "0m"}, {1, "1m"}, {999, "999m"}, {1000, "1.0km"}, {1049, "1.0km"}, {1500, "1.5km"}};
    for (auto [metres, text] : cases)
        EXPECT_EQ(ATLocationManager::calculateDistanceDisplay(metres), text) << metres;
    ATLocationManager::resetForTesting();
    BMKLocation here;
    here.location = CLLocation({31.8, 117.2});
    ATLocationManager::shared()->setMyLocation(here);
    const auto metres = ATLocationManager::calculateDistanceFromMyLocationWithLatitude(31.8 + 999.6 / 110900.0, 117.2);
    EXPECT_GE(metres, 998);
    EXPECT_LE(metres, 1000);
    EXPECT_EQ(ATLocationManager::calculateDistanceFromMyLocationWithLatitude(NAN, 117.2), 0);
    ATLocationManager::resetForTesting();
}
