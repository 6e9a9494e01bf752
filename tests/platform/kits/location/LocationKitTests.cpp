// The location kit: datum shifts, distances, the track file, the manager's requests and updates, and gpsd.
#include "kits/location/BMKLocationManager.h"
#include "kits/location/CoordinateConversion.h"

#include "foundation/NSFileManager.h"
#include "support/MainLoopWait.h"
#include "support/TestClock.h"
#include "support/TestSandbox.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <thread>

namespace {

// The tests check datum shifts and distances against known values, then drive BMKLocationManager
// from a track file, a scripted position and a gpsd connection. LocationSources::setOverride names
// the source before the manager is started, and a Recorder or a callback collects the results.
// These come through the main run loop, so a test advances the clock where needed and turns the
// loop before it looks. The override, the authorization status and the scripted position are
// shared by the whole process and are put back when a LocationKit test ends.
struct Recorder : BMKLocationManagerDelegate {
    std::vector<std::optional<BMKLocation>> fixes;
    std::vector<long> failures;
    std::vector<double> headings;
    void BMKLocationManager_didUpdateLocation(BMKLocationManager&, const std::optional<BMKLocation>& l,
                                              const std::optional<NSError>&) override {
        fixes.push_back(l);
    }
    void BMKLocationManager_didUpdateHeading(BMKLocationManager&, const CLHeading& h) override {
        headings.push_back(h.trueHeading);
    }
    void BMKLocationManager_didFailWithError(BMKLocationManager&, const NSError& e) override {
        failures.push_back(e.code);
    }
};

class LocationKit : public ::testing::Test {
protected:
    // This body runs even when an ASSERT ended the test early, and before the sandbox and clock
    // members are destroyed, so the override is gone before the track file it may name.
    ~LocationKit() override {
        LocationSources::setOverride(std::nullopt);
        CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::authorizedWhenInUse);
        ScriptedLocation::shared().reset();
    }
    // The track goes to the same file name within a test, so a later call replaces the earlier
    // track and sets the override again.
    std::string writeTrack(const std::string& text) {
        const std::string path = sandbox.path("track.json");
        EXPECT_TRUE(NSFileManager::defaultManager().writeAtomically(path, text));
        LocationSources::setOverride("track:" + path);
        return path;
    }
    // The condition is never true, so a round ends by its short limit. Repeating it gives work
    // that was queued during one round a chance to run in the next.
    void turn() {
        for (int i = 0; i < 3; ++i)
            RunLoop::main().runUntil([] { return false; }, 0.001);
    }
    TestSandbox sandbox;
    TestClock clock;
};

} // namespace

TEST(CoordinateConversion, ShiftsBetweenTheThreeDatums) {
    const auto gcj = CoordinateConversion::bd09ToGcj02({31.820591, 117.227219});
    // 5e-7 is half a unit in the sixth decimal, the precision in which the expected values are
    // written; in latitude that is about 5 cm.
    EXPECT_NEAR(gcj.latitude, 31.814400, 5e-7);
    EXPECT_NEAR(gcj.longitude, 117.220756, 5e-7);
    // BD-09 and back lands within a few centimetres.
    const auto back = CoordinateConversion::bd09ToGcj02(CoordinateConversion::gcj02ToBd09({31.8, 117.2}));
    EXPECT_NEAR(back.latitude, 31.8, 1e-6);
    EXPECT_NEAR(back.longitude, 117.2, 1e-6);
    // Inside China the national shift is a few hundred metres; outside it there is none.
    const auto hefei = CoordinateConversion::wgs84ToGcj02({31.82, 117.22});
    const double shift = CLLocation({31.82, 117.22}).distanceFromLocation(CLLocation(hefei));
    EXPECT_GT(shift, 100);
    EXPECT_LT(shift, 1000);
    // Exact equality is meant: outside China the coordinate comes back untouched, without a
    // rounding step.
    EXPECT_EQ(CoordinateConversion::wgs84ToGcj02({48.85, 2.35}), (CLLocationCoordinate2D{48.85, 2.35}));
    // A longitude inside the country's range is not enough; latitude 0 alone puts the point
    // outside.
    EXPECT_TRUE(CoordinateConversion::outOfChina({0, 117.2}));
}

