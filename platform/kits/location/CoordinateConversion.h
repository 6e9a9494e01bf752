// The conversions between the three datums the app meets, held once: WGS-84 (what a receiver reports), GCJ-02 (the
// national datum inside China) and BD-09 (the map kit's own, which every place of the app uses). Pure functions.
//
// WGS-84 to GCJ-02 shifts only points inside China's rough bounding box; outside it the two are the same. BD-09 to
// GCJ-02 is the published inverse formula with X_PI = pi * 3000 / 180.
#pragma once

#include "kits/location/CLLocation.h"

namespace CoordinateConversion {

// True outside the box of longitude 72.004..137.8347 and latitude 0.8293..55.8271.
bool outOfChina(CLLocationCoordinate2D wgs84);
CLLocationCoordinate2D wgs84ToGcj02(CLLocationCoordinate2D wgs84);
CLLocationCoordinate2D gcj02ToBd09(CLLocationCoordinate2D gcj02);
CLLocationCoordinate2D bd09ToGcj02(CLLocationCoordinate2D bd09);
// What a receiver's fix is in the app: WGS-84 through GCJ-02 (inside China only) to BD-09.
CLLocationCoordinate2D wgs84ToBd09(CLLocationCoordinate2D wgs84);

} // namespace CoordinateConversion
