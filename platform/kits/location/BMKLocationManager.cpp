// The location manager: one source per manager while anything listens.
#include "kits/location/BMKLocationManager.h"

#include "foundation/Contract.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"

namespace {

// One status for the whole process, created on first use. The reference lets the setter write
// through it.
CLAuthorizationStatus& authorization() {
    static CLAuthorizationStatus status = CLAuthorizationStatus::authorizedWhenInUse;
    return status;
}

BMKLocationManager::ReGeocoder& reGeocoder() {
    static BMKLocationManager::ReGeocoder geocoder;
    return geocoder;
}

const NSError kNotPermitted{"BMKLocationErrorDomain", 2, "locating is not permitted"};

} // namespace

CLAuthorizationStatus CLLocationManager::authorizationStatus() {
    return authorization();
}

// Permission is read when something is started; this call itself stops no running source.
void CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus status) {
    authorization() = status;
}

bool BMKLocationManager::permitted() {
    const auto s = authorization();
    return s != CLAuthorizationStatus::denied && s != CLAuthorizationStatus::restricted;
}

void BMKLocationManager::setReGeocoder(ReGeocoder geocoder) {
    reGeocoder() = std::move(geocoder);
}

std::shared_ptr<BMKLocationManager> BMKLocationManager::create() {
    return std::shared_ptr<BMKLocationManager>(new BMKLocationManager());
}

// Weak references no longer lock at this point, so a callback that arrives while the source stops
// is dropped.
BMKLocationManager::~BMKLocationManager() {
    if (source_)
        source_->stop();
}

// The manager owns the source, so the callbacks hold it weakly rather than keep their own owner
// alive. The locked pointer keeps the manager alive until the handler returns.
LocationListener BMKLocationManager::makeListener() {
    std::weak_ptr<BMKLocationManager> weak = weak_from_this();
    LocationListener l;
    l.fix = [weak](const CLLocation& at) {
        if (auto self = weak.lock())
            self->onFix(at);
    };
    l.heading = [weak](const CLHeading& h) {
        if (auto self = weak.lock())
            self->onHeading(h);
    };
    l.failure = [weak](const NSError& e) {
        if (auto self = weak.lock())
            self->onFailure(e);
    };
    return l;
}

void BMKLocationManager::ensureSource() {
    if (source_)
        return;
    source_ = LocationSources::make();
    source_->start(makeListener());
}

// Location updates, heading updates and a pending request share one source, which goes when the
// last of them ends. Callers clear their own flag or request_ first, or the source would still
// count as needed.
void BMKLocationManager::releaseSourceIfIdle() {
    if (updatingLocation_ || updatingHeading_ || request_ || !source_)
        return;
    source_->stop();
    source_.reset();
}

void BMKLocationManager::startUpdatingLocation() {
    QUILLORY_ASSERT_MAIN_THREAD();
    if (!permitted()) {
        std::weak_ptr<BMKLocationManager> weak = weak_from_this();
        // Posted, so the delegate is never called from inside the start call; nothing is reported
        // if the manager or delegate is gone by then.
        dispatch_async(dispatch_get_main_queue(), [weak] {
            if (auto self = weak.lock())
                if (auto d = self->delegate.lock())
                    d->BMKLocationManager_didFailWithError(*self, kNotPermitted);
        });
        return;
    }
    updatingLocation_ = true;
    ensureSource();
}

void BMKLocationManager::stopUpdatingLocation() {
    QUILLORY_ASSERT_MAIN_THREAD();
    updatingLocation_ = false;
    releaseSourceIfIdle();
}

void BMKLocationManager::startUpdatingHeading() {
    QUILLORY_ASSERT_MAIN_THREAD();
    if (!permitted())
        return;
    updatingHeading_ = true;
    ensureSource();
}

void BMKLocationManager::stopUpdatingHeading() {
    QUILLORY_ASSERT_MAIN_THREAD();
    updatingHeading_ = false;
    releaseSourceIfIdle();
}

bool BMKLocationManager::requestLocationWithReGeocode(bool withReGeocode, bool, Completion completion) {
    QUILLORY_ASSERT_MAIN_THREAD();
    // Tells this request's timer from those of earlier ones. With a 10 second time-out, request 1
    // at 0 s and request 2 at 6 s, the first timer fires at 10 s, finds generation 2 instead of 1
    // and leaves request 2 its time until 16 s.
    const std::uint64_t generation = ++requestGeneration_;
    std::weak_ptr<BMKLocationManager> weak = weak_from_this();
    if (!permitted()) {
        request_ = nullptr;
        dispatch_async(dispatch_get_main_queue(), [completion = std::move(completion)] {
            if (completion)
                completion(std::nullopt, kNotPermitted);
        });
        return true;
    }
    // A non-empty request_ also marks a request as pending, so an empty completion becomes one
    // that does nothing; otherwise the source would look idle and the time-out would be skipped.
    request_ = completion ? std::move(completion) : [](const auto&, const auto&) {};
    requestWithReGeocode_ = withReGeocode;
    // A source already running delivers its next fix to the request; a fresh one answers from the start.
    ensureSource();
    // The timer is not cancelled when a fix arrives; it finds request_ empty and does nothing.
    dispatch_after(locationTimeout, dispatch_get_main_queue(), [weak, generation] {
        auto self = weak.lock();
        if (self && self->request_ && self->requestGeneration_ == generation)
            self->finishRequest(std::nullopt, LocationSources::noFixError("locating timed out"));
    });
    return true;
}

// rgcData stays empty when it was not asked for, no geocoder is installed or the geocoder returns
// nothing.
BMKLocation BMKLocationManager::fixFor(const CLLocation& at, bool withReGeocode) const {
    BMKLocation fix;
    fix.location = at;
    if (withReGeocode && reGeocoder())
        fix.rgcData = reGeocoder()(at.coordinate());
    return fix;
}

void BMKLocationManager::finishRequest(const std::optional<BMKLocation>& fix, const std::optional<NSError>& error) {
    auto completion = std::move(request_);
    // Cleared before the release, so the request no longer holds the source, and before the
    // completion runs, so a new request made inside it is not wiped out.
    request_ = nullptr;
    // The completion may drop the owner's last reference.
    auto keep = shared_from_this();
    releaseSourceIfIdle();
    if (completion)
        completion(fix, error);
}

void BMKLocationManager::onFix(const CLLocation& at) {
    auto keep = shared_from_this();
    if (request_)
        finishRequest(fixFor(at, requestWithReGeocode_), std::nullopt);
    // Read after the completion has run, so a completion that stops the updates also prevents this
    // delegate call. One fix can serve both, each with its own geocoding choice.
    if (updatingLocation_)
        if (auto d = delegate.lock())
            d->BMKLocationManager_didUpdateLocation(*this, fixFor(at, locatingWithReGeocode), std::nullopt);
}

void BMKLocationManager::onHeading(const CLHeading& heading) {
    // The source may still run for location after headings were stopped; those headings are
    // dropped here.
    if (updatingHeading_)
        if (auto d = delegate.lock())
            d->BMKLocationManager_didUpdateHeading(*this, heading);
}

// A failure ends the pending request but leaves updatingLocation_ set, so continuous updates keep
// their source and later fixes still reach the delegate.
void BMKLocationManager::onFailure(const NSError& error) {
    auto keep = shared_from_this();
    if (request_)
        finishRequest(std::nullopt, error);
    if (updatingLocation_)
        if (auto d = delegate.lock())
            d->BMKLocationManager_didFailWithError(*this, error);
}
