// Driving routes over the city with libroutino: the database that planetsplitter built from city.osm, the
// "motorcar" profile, quickest routes. One planner belongs to one queue at a time (routino keeps global state: the
// kit plans on its one route queue). open() answers nullptr for a missing or damaged database.
#pragma once

#include "kits/location/CLLocation.h"

#include <memory>
#include <string>
#include <vector>

// routino's own opaque types
struct _Routino_Database;
struct _Routino_Profile;
struct _Routino_Translation;

struct PlannedRoute {
    std::vector<CLLocationCoordinate2D> points; // BD-09, from start to end
    double distance = 0;                        // metres
    double duration = 0;                        // seconds
};

class RoutePlanner {
public:
    static std::unique_ptr<RoutePlanner> open(const std::string& folder);
    ~RoutePlanner();
    RoutePlanner(const RoutePlanner&) = delete;
    RoutePlanner& operator=(const RoutePlanner&) = delete;

    // The quickest drive; false with `error` (routino's error number) when there is none.
    bool route(CLLocationCoordinate2D from, CLLocationCoordinate2D to, PlannedRoute& out, int& error);

private:
    RoutePlanner() = default;
    _Routino_Database* database_ = nullptr;
    _Routino_Profile* profile_ = nullptr;
    _Routino_Translation* translation_ = nullptr;
};
