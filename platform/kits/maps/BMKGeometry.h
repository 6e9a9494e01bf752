// Map geometry: map points (Web-Mercator metres, x east, y north), sizes and rects, coordinate spans and regions,
// and the conversions between coordinates, map points and the world of points a map view draws at a zoom level.
// Coordinates are BD-09 and are projected as they are: the map kit draws its own city in its own datum, so a
// place's coordinate lands on its pin. Pure functions; any thread.
#pragma once

#include "kits/location/CLLocation.h"

struct BMKMapPoint {
    double x = 0;
    double y = 0;
};
struct BMKMapSize {
    double width = 0;
    double height = 0;
};
struct BMKMapRect {
    BMKMapPoint origin; // the south-west corner
    BMKMapSize size;
};
struct BMKCoordinateSpan {
    double latitudeDelta = 0;
    double longitudeDelta = 0;
};
struct BMKCoordinateRegion {
    CLLocationCoordinate2D center;
    BMKCoordinateSpan span;
};

inline BMKCoordinateRegion BMKCoordinateRegionMake(CLLocationCoordinate2D center, BMKCoordinateSpan span) {
    return {center, span};
}
inline BMKCoordinateSpan BMKCoordinateSpanMake(double latitudeDelta, double longitudeDelta) {
    return {latitudeDelta, longitudeDelta};
}

// Latitude is clamped to the Mercator limit of +-85.0511 degrees.
BMKMapPoint BMKMapPointForCoordinate(CLLocationCoordinate2D coordinate);
CLLocationCoordinate2D BMKCoordinateForMapPoint(BMKMapPoint point);
double BMKMetersBetweenMapPoints(BMKMapPoint a, BMKMapPoint b);
bool BMKMapRectContainsPoint(BMKMapRect rect, BMKMapPoint point);
BMKMapRect BMKMapRectUnion(BMKMapRect a, BMKMapRect b);
// The smallest rect holding every point; an empty rect for none.
BMKMapRect BMKMapRectForPoints(const BMKMapPoint* points, std::size_t count);

namespace MapWorld {

inline constexpr double kTileSize = 256;                 // points per tile side
inline constexpr double kEarthHalf = 20037508.342789244; // half the Mercator world in metres

// Size of the whole world in points at a zoom level (256 at zoom 0).
double worldSize(double zoom);
// A map point in world points at a zoom level (y down, origin at the north-west corner) and back.
double worldX(const BMKMapPoint& p, double zoom);
double worldY(const BMKMapPoint& p, double zoom);
BMKMapPoint mapPointForWorld(double x, double y, double zoom);

} // namespace MapWorld
