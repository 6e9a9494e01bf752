// The location manager of the map kit: one-shot requests with a completion, or continuous updates to a delegate,
// with headings; fixes are BD-09 (coordinate type 0) and may carry reverse-geocoding data (city and a place
// description) when the app installed a reverse geocoder. Main thread only: every callback and completion runs on
// the main queue. The owner holds the manager in a shared_ptr; the delegate is held weakly.
//
// CLLocationManager::authorizationStatus() is this app's permission; while it is denied or restricted every start
// fails with code 2 and no source is started.
#pragma once

#include "kits/location/CLLocation.h"
#include "kits/location/LocationSource.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// Reverse-geocoding data of a fix.
struct BMKLocationReGeocode {
    std::string country = "中国";
    std::string province;
    std::string city;
    std::string district;
    std::string street;
    std::string locationDescribe; // "在某某附近"
};

struct BMKLocation {
    std::optional<CLLocation> location;
    std::optional<BMKLocationReGeocode> rgcData;
};

class BMKLocationManager;

class BMKLocationManagerDelegate {
public:
    virtual ~BMKLocationManagerDelegate() = default;
    // A fix (the location may be absent when the source failed while updating) or an error.
    virtual void BMKLocationManager_didUpdateLocation(BMKLocationManager&, const std::optional<BMKLocation>&,
                                                      const std::optional<NSError>&) {}
    virtual void BMKLocationManager_didUpdateHeading(BMKLocationManager&, const CLHeading&) {}
    virtual void BMKLocationManager_didFailWithError(BMKLocationManager&, const NSError&) {}
};

// The system's permission for this app, the stand-in for the settings page.
class CLLocationManager {
public:
    static CLAuthorizationStatus authorizationStatus();
    static void setAuthorizationStatus(CLAuthorizationStatus status);
};

enum class BMKLocationCoordinateType { BMK09LL = 0, BMK09MC = 1, WGS84 = 2, GCJ02 = 3 };

class BMKLocationManager : public std::enable_shared_from_this<BMKLocationManager> {
public:
    using Completion = std::function<void(const std::optional<BMKLocation>&, const std::optional<NSError>&)>;
    using ReGeocoder = std::function<std::optional<BMKLocationReGeocode>(CLLocationCoordinate2D bd09)>;

    static std::shared_ptr<BMKLocationManager> create();
    ~BMKLocationManager();

    std::weak_ptr<BMKLocationManagerDelegate> delegate;
    // Settings as the platform names them. Only BD-09 is delivered; the timeouts bound one-shot requests.
    BMKLocationCoordinateType coordinateType = BMKLocationCoordinateType::BMK09LL;
    double distanceFilter = -1;
    double desiredAccuracy = kCLLocationAccuracyBest;
    bool pausesLocationUpdatesAutomatically = true;
    bool allowsBackgroundLocationUpdates = false;
    double locationTimeout = 10;
    double reGeocodeTimeout = 10;
    bool locatingWithReGeocode = false;

    void startUpdatingLocation();
    void stopUpdatingLocation();
    void startUpdatingHeading();
    void stopUpdatingHeading();
    bool isUpdatingLocation() const { return updatingLocation_; }
    bool isUpdatingHeading() const { return updatingHeading_; }

    // One fix, then the request ends: the completion runs once with a fix or an error (code 1 after
    // `locationTimeout` seconds without a fix, code 2 when not permitted). Another request replaces a pending one,
    // whose completion then never runs. Returns true when the request was started.
    bool requestLocationWithReGeocode(bool withReGeocode, bool withNetworkState, Completion completion);

    // The reverse geocoder that fills rgcData (installed by the app from the map kit); none: fixes carry none.
    static void setReGeocoder(ReGeocoder geocoder);

private:
    BMKLocationManager() = default;
    void ensureSource();
    void releaseSourceIfIdle();
    LocationListener makeListener();
    BMKLocation fixFor(const CLLocation& at, bool withReGeocode) const;
    void onFix(const CLLocation& at);
    void onHeading(const CLHeading& heading);
    void onFailure(const NSError& error);
    void finishRequest(const std::optional<BMKLocation>& fix, const std::optional<NSError>& error);
    static bool permitted();

    std::unique_ptr<LocationSource> source_;
    bool updatingLocation_ = false;
    bool updatingHeading_ = false;
    Completion request_;
    bool requestWithReGeocode_ = false;
    std::uint64_t requestGeneration_ = 0;
};
