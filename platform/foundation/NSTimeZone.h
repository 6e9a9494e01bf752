// NSTimeZone: an ICU time zone, and the device time zone that calendars and date formatters follow.
//
// Immutable value type, cheap to copy, any thread. The device time zone starts as the host's (TZ or
// /etc/localtime) and is process-wide: `setDefaultTimeZone` changes it for every calendar and formatter that was
// not given a zone of its own, at their next call. Tests fix it with ScopedDefaultTimeZone.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/NSDate.h"

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class TimeZone;
U_NAMESPACE_END

class NSTimeZone {
public:
    // Nothing for a name ICU does not know ("Asia/Shanghai", "UTC" and "GMT+8" are known).
    [[nodiscard]] static std::optional<NSTimeZone> timeZoneWithName(std::string_view name);
    // A fixed offset east of Greenwich, clamped to +-18 hours.
    static NSTimeZone timeZoneForSecondsFromGMT(int seconds);

    // The device time zone.
    static NSTimeZone systemTimeZone();
    // The platform's default zone: on this stand-in always the device time zone.
    static NSTimeZone defaultTimeZone() { return systemTimeZone(); }
    // Makes the named zone the device time zone; false (and no change) for an unknown name.
    [[nodiscard]] static bool setDefaultTimeZone(std::string_view name);
    static void setDefaultTimeZone(const NSTimeZone& zone);
    // Back to the host's zone.
    static void resetDefaultTimeZone();
    // Grows by one at every change of the device time zone; lets a calendar see that it must follow.
    static std::uint64_t deviceZoneGeneration();

    // The ICU identifier ("Asia/Shanghai").
    std::string name() const;
    int secondsFromGMTForDate(NSDate date) const;
    const icu::TimeZone& icuTimeZone() const { return *zone_; }

    bool operator==(const NSTimeZone& o) const { return name() == o.name(); }

private:
    explicit NSTimeZone(std::shared_ptr<const icu::TimeZone> zone) : zone_(std::move(zone)) {}
    std::shared_ptr<const icu::TimeZone> zone_;
};

// Sets the device time zone for its lifetime and restores the previous one (tests).
class ScopedDefaultTimeZone {
public:
    explicit ScopedDefaultTimeZone(std::string_view name);
    ~ScopedDefaultTimeZone();
    ScopedDefaultTimeZone(const ScopedDefaultTimeZone&) = delete;
    ScopedDefaultTimeZone& operator=(const ScopedDefaultTimeZone&) = delete;

    // False when the name was unknown and nothing changed.
    bool ok() const { return ok_; }

private:
    NSTimeZone previous_;
    bool ok_ = false;
};
