// Positions as the location kit hands them out: a coordinate pair, a fix with its accuracy and time, a compass
// heading, and the app's permission to locate. Plain values; any thread.
//
// Coordinates are degrees. Which datum a coordinate is in (WGS-84 from a receiver, GCJ-02, BD-09 for the app) is
// said by whoever hands it out; CoordinateConversion.h turns one into another.
#pragma once

#include <string>

struct CLLocationCoordinate2D {
    double latitude = 0;
    double longitude = 0;
    bool operator==(const CLLocationCoordinate2D&) const = default;
};

inline CLLocationCoordinate2D CLLocationCoordinate2DMake(double latitude, double longitude) {
    return {latitude, longitude};
}

// True for finite degrees with |latitude| <= 90 and |longitude| <= 180.
bool CLLocationCoordinate2DIsValid(CLLocationCoordinate2D coordinate);

class CLLocation {
public:
    CLLocation() = default;
    // A fix at `coordinate`; `timestamp` is seconds since 1970 (0: now on the clock).
    explicit CLLocation(CLLocationCoordinate2D coordinate, double horizontalAccuracy = 10, double timestamp = 0);

    CLLocationCoordinate2D coordinate() const { return coordinate_; }
    double horizontalAccuracy() const { return horizontalAccuracy_; }
    double timestamp() const { return timestamp_; }
    // Metres along the WGS-84 ellipsoid to `other` (GeographicLib's geodesic); 0 when either is not valid.
    double distanceFromLocation(const CLLocation& other) const;

private:
    CLLocationCoordinate2D coordinate_;
    double horizontalAccuracy_ = -1;
    double timestamp_ = 0;
};

// Degrees from north, 0 to 360; negative when unknown.
struct CLHeading {
    double magneticHeading = -1;
    double trueHeading = -1;
    double timestamp = 0;
};

enum class CLAuthorizationStatus { notDetermined, restricted, denied, authorizedAlways, authorizedWhenInUse };

// The desired accuracies the app asks for (metres; the two "best" values are the platform's markers).
inline constexpr double kCLLocationAccuracyBestForNavigation = -2;
inline constexpr double kCLLocationAccuracyBest = -1;

// A failure as the kit reports it: code 1 no fix could be had (no receiver, no track, a bad track file), code 2
// locating is not permitted; other codes are the source's own.
struct NSError {
    std::string domain;
    long code = 0;
    std::string localizedDescription;
};
