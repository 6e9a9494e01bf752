// The member's last position fix and the distance texts.
#include "Classes/Manager/ATLocationManager.h"

#include "foundation/Clock.h"
#include "foundation/Contract.h"
#include "foundation/Log.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

namespace {
// Returned by reference so that shared() can fill the slot and resetForTesting() can empty it.
std::shared_ptr<ATLocationManager>& instance() {
    static std::shared_ptr<ATLocationManager> shared;
    return shared;
}
} // namespace

std::shared_ptr<ATLocationManager> ATLocationManager::shared() {
    auto& one = instance();
    // Ownership by a shared_ptr is what makes weak_from_this() in locationManager() work; on an
    // object held any other way it would give an empty pointer and no kit callback would arrive.
    if (!one)
        one = std::shared_ptr<ATLocationManager>(new ATLocationManager());
    return one;
}

void ATLocationManager::resetForTesting() {
    // Tests the member directly, because locationManager() would create a kit manager just to stop
    // it.
    if (auto& one = instance(); one && one->locationManager_)
        one->locationManager_->stopUpdatingLocation();
    instance().reset();
}

const std::shared_ptr<BMKLocationManager>& ATLocationManager::locationManager() {
    if (!locationManager_) {
        locationManager_ = BMKLocationManager::create();
        // A weak reference, since this object owns the kit manager and a strong one back would
        // keep both alive for good.
        locationManager_->delegate = weak_from_this();
        // Must match the BD-09 points given to calculateDistanceFromMyLocationWithLatitude, or the
        // two ends of a distance would lie in different coordinate systems.
        locationManager_->coordinateType = BMKLocationCoordinateType::BMK09LL;
        locationManager_->distanceFilter = 1000.0;
        locationManager_->desiredAccuracy = kCLLocationAccuracyBest;
        locationManager_->pausesLocationUpdatesAutomatically = false;
        locationManager_->locationTimeout = 10;
        locationManager_->reGeocodeTimeout = 10;
    }
    return locationManager_;
}

void ATLocationManager::startLocation() {
    QUILLORY_ASSERT_MAIN_THREAD();
    // Ends a request still running, so each call begins a new one.
    locationManager()->stopUpdatingLocation();
    locationManager()->startUpdatingLocation();
}

void ATLocationManager::stopLocation() {
    QUILLORY_ASSERT_MAIN_THREAD();
    locationManager()->stopUpdatingLocation();
}

void ATLocationManager::BMKLocationManager_didUpdateLocation(BMKLocationManager&,
                                                             const std::optional<BMKLocation>& location,
                                                             const std::optional<NSError>& error) {
    // Only a delivered position replaces the fix: an update with an error and no location keeps the last good one.
    if (location && location->location) {
        // The date changes only here, together with the fix; setMyLocation() leaves it as it was.
        lastLocationDate_ = Clock::wallTimeNow();
        myLocation_ = location;
    }
    // One update ends the request, even one that brings only an error. Stopping before the
    // delegate is told lets it call startLocation() from its callback without that being cancelled
    // here.
    stopLocation();
    if (auto d = delegate.lock(); d && location)
        d->atLocationManagerDidUpdateLocation(*location, error);
}

void ATLocationManager::BMKLocationManager_didFailWithError(BMKLocationManager&, const NSError& error) {
    LOG_INFO("定位失败,code = {}", error.code);
    stopLocation();
    // The flag is true for error code 1 alone; other failures are still reported, with false. The
    // last fix stays in place.
    if (auto d = delegate.lock())
        d->atLocationManagerDidFailWithAccessDisable(error.code == 1);
}

std::int64_t ATLocationManager::calculateDistanceFromMyLocationWithLatitude(double latitude, double longitude) {
    const auto& mine = shared()->myLocation();
    if (!mine || !mine->location)
        return 0;
    const double metres = CLLocation({latitude, longitude}).distanceFromLocation(*mine->location);
    // Converting NaN or infinity to an integer is undefined, hence the check. 812.9 becomes 812.
    return std::isfinite(metres) ? static_cast<std::int64_t>(metres) : 0;
}

std::string ATLocationManager::calculateDistanceDisplay(std::int64_t metres) {
    char text[48];
    // Takes in negative values as well as 0, the result when there is no fix.
    if (metres < 1)
        return "0m";
    // 999 gives "999m", 1000 gives "1.0km" and 12340 gives "12.3km".
    if (metres < 1000)
        std::snprintf(text, sizeof text, "%" PRId64 "m", metres);
    else
        std::snprintf(text, sizeof text, "%.1fkm", static_cast<double>(metres) / 1000.0);
    return text;
}
