// Time zones over icu::TimeZone; the device zone is one shared value behind a mutex.
#include "foundation/NSTimeZone.h"

#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace {

// Wraps shared, immutable ICU zones in value objects and keeps one process-wide device zone. That
// zone is detected from the host at the first read unless one has been set before. Later changes
// by name, by value or by reset go through one setter, which stores the zone and raises a counter
// under the same lock. ScopedDefaultTimeZone builds on this: it saves the current zone, sets
// another and puts the old one back when it is destroyed.
std::shared_ptr<const icu::TimeZone> hostZone() {
    std::shared_ptr<const icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
    if (!zone)
        zone.reset(icu::TimeZone::getGMT()->clone());
    return zone;
}

// `lock` guards `zone`, which is empty until first use; `generation` is atomic so that it can be
// read without the lock.
struct DeviceZone {
    std::mutex lock;
    std::optional<NSTimeZone> zone;
    std::atomic<std::uint64_t> generation{0};
};

DeviceZone& device() {
    static DeviceZone shared;
    return shared;
}

} // namespace

std::optional<NSTimeZone> NSTimeZone::timeZoneWithName(std::string_view name) {
    const icu::UnicodeString id = icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), int32_t(name.size())));
    std::shared_ptr<const icu::TimeZone> zone(icu::TimeZone::createTimeZone(id));
    // ICU answers an unknown name with the "Etc/Unknown" zone rather than an error.
    if (!zone || *zone == icu::TimeZone::getUnknown())
        return std::nullopt;
    return NSTimeZone(std::move(zone));
}

// The offset becomes an ICU custom id with whole minutes, so leftover seconds are dropped: -19830
// gives 330 minutes and "GMT-05:30".
NSTimeZone NSTimeZone::timeZoneForSecondsFromGMT(int seconds) {
    const int clamped = std::clamp(seconds, -18 * 3600, 18 * 3600);
    const int minutes = (clamped < 0 ? -clamped : clamped) / 60;
    char id[16];
    std::snprintf(id, sizeof id, "GMT%c%02d:%02d", clamped < 0 ? '-' : '+', minutes / 60, minutes % 60);
    std::shared_ptr<const icu::TimeZone> zone(icu::TimeZone::createTimeZone(id));
    return NSTimeZone(std::move(zone));
}

NSTimeZone NSTimeZone::systemTimeZone() {
    DeviceZone& d = device();
    std::lock_guard guard(d.lock);
    // Filling the empty slot is no change of zone, so the generation stays as it is.
    if (!d.zone)
        d.zone = NSTimeZone(hostZone());
    return *d.zone;
}

bool NSTimeZone::setDefaultTimeZone(std::string_view name) {
    const auto zone = timeZoneWithName(name);
    if (!zone)
        return false;
    setDefaultTimeZone(*zone);
    return true;
}

void NSTimeZone::setDefaultTimeZone(const NSTimeZone& zone) {
    DeviceZone& d = device();
    std::lock_guard guard(d.lock);
    d.zone = zone;
    // Raised after the zone is stored, and even when the new zone equals the old one.
    d.generation.fetch_add(1);
}

void NSTimeZone::resetDefaultTimeZone() {
    setDefaultTimeZone(NSTimeZone(hostZone()));
}

std::uint64_t NSTimeZone::deviceZoneGeneration() {
    return device().generation.load();
}

std::string NSTimeZone::name() const {
    icu::UnicodeString id;
    zone_->getID(id);
    std::string out;
    id.toUTF8String(out);
    return out;
}

int NSTimeZone::secondsFromGMTForDate(NSDate date) const {
    UErrorCode status = U_ZERO_ERROR;
    int32_t raw = 0;
    int32_t dst = 0;
    // ICU takes and returns milliseconds, and `false` marks the date as UTC, not local time. With
    // raw 3600000 and dst 3600000 the result is 7200 seconds; an ICU error gives 0.
    zone_->getOffset(date.timeIntervalSince1970 * 1000.0, false, raw, dst, status);
    return U_SUCCESS(status) ? (raw + dst) / 1000 : 0;
}

ScopedDefaultTimeZone::ScopedDefaultTimeZone(std::string_view name) : previous_(NSTimeZone::systemTimeZone()) {
    ok_ = NSTimeZone::setDefaultTimeZone(name);
}

ScopedDefaultTimeZone::~ScopedDefaultTimeZone() {
    // Nested scopes must end in reverse order, or an outer zone is overwritten by an inner one's
    // saved value.
    if (ok_)
        NSTimeZone::setDefaultTimeZone(previous_);
}
