// Routes through libroutino.
#include "kits/maps/RoutePlanner.h"

#include "foundation/Log.h"

#include <routino.h>

#include <cmath>
#include <cstdlib>
#include <mutex>

namespace {

// Turns two coordinates into a driving line with its length and time. open() loads Routino's
// shared tables, then the database, and hands out a planner once the driving profile has been
// checked against that database, so route() uses all three pointers without testing them. route()
// finds a road point for each end, lets Routino compute between them, and copies the resulting
// linked list into the caller's struct before freeing it.
const char* const kProfiles = "/usr/share/routino/profiles.xml";
const char* const kTranslations = "/usr/share/routino/translations.xml";

// Routino's profile and translation tables are process-wide: read once, kept for the process.
bool loadTablesOnce() {
    // A failed first load is final: ok stays false, so later open() calls return nullptr without
    // reading the files again.
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        ok = Routino_CheckAPIVersion() == ROUTINO_ERROR_NONE && Routino_ParseXMLProfiles(kProfiles) == 0 &&
             Routino_ParseXMLTranslations(kTranslations) == 0;
        if (!ok)
            LOG_ERROR("routino's profiles or translations cannot be read (error {})", Routino_errno);
    });
    return ok;
}

} // namespace

std::unique_ptr<RoutePlanner> RoutePlanner::open(const std::string& folder) {
    if (!loadTablesOnce())
        return nullptr;
    auto planner = std::unique_ptr<RoutePlanner>(new RoutePlanner());
    // The planner owns the database from here on, so the early returns below unload it through the
    // destructor.
    planner->database_ = Routino_LoadDatabase(folder.c_str(), nullptr);
    if (!planner->database_) {
        LOG_WARN("routing database {} cannot be loaded (error {}); routes fail", folder, Routino_errno);
        return nullptr;
    }
    planner->profile_ = Routino_GetProfile("motorcar");
    planner->translation_ = Routino_GetTranslation("en");
    if (!planner->profile_ || !planner->translation_ ||
        Routino_ValidateProfile(planner->database_, planner->profile_) != ROUTINO_ERROR_NONE) {
        LOG_WARN("routing database {} does not fit the driving profile (error {})", folder, Routino_errno);
        return nullptr;
    }
    return planner;
}

RoutePlanner::~RoutePlanner() {
    if (database_)
        Routino_UnloadDatabase(database_);
}

bool RoutePlanner::route(CLLocationCoordinate2D from, CLLocationCoordinate2D to, PlannedRoute& out, int& error) {
    // Cleared first, so a failed call leaves no earlier route in out.
    out = {};
    if (!CLLocationCoordinate2DIsValid(from) || !CLLocationCoordinate2DIsValid(to)) {
        error = ROUTINO_ERROR_NO_NEARBY_HIGHWAY;
        return false;
    }
    Routino_Waypoint* points[2] = {Routino_FindWaypoint(database_, profile_, from.latitude, from.longitude),
                                   Routino_FindWaypoint(database_, profile_, to.latitude, to.longitude)};
    // One end may have been found and the other not; free() accepts null, so both are released
    // without a test.
    if (!points[0] || !points[1]) {
        error = ROUTINO_ERROR_NO_NEARBY_HIGHWAY;
        std::free(points[0]);
        std::free(points[1]);
        return false;
    }
    Routino_Output* result = Routino_CalculateRoute(database_, profile_, translation_, points, 2,
                                                    ROUTINO_ROUTE_QUICKEST | ROUTINO_ROUTE_LIST_TEXT_ALL, nullptr);
    std::free(points[0]);
    std::free(points[1]);
    if (!result) {
        error = Routino_errno;
        return false;
    }
    for (const Routino_Output* p = result; p; p = p->next) {
        // Routino answers in radians, so 0.5 becomes about 28.65 degrees. dist and time are
        // running totals from the start, so the last node's values remain: 3.2 km ends as 3200
        // metres.
        out.points.push_back({p->lat * 180 / M_PI, p->lon * 180 / M_PI});
        out.distance = p->dist * 1000.0;
        out.duration = p->time;
    }
    Routino_DeleteRoute(result);
    // Routino snaps to the nearest road; the line starts and ends at the asked points.
    out.points.insert(out.points.begin(), from);
    out.points.push_back(to);
    error = ROUTINO_ERROR_NONE;
    return true;
}
