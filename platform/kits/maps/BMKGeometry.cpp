// Mercator projection and world points.
#include "kits/maps/BMKGeometry.h"

#include <algorithm>
#include <cmath>

namespace {
// kRadius times pi equals kEarthHalf in the header, so longitude 180 lands exactly on the edge of
// the world that worldX scales. The two constants must change together.
constexpr double kRadius = 6378137.0;
constexpr double kMaxLatitude = 85.0511287798;
} // namespace

BMKMapPoint BMKMapPointForCoordinate(CLLocationCoordinate2D c) {
    // At a pole the logarithm below runs to infinity. The clamp keeps y finite and, at the limit,
    // about equal to kEarthHalf, which makes the world square.
    const double lat = std::clamp(c.latitude, -kMaxLatitude, kMaxLatitude);
    return {kRadius * c.longitude * M_PI / 180, kRadius * std::log(std::tan(M_PI / 4 + lat * M_PI / 360))};
}

CLLocationCoordinate2D BMKCoordinateForMapPoint(BMKMapPoint p) {
    return {(2 * std::atan(std::exp(p.y / kRadius)) - M_PI / 2) * 180 / M_PI, p.x / kRadius * 180 / M_PI};
}

double BMKMetersBetweenMapPoints(BMKMapPoint a, BMKMapPoint b) {
    return CLLocation(BMKCoordinateForMapPoint(a)).distanceFromLocation(CLLocation(BMKCoordinateForMapPoint(b)));
}

// All four edges count as inside, so a rect of zero size still contains its own origin.
bool BMKMapRectContainsPoint(BMKMapRect r, BMKMapPoint p) {
    return p.x >= r.origin.x && p.x <= r.origin.x + r.size.width && p.y >= r.origin.y &&
           p.y <= r.origin.y + r.size.height;
}

BMKMapRect BMKMapRectUnion(BMKMapRect a, BMKMapRect b) {
    const double x0 = std::min(a.origin.x, b.origin.x), y0 = std::min(a.origin.y, b.origin.y);
    const double x1 = std::max(a.origin.x + a.size.width, b.origin.x + b.size.width);
    const double y1 = std::max(a.origin.y + a.size.height, b.origin.y + b.size.height);
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

BMKMapRect BMKMapRectForPoints(const BMKMapPoint* points, std::size_t count) {
    if (count == 0)
        return {};
    // Starts from the first point, not from an empty rect: the union treats an empty rect as the
    // point (0, 0) and would stretch the result to it.
    BMKMapRect r{points[0], {0, 0}};
    for (std::size_t i = 1; i < count; ++i)
        r = BMKMapRectUnion(r, {points[i], {0, 0}});
    return r;
}

namespace MapWorld {

double worldSize(double zoom) {
    return kTileSize * std::pow(2.0, zoom);
}

double worldX(const BMKMapPoint& p, double zoom) {
    return (p.x + kEarthHalf) / (2 * kEarthHalf) * worldSize(zoom);
}

double worldY(const BMKMapPoint& p, double zoom) {
    // Subtracting from kEarthHalf turns y over: the north edge gives 0 and the south edge gives
    // worldSize.
    return (kEarthHalf - p.y) / (2 * kEarthHalf) * worldSize(zoom);
}

BMKMapPoint mapPointForWorld(double x, double y, double zoom) {
    const double s = worldSize(zoom);
    return {x / s * 2 * kEarthHalf - kEarthHalf, kEarthHalf - y / s * 2 * kEarthHalf};
}

} // namespace MapWorld
