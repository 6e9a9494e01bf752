// DateTools: the date questions list screens ask: whether a moment lies on today's or yesterday's date, the whole
// days between two moments, and a moment written with a pattern in a time zone and a locale.
//
// Class-level over foundation's Gregorian calendar and ICU formatters; any thread. "Today" is the day of
// NSDate::date() (the process clock) in the device time zone unless a zone is given. A zone name or locale that ICU
// does not know gives nothing rather than a guess.
#pragma once

#include "foundation/NSDate.h"
#include "foundation/NSTimeZone.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct DateTools {
    static bool isToday(NSDate date, const std::optional<NSTimeZone>& zone = std::nullopt);
    static bool isYesterday(NSDate date, const std::optional<NSTimeZone>& zone = std::nullopt);
    // Whole calendar days from `from` to `to` (negative when `to` is earlier), in the zone's calendar days.
    static std::int64_t daysBetween(NSDate from, NSDate to, const std::optional<NSTimeZone>& zone = std::nullopt);
    // `date` written with an ICU pattern in the named zone (the device's when empty) and locale.
    static std::optional<std::string> formattedDate(NSDate date, std::string_view pattern,
                                                    std::string_view timeZoneName = {},
                                                    std::string_view localeIdentifier = "zh_CN");
};
