// A track file replayed on the clock.
#include "kits/location/CoordinateConversion.h"
#include "kits/location/LocationSource.h"

#include "foundation/Dispatch.h"
#include "foundation/Json.h"
#include "foundation/Log.h"
#include "foundation/NSFileManager.h"

#include <variant>

namespace {

struct TrackFix {
    CLLocationCoordinate2D bd09;
    double accuracy = 10;
};
struct TrackEntry {
    double at = 0;
    std::variant<TrackFix, CLHeading, long> what; // a fix, a heading or a failure code
};

double number(const nlohmann::json& entry, const char* key, double fallback) {
    const auto* v = Json::find(entry, key);
    return v && v->is_number() ? v->get<double>() : fallback;
}

// The entries of a track, or the reason it cannot be replayed.
Result<std::vector<TrackEntry>, std::string> readTrack(const std::string& path) {
    auto bytes = NSFileManager::defaultManager().contentsAtPath(path);
    if (!bytes)
        return failure(std::string("track file cannot be read"));
    auto doc = Json::parse(bytes.value());
    if (!doc || !doc.value().is_object())
        return failure(std::string("track file is not a JSON object"));
    const auto* datum = Json::find(doc.value(), "datum");
    const bool wgs84 = !datum || !datum->is_string() || datum->get<std::string>() != "bd09";
    const auto* points = Json::find(doc.value(), "points");
    if (!points || !points->is_array() || points->empty())
        return failure(std::string("track file has no points"));
    std::vector<TrackEntry> entries;
    for (const auto& p : *points) {
        if (!p.is_object())
            return failure(std::string("track entry is not an object"));
        TrackEntry e;
        e.at = std::max(0.0, number(p, "t", 0));
        if (Json::find(p, "error")) {
            e.what = static_cast<long>(number(p, "error", 1));
        } else if (Json::find(p, "heading")) {
            e.what = CLHeading{number(p, "heading", -1), number(p, "heading", -1), 0};
        } else {
            const CLLocationCoordinate2D c{number(p, "lat", NAN), number(p, "lon", NAN)};
            if (!CLLocationCoordinate2DIsValid(c))
                return failure(std::string("track fix has no valid coordinate"));
            e.what = TrackFix{wgs84 ? CoordinateConversion::wgs84ToBd09(c) : c, number(p, "accuracy", 10)};
        }
        entries.push_back(e);
    }
    return entries;
}

class TrackFileSource : public LocationSource {
public:
    explicit TrackFileSource(std::string path) : path_(std::move(path)) {}
    ~TrackFileSource() override { stop(); }

    void start(LocationListener listener) override {
        stop();
        alive_ = std::make_shared<bool>(true);
        auto track = readTrack(path_);
        if (!track) {
            LOG_WARN("location track {}: {}", path_, track.error());
            post(0, [listener, why = track.error()] {
                if (listener.failure)
                    listener.failure(LocationSources::noFixError(why));
            });
            return;
        }
        for (const TrackEntry& e : track.value())
            post(e.at, [listener, e] { deliver(listener, e); });
    }

    void stop() override {
        if (alive_)
            *alive_ = false;
    }

private:
    static void deliver(const LocationListener& l, const TrackEntry& e) {
        if (const auto* fix = std::get_if<TrackFix>(&e.what)) {
            if (l.fix)
                l.fix(CLLocation(fix->bd09, fix->accuracy));
        } else if (const auto* heading = std::get_if<CLHeading>(&e.what)) {
            if (l.heading)
                l.heading(*heading);
        } else if (l.failure) {
            l.failure({"BMKLocationErrorDomain", std::get<long>(e.what), "track failure"});
        }
    }

    void post(double after, std::function<void()> fn) {
        auto alive = alive_;
        dispatch_after(after, dispatch_get_main_queue(), [alive, fn = std::move(fn)] {
            if (*alive)
                fn();
        });
    }

    std::string path_;
    std::shared_ptr<bool> alive_;
};

} // namespace

std::unique_ptr<LocationSource> makeTrackFileSource(const std::string& path) {
    return std::make_unique<TrackFileSource>(path);
}
