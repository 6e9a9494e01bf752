// Fixes from a gpsd daemon. libgps runs on a thread of the source's own; each fix hops to the main queue.
#include "kits/location/CoordinateConversion.h"
#include "kits/location/LocationSource.h"

#include "foundation/Dispatch.h"
#include "foundation/Log.h"

#include <gps.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace {

class GpsdSource : public LocationSource {
public:
    GpsdSource(std::string host, std::string port) : host_(std::move(host)), port_(std::move(port)) {}
    ~GpsdSource() override { stop(); }

    void start(LocationListener listener) override {
        stop();
        alive_ = std::make_shared<std::atomic<bool>>(true);
        thread_ = std::thread([this, listener = std::move(listener), alive = alive_] { run(listener, alive); });
    }

    void stop() override {
        if (alive_)
            *alive_ = false;
        if (thread_.joinable())
            thread_.join();
    }

private:
    using Alive = std::shared_ptr<std::atomic<bool>>;

    static void toMain(const Alive& alive, std::function<void()> fn) {
        dispatch_async(dispatch_get_main_queue(), [alive, fn = std::move(fn)] {
            if (*alive)
                fn();
        });
    }

    void run(const LocationListener& listener, const Alive& alive) {
        gps_data_t data{};
        if (gps_open(host_.c_str(), port_.c_str(), &data) != 0) {
            LOG_WARN("gpsd at {}:{} cannot be reached", host_, port_);
            toMain(alive, [listener] {
                if (listener.failure)
                    listener.failure(LocationSources::noFixError("gpsd cannot be reached"));
            });
            return;
        }
        (void)gps_stream(&data, WATCH_ENABLE | WATCH_JSON, nullptr);
        while (*alive) {
            if (!gps_waiting(&data, 200000))
                continue;
            if (gps_read(&data, nullptr, 0) < 0) {
                toMain(alive, [listener] {
                    if (listener.failure)
                        listener.failure(LocationSources::noFixError("gpsd closed the connection"));
                });
                break;
            }
            report(data, listener, alive);
        }
        (void)gps_stream(&data, WATCH_DISABLE, nullptr);
        gps_close(&data);
    }

    static void report(const gps_data_t& data, const LocationListener& listener, const Alive& alive) {
        if ((data.set & LATLON_SET) && data.fix.mode >= MODE_2D) {
            const CLLocationCoordinate2D wgs{data.fix.latitude, data.fix.longitude};
            if (!CLLocationCoordinate2DIsValid(wgs))
                return;
            const double accuracy = std::isfinite(data.fix.eph) ? data.fix.eph : 10;
            const auto bd = CoordinateConversion::wgs84ToBd09(wgs);
            toMain(alive, [listener, bd, accuracy] {
                if (listener.fix)
                    listener.fix(CLLocation(bd, accuracy));
            });
        }
        if ((data.set & TRACK_SET) && std::isfinite(data.fix.track)) {
            const CLHeading heading{data.fix.track, data.fix.track, 0};
            toMain(alive, [listener, heading] {
                if (listener.heading)
                    listener.heading(heading);
            });
        }
    }

    std::string host_, port_;
    Alive alive_;
    std::thread thread_;
};

} // namespace

std::unique_ptr<LocationSource> makeGpsdSource(const std::string& host, const std::string& port) {
    return std::make_unique<GpsdSource>(host, port);
}