// The expected 110574.4 m tells an ellipsoid from a sphere: with a mean radius of 6371 km a degree
// would be about 111195 m, far outside the tolerance of 0.5 m.
TEST(CoordinateConversion, DistancesAndValidity) {
    // One degree of latitude at the equator along the ellipsoid.
    EXPECT_NEAR(CLLocation({0, 10}).distanceFromLocation(CLLocation({1, 10})), 110574.4, 0.5);
    for (auto bad :
         {CLLocationCoordinate2D{NAN, 117.2}, CLLocationCoordinate2D{91, 200}, CLLocationCoordinate2D{0, INFINITY}}) {
        EXPECT_FALSE(CLLocationCoordinate2DIsValid(bad));
        // An invalid end gives a distance of 0 and not NaN, so sums and comparisons made with it
        // stay usable.
        EXPECT_EQ(CLLocation(bad).distanceFromLocation(CLLocation({31.8, 117.2})), 0);
    }
    // Zero on both axes is a real place and must not be taken for a missing position.
    EXPECT_TRUE(CLLocationCoordinate2DIsValid({0, 0}));
}

TEST_F(LocationKit, TrackFileReplaysFixesHeadingsAndFailuresOnTheClock) {
    // The clock steps below, 2 + 3 + 3, stop exactly at the points' times: 2 brings the heading, 5
    // the second fix and 8 the error. The datum is given as bd09, so the coordinates come through
    // unshifted.
    writeTrack(R"({"datum":"bd09","points":[{"t":0,"lat":31.82,"lon":117.22},{"t":2,"heading":90},
                  {"t":5,"lat":31.83,"lon":117.23},{"t":8,"error":2}]})");
    auto manager = BMKLocationManager::create();
    auto rec = std::make_shared<Recorder>();
    manager->delegate = rec;
    manager->startUpdatingLocation();
    manager->startUpdatingHeading();
    turn();
    // The point at t 0 is delivered without the clock moving, while the one at t 5 has to wait.
    ASSERT_EQ(rec->fixes.size(), 1u);
    EXPECT_EQ(rec->fixes[0]->location->coordinate(), (CLLocationCoordinate2D{31.82, 117.22}));
    clock.advance(2);
    turn();
    EXPECT_EQ(rec->headings, std::vector<double>{90});
    clock.advance(3);
    turn();
    ASSERT_EQ(rec->fixes.size(), 2u);
    clock.advance(3);
    turn();
    EXPECT_EQ(rec->failures, std::vector<long>{2});
    manager->stopUpdatingLocation();
    manager->stopUpdatingHeading();
}

TEST_F(LocationKit, AWgs84TrackIsShiftedToBd09) {
    // No datum is named here, and the track is then read as WGS-84.
    writeTrack(R"({"points":[{"t":0,"lat":31.82,"lon":117.22}]})");
    auto manager = BMKLocationManager::create();
    std::optional<BMKLocation> got;
    manager->requestLocationWithReGeocode(false, true, [&](const auto& l, const auto&) { got = l; });
    turn();
    ASSERT_TRUE(got && got->location);
    EXPECT_EQ(got->location->coordinate(), CoordinateConversion::wgs84ToBd09({31.82, 117.22}));
}

TEST_F(LocationKit, UnusableTrackFilesFailWithCodeOne) {
    // The texts cover an empty file, broken JSON, missing points, an empty list, a coordinate out
    // of range and a point that is not an object.
    for (const char* text : {"", "not json", "{}", R"({"points":[]})", R"({"points":[{"t":0,"lat":91,"lon":200}]})",
                             R"({"points":[3]})"}) {
        writeTrack(text);
        // A new manager for every text keeps the outcome of one round from reaching the next.
        auto manager = BMKLocationManager::create();
        std::optional<NSError> error;
        manager->requestLocationWithReGeocode(true, true, [&](const auto&, const auto& e) { error = e; });
        turn();
        ASSERT_TRUE(error) << text;
        EXPECT_EQ(error->code, 1) << text;
    }
    LocationSources::setOverride("track:" + sandbox.path("missing.json"));
    auto manager = BMKLocationManager::create();
    std::optional<NSError> error;
    manager->requestLocationWithReGeocode(true, true, [&](const auto&, const auto& e) { error = e; });
    turn();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, 1);
}

