// Where fixes come from. A source, once started, reports fixes (already in BD-09), headings and failures to its
// listener on the main queue until it is stopped; each location manager makes its own source when it starts.
//
// Sources, chosen by the setting QUILLORY_LOCATION:
//   "track:PATH"      a track file replayed on the clock (below);
//   "gpsd:HOST:PORT"  a gpsd daemon through libgps (WGS-84 fixes, converted to BD-09);
//   "scripted"        the process-wide ScriptedLocation, which tests drive;
//   unset             the bundle's maps/track.json, or failure code 1 when the bundle has none.
// Tests choose with LocationSources::setOverride() instead of the environment.
//
// Track file: a JSON object {"datum": "wgs84" | "bd09" (default "wgs84"), "points": [entry...]}, each entry one of
//   {"t": seconds, "lat": degrees, "lon": degrees [, "accuracy": metres]}   a fix,
//   {"t": seconds, "heading": degrees}                                      a compass heading,
//   {"t": seconds, "error": code}                                           a failure (1: no fix, 2: not permitted),
// replayed at t seconds after start on the clock. A missing, empty or malformed file, or a fix whose coordinate is
// not valid, is reported as failure code 1. A WGS-84 fix outside China is only shifted to BD-09, not to GCJ-02.
//
// Main thread only, except where said.
#pragma once

#include "kits/location/CLLocation.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct LocationListener {
    std::function<void(const CLLocation& bd09)> fix;
    std::function<void(const CLHeading&)> heading;
    std::function<void(const NSError&)> failure;
};

class LocationSource {
public:
    virtual ~LocationSource() = default;
    virtual void start(LocationListener listener) = 0;
    // Nothing reaches the listener after stop() returns.
    virtual void stop() = 0;
};

class LocationSources {
public:
    // A new source for the current setting (the override first, then QUILLORY_LOCATION).
    static std::unique_ptr<LocationSource> make();
    // A setting in the environment's form, or std::nullopt to read the environment again.
    static void setOverride(std::optional<std::string> setting);
    // The failure every source reports for an unreadable track or an unreachable receiver.
    static NSError noFixError(const std::string& why);
};

// Replays a track file (see above).
std::unique_ptr<LocationSource> makeTrackFileSource(const std::string& path);
// Reads fixes from gpsd at host:port on a thread of its own; an unreachable daemon is failure code 1.
std::unique_ptr<LocationSource> makeGpsdSource(const std::string& host, const std::string& port);

// The scripted world for tests: every scripted source that starts answers with the current position (or failure)
// at the next turn of the main loop, and pushFix/pushHeading/pushFailure reach every running scripted source.
class ScriptedLocation {
public:
    static ScriptedLocation& shared();
    // The BD-09 position a start answers with; std::nullopt answers nothing (a fix that never comes).
    void setPosition(std::optional<CLLocationCoordinate2D> bd09);
    // A failure code a start answers with instead of a position (0: none).
    void setFailureCode(long code);
    void pushFix(CLLocationCoordinate2D bd09);
    void pushHeading(double degrees);
    void pushFailure(long code);
    // Sources running now.
    std::size_t runningCount() const { return running_.size(); }
    // Back to nothing: no position, no failure.
    void reset();

    // For the scripted sources.
    void attach(LocationListener* listener);
    void detach(LocationListener* listener);
    std::optional<CLLocationCoordinate2D> position() const { return position_; }
    long failureCode() const { return failureCode_; }

private:
    std::vector<LocationListener*> running_;
    std::optional<CLLocationCoordinate2D> position_;
    long failureCode_ = 0;
};
