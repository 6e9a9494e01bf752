// ATLocationManager: the app's one source of the member's position. startLocation takes one fix through the map
// kit's location manager and keeps it (myLocation, lastLocationDate) for everyone to read; the two class-level
// operations turn a BD-09 point into metres from that fix and metres into display text ("0m", "%lldm", "%.1fkm").
//
// Main thread only; the instance lives for the whole process and sign-out keeps the last fix. The delegate is
// optional and weak. An update that carries no location (only an error) keeps the previous fix.
#pragma once

#include "kits/location/BMKLocationManager.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ATLocationManagerDelegate {
public:
    virtual ~ATLocationManagerDelegate() = default;
    virtual void atLocationManagerDidUpdateLocation(const BMKLocation&, const std::optional<NSError>&) {}
    virtual void atLocationManagerDidFailWithAccessDisable(bool) {}
};

class ATLocationManager : public BMKLocationManagerDelegate, public std::enable_shared_from_this<ATLocationManager> {
public:
    static std::shared_ptr<ATLocationManager> shared();

    std::weak_ptr<ATLocationManagerDelegate> delegate;

    void startLocation();
    void stopLocation();
    const std::optional<BMKLocation>& myLocation() const { return myLocation_; }
    void setMyLocation(std::optional<BMKLocation> location) { myLocation_ = std::move(location); }
    std::optional<double> lastLocationDate() const { return lastLocationDate_; }
    // The kit's manager, made with its settings on first use.
    const std::shared_ptr<BMKLocationManager>& locationManager();

    // Whole metres (truncated) between the BD-09 point and myLocation; 0 without a fix or for an invalid point.
    static std::int64_t calculateDistanceFromMyLocationWithLatitude(double latitude, double longitude);
    static std::string calculateDistanceDisplay(std::int64_t metres);

    // Kit callbacks.
    void BMKLocationManager_didUpdateLocation(BMKLocationManager&, const std::optional<BMKLocation>& location,
                                              const std::optional<NSError>& error) override;
    void BMKLocationManager_didFailWithError(BMKLocationManager&, const NSError& error) override;

    // Forgets the fix and the kit manager (tests).
    static void resetForTesting();

private:
    ATLocationManager() = default;
    std::optional<BMKLocation> myLocation_;
    std::optional<double> lastLocationDate_;
    std::shared_ptr<BMKLocationManager> locationManager_;
};
