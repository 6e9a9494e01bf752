// Fixes and their distances.
#include "kits/location/CLLocation.h"

#include "foundation/Clock.h"

#include <GeographicLib/Geodesic.hpp>

#include <cmath>

bool CLLocationCoordinate2DIsValid(CLLocationCoordinate2D c) {
    return std::isfinite(c.latitude) && std::isfinite(c.longitude) && std::fabs(c.latitude) <= 90 &&
           std::fabs(c.longitude) <= 180;
}

CLLocation::CLLocation(CLLocationCoordinate2D coordinate, double horizontalAccuracy, double timestamp)
    : coordinate_(coordinate), horizontalAccuracy_(horizontalAccuracy),
      timestamp_(timestamp > 0 ? timestamp : Clock::wallTimeNow()) {}

double CLLocation::distanceFromLocation(const CLLocation& other) const {
    if (!CLLocationCoordinate2DIsValid(coordinate_) || !CLLocationCoordinate2DIsValid(other.coordinate_))
        return 0;
    double metres = 0;
    GeographicLib::Geodesic::WGS84().Inverse(coordinate_.latitude, coordinate_.longitude, other.coordinate_.latitude,
                                             other.coordinate_.longitude, metres);
    return metres;
}