TEST_F(LocationKit, RequestsTimeOutAreDeniedAndCarryTheReverseGeocoding) {
    LocationSources::setOverride("scripted");
    auto manager = BMKLocationManager::create();
    // No position has been scripted yet, so the request can end just by this time-out, and the
    // clock is moved by exactly 5.
    manager->locationTimeout = 5;
    int calls = 0;
    std::optional<NSError> error;
    manager->requestLocationWithReGeocode(true, true, [&](const auto&, const auto& e) {
        ++calls;
        error = e;
    });
    clock.advance(5);
    turn();
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(error->code, 1);

    CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::denied);
    manager->requestLocationWithReGeocode(true, true, [&](const auto&, const auto& e) { error = e; });
    turn();
    // The variable still held 1 from the time-out, so 2 also proves that the second callback ran,
    // and it did so without the clock moving.
    EXPECT_EQ(error->code, 2);
    EXPECT_EQ(ScriptedLocation::shared().runningCount(), 0u);
    // Access has to be granted again before the next request, which would otherwise be refused in
    // the same way.
    CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::authorizedWhenInUse);

    BMKLocationManager::setReGeocoder([](CLLocationCoordinate2D) {
        BMKLocationReGeocode r;
        r.city = "合肥市";
        return std::optional(r);
    });
    ScriptedLocation::shared().setPosition(CLLocationCoordinate2D{31.82, 117.22});
    std::optional<BMKLocation> fix;
    manager->requestLocationWithReGeocode(true, true, [&](const auto& l, const auto&) { fix = l; });
    turn();
    // The geocoder is removed before the assertions because a failing ASSERT returns at once, and
    // the fixture's destructor does not clear it.
    BMKLocationManager::setReGeocoder(nullptr);
    ASSERT_TRUE(fix && fix->rgcData);
    EXPECT_EQ(fix->rgcData->city, "合肥市");
    EXPECT_EQ(ScriptedLocation::shared().runningCount(), 0u) << "a finished request leaves no source running";
}

TEST_F(LocationKit, GpsdFixesArriveConvertedAndAnUnreachableDaemonFails) {
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in addr is 0, so the system picks a free one, which getsockname then reads back for
    // the override.
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ::getsockname(server, reinterpret_cast<sockaddr*>(&addr), &len);
    ::listen(server, 1);
    const std::string port = std::to_string(ntohs(addr.sin_port));
    // The socket is already listening when the thread starts, so the manager may connect before
    // accept is reached. The pause before the close keeps the connection open while the report is
    // read.
    std::thread daemon([server] {
        const int c = ::accept(server, nullptr, nullptr);
        const std::string lines =
            "{\"class\":\"VERSION\",\"release\":\"3.22\",\"proto_major\":3,\"proto_minor\":14}\r\n"
            "{\"class\":\"TPV\",\"device\":\"fake\",\"mode\":3,\"lat\":31.82,\"lon\":117.22,\"track\":45.0}\r\n";
        ::usleep(50000);
        (void)!::write(c, lines.data(), lines.size());
        ::usleep(300000);
        ::close(c);
    });
    LocationSources::setOverride("gpsd:127.0.0.1:" + port);
    auto manager = BMKLocationManager::create();
    auto rec = std::make_shared<Recorder>();
    manager->delegate = rec;
    manager->startUpdatingLocation();
    // Real sockets and a real thread are at work here, so this waits for the event under a time
    // limit instead of advancing the manual clock.
    EXPECT_TRUE(testsupport::turnMainLoopUntil([&] { return !rec->fixes.empty(); }, 10));
    manager->stopUpdatingLocation();
    daemon.join();
    ::close(server);
    ASSERT_FALSE(rec->fixes.empty());
    // gpsd reports WGS-84, so the fix has to arrive shifted in the same way as an unlabelled
    // track.
    EXPECT_EQ(rec->fixes[0]->location->coordinate(), CoordinateConversion::wgs84ToBd09({31.82, 117.22}));

    LocationSources::setOverride("gpsd:127.0.0.1:" + port); // nothing listens there now
    // The same manager is started again after a stop, and the refused connection has to reach the
    // delegate as a failure.
    manager->startUpdatingLocation();
    EXPECT_TRUE(testsupport::turnMainLoopUntil([&] { return !rec->failures.empty(); }, 10));
    EXPECT_EQ(rec->failures.front(), 1);
    manager->stopUpdatingLocation();
}
