// NSDate: a point in time as seconds since 1970-01-01 00:00:00 UTC (fractions allowed).
//
// Plain value type, any thread. `date()` reads the process-wide clock's wall time, so a test that installs a manual
// clock fixes "now" for every date rule.
#pragma once

#include <compare>

struct NSDate {
    double timeIntervalSince1970 = 0;

    // Now, from the process-wide clock.
    static NSDate date();
    static constexpr NSDate dateWithTimeIntervalSince1970(double seconds) { return NSDate{seconds}; }

    constexpr NSDate dateByAddingTimeInterval(double seconds) const { return NSDate{timeIntervalSince1970 + seconds}; }
    // Seconds from `other` to this date (negative when this date is earlier).
    constexpr double timeIntervalSinceDate(NSDate other) const {
        return timeIntervalSince1970 - other.timeIntervalSince1970;
    }

    auto operator<=>(const NSDate&) const = default;
};
