// The datum shifts.
#include "kits/location/CoordinateConversion.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979324;
constexpr double kXPi = kPi * 3000.0 / 180.0;
constexpr double kA = 6378245.0;               // the Krasovsky ellipsoid's semi-major axis
constexpr double kEE = 0.00669342162296594323; // and its eccentricity squared

double shiftLatitude(double x, double y) {
    double r = -100.0 + 2.0 * x + 3.0 * y + 0.2 * y * y + 0.1 * x * y + 0.2 * std::sqrt(std::fabs(x));
    r += (20.0 * std::sin(6.0 * x * kPi) + 20.0 * std::sin(2.0 * x * kPi)) * 2.0 / 3.0;
    r += (20.0 * std::sin(y * kPi) + 40.0 * std::sin(y / 3.0 * kPi)) * 2.0 / 3.0;
    r += (160.0 * std::sin(y / 12.0 * kPi) + 320 * std::sin(y * kPi / 30.0)) * 2.0 / 3.0;
    return r;
}

double shiftLongitude(double x, double y) {
    double r = 300.0 + x + 2.0 * y + 0.1 * x * x + 0.1 * x * y + 0.1 * std::sqrt(std::fabs(x));
    r += (20.0 * std::sin(6.0 * x * kPi) + 20.0 * std::sin(2.0 * x * kPi)) * 2.0 / 3.0;
    r += (20.0 * std::sin(x * kPi) + 40.0 * std::sin(x / 3.0 * kPi)) * 2.0 / 3.0;
    r += (150.0 * std::sin(x / 12.0 * kPi) + 300.0 * std::sin(x / 30.0 * kPi)) * 2.0 / 3.0;
    return r;
}

} // namespace

namespace CoordinateConversion {

bool outOfChina(CLLocationCoordinate2D c) {
    return c.longitude < 72.004 || c.longitude > 137.8347 || c.latitude < 0.8293 || c.latitude > 55.8271;
}

CLLocationCoordinate2D wgs84ToGcj02(CLLocationCoordinate2D c) {
    if (outOfChina(c))
        return c;
    double dLat = shiftLatitude(c.longitude - 105.0, c.latitude - 35.0);
    double dLon = shiftLongitude(c.longitude - 105.0, c.latitude - 35.0);
    const double radLat = c.latitude / 180.0 * kPi;
    double magic = std::sin(radLat);
    magic = 1 - kEE * magic * magic;
    const double sqrtMagic = std::sqrt(magic);
    dLat = (dLat * 180.0) / ((kA * (1 - kEE)) / (magic * sqrtMagic) * kPi);
    dLon = (dLon * 180.0) / (kA / sqrtMagic * std::cos(radLat) * kPi);
    return {c.latitude + dLat, c.longitude + dLon};
}

CLLocationCoordinate2D gcj02ToBd09(CLLocationCoordinate2D c) {
    const double x = c.longitude, y = c.latitude;
    const double z = std::sqrt(x * x + y * y) + 0.00002 * std::sin(y * kXPi);
    const double theta = std::atan2(y, x) + 0.000003 * std::cos(x * kXPi);
    return {z * std::sin(theta) + 0.006, z * std::cos(theta) + 0.0065};
}

CLLocationCoordinate2D bd09ToGcj02(CLLocationCoordinate2D c) {
    const double x = c.longitude - 0.0065;
    const double y = c.latitude - 0.006;
    const double z = std::sqrt(x * x + y * y) - 0.00002 * std::sin(y * kXPi);
    const double theta = std::atan2(y, x) - 0.000003 * std::cos(x * kXPi);
    return {z * std::sin(theta), z * std::cos(theta)};
}

CLLocationCoordinate2D wgs84ToBd09(CLLocationCoordinate2D c) {
    return gcj02ToBd09(wgs84ToGcj02(c));
}

} // namespace CoordinateConversion
