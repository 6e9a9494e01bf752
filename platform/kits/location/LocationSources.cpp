// Choosing a source, and the scripted one.
#include "kits/location/LocationSource.h"

#include "foundation/Contract.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "foundation/NSBundle.h"

#include <algorithm>
#include <cstdlib>

namespace {

std::optional<std::string>& overrideSetting() {
    static std::optional<std::string> setting;
    return setting;
}

class FailingSource : public LocationSource {
public:
    explicit FailingSource(NSError error) : error_(std::move(error)) {}
    void start(LocationListener listener) override {
        auto alive = alive_;
        dispatch_async(dispatch_get_main_queue(), [alive, listener, error = error_] {
            if (*alive && listener.failure)
                listener.failure(error);
        });
    }
    void stop() override { *alive_ = false; }
    ~FailingSource() override { *alive_ = false; }

private:
    NSError error_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class ScriptedSource : public LocationSource {
public:
    void start(LocationListener listener) override {
        QUILLORY_ASSERT_MAIN_THREAD();
        stop();
        listener_ = std::move(listener);
        ScriptedLocation::shared().attach(&listener_);
        attached_ = true;
        auto alive = alive_ = std::make_shared<bool>(true);
        dispatch_async(dispatch_get_main_queue(), [this, alive] {
            if (!*alive)
                return;
            auto& world = ScriptedLocation::shared();
            if (world.failureCode() != 0) {
                if (listener_.failure)
                    listener_.failure({"BMKLocationErrorDomain", world.failureCode(), "scripted failure"});
            } else if (auto at = world.position(); at && listener_.fix) {
                listener_.fix(CLLocation(*at, 5));
            }
        });
    }
    void stop() override {
        if (alive_)
            *alive_ = false;
        if (attached_)
            ScriptedLocation::shared().detach(&listener_);
        attached_ = false;
    }
    ~ScriptedSource() override { stop(); }

private:
    LocationListener listener_;
    std::shared_ptr<bool> alive_;
    bool attached_ = false;
};

std::string settingNow() {
    if (overrideSetting())
        return *overrideSetting();
    const char* env = std::getenv("QUILLORY_LOCATION");
    return env ? env : "";
}

} // namespace

NSError LocationSources::noFixError(const std::string& why) {
    return {"BMKLocationErrorDomain", 1, why};
}

void LocationSources::setOverride(std::optional<std::string> setting) {
    overrideSetting() = std::move(setting);
}

std::unique_ptr<LocationSource> LocationSources::make() {
    const std::string setting = settingNow();
    if (setting == "scripted")
        return std::make_unique<ScriptedSource>();
    if (setting.rfind("track:", 0) == 0)
        return makeTrackFileSource(setting.substr(6));
    if (setting.rfind("gpsd:", 0) == 0) {
        const std::string rest = setting.substr(5);
        const auto colon = rest.rfind(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 == rest.size()) {
            LOG_WARN("location setting {} is not gpsd:HOST:PORT", setting);
            return std::make_unique<FailingSource>(noFixError("bad gpsd setting"));
        }
        return makeGpsdSource(rest.substr(0, colon), rest.substr(colon + 1));
    }
    if (!setting.empty())
        LOG_WARN("location setting {} names no source", setting);
    if (auto track = NSBundle::mainBundle().pathForResource("track", "json", "maps"))
        return makeTrackFileSource(*track);
    return std::make_unique<FailingSource>(noFixError("no location source"));
}

ScriptedLocation& ScriptedLocation::shared() {
    static ScriptedLocation world;
    return world;
}

void ScriptedLocation::setPosition(std::optional<CLLocationCoordinate2D> bd09) {
    position_ = bd09;
}

void ScriptedLocation::setFailureCode(long code) {
    failureCode_ = code;
}

void ScriptedLocation::reset() {
    position_.reset();
    failureCode_ = 0;
}

void ScriptedLocation::attach(LocationListener* listener) {
    running_.push_back(listener);
}

void ScriptedLocation::detach(LocationListener* listener) {
    running_.erase(std::remove(running_.begin(), running_.end(), listener), running_.end());
}

void ScriptedLocation::pushFix(CLLocationCoordinate2D bd09) {
    QUILLORY_ASSERT_MAIN_THREAD();
    for (auto* l : std::vector<LocationListener*>(running_))
        if (std::find(running_.begin(), running_.end(), l) != running_.end() && l->fix)
            l->fix(CLLocation(bd09, 5));
}

void ScriptedLocation::pushHeading(double degrees) {
    QUILLORY_ASSERT_MAIN_THREAD();
    for (auto* l : std::vector<LocationListener*>(running_))
        if (std::find(running_.begin(), running_.end(), l) != running_.end() && l->heading)
            l->heading({degrees, degrees, 0});
}

void ScriptedLocation::pushFailure(long code) {
    QUILLORY_ASSERT_MAIN_THREAD();
    for (auto* l : std::vector<LocationListener*>(running_))
        if (std::find(running_.begin(), running_.end(), l) != running_.end() && l->failure)
            l->failure({"BMKLocationErrorDomain", code, "scripted failure"});
}
