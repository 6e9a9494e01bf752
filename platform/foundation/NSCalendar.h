// NSCalendar: a Gregorian calendar over icu::Calendar, answering every date field in one call.
//
// Thread-safe: each call takes the calendar's own lock, so one calendar may be shared by every thread. Unless a zone
// is set with setTimeZone, the calendar follows the device time zone (NSTimeZone::setDefaultTimeZone) at every
// call; the locale (which gives the default first weekday and minimum days of week 1) is the device locale when the
// calendar is made. Dates beyond ICU's range (about 5 million years either way) are read at the nearest end of it,
// and a date that is not a number as 1970-01-01 00:00:00 UTC.
#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include "foundation/NSDate.h"
#include "foundation/NSLocale.h"
#include "foundation/NSTimeZone.h"

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

// Marks a field of NSDateComponents that carries no value.
constexpr int NSDateComponentUndefined = 0x7fffffff;

// The fields of one date. Weekday runs 1 (Sunday) to 7 (Saturday) whatever the first weekday; month 1 to 12;
// hour 0 to 23. yearForWeekOfYear is the year that weekOfYear belongs to (late December may be week 1 of the next).
struct NSDateComponents {
    int year = NSDateComponentUndefined;
    int month = NSDateComponentUndefined;
    int day = NSDateComponentUndefined;
    int hour = NSDateComponentUndefined;
    int minute = NSDateComponentUndefined;
    int second = NSDateComponentUndefined;
    int weekday = NSDateComponentUndefined;
    int weekOfYear = NSDateComponentUndefined;
    int yearForWeekOfYear = NSDateComponentUndefined;

    bool operator==(const NSDateComponents&) const = default;
};

enum class NSCalendarUnit { Year, Month, Day, Hour, Minute, Second, WeekOfYear };

class NSCalendar {
public:
    // Gregorian, device locale, following the device time zone.
    NSCalendar();
    explicit NSCalendar(const NSLocale& locale);
    ~NSCalendar();
    NSCalendar(const NSCalendar&) = delete;
    NSCalendar& operator=(const NSCalendar&) = delete;

    // 1 Sunday ... 7 Saturday; values outside 1-7 are ignored.
    int firstWeekday() const;
    void setFirstWeekday(int weekday);
    // 1 to 7; values outside are ignored.
    int minimumDaysInFirstWeek() const;
    void setMinimumDaysInFirstWeek(int days);
    NSTimeZone timeZone() const;
    // Pins the calendar to `zone`: it no longer follows the device time zone.
    void setTimeZone(const NSTimeZone& zone);
    const NSLocale& locale() const { return locale_; }

    // Year, month, day, hour, minute, second, weekday, week of year and its year, all from one reading.
    NSDateComponents components(NSDate date) const;

    // The date of the given fields; a missing year, month or day is 1, a missing time field 0. Fields out of range
    // roll over (month 13 is January of the next year). Nothing when ICU cannot place the result.
    [[nodiscard]] std::optional<NSDate> dateFromComponents(const NSDateComponents& components) const;

    // `date` moved by `value` units in the calendar (days keep the time of day across daylight-saving changes).
    [[nodiscard]] std::optional<NSDate> dateByAddingUnit(NSCalendarUnit unit, int value, NSDate date) const;

    // 00:00:00 of the day of `date`.
    NSDate startOfDayForDate(NSDate date) const;

    bool isDateInSameDayAsDate(NSDate a, NSDate b) const;

private:
    // Brings the ICU calendar's zone up to the device's when it follows the device. Caller holds lock_.
    void followDeviceZone() const;
    // Sets the ICU calendar to `date`, clamped to what ICU can hold. Caller holds lock_.
    void setTime(NSDate date) const;

    NSLocale locale_;
    mutable std::mutex lock_;
    std::unique_ptr<icu::Calendar> calendar_;  // guarded by lock_
    mutable std::uint64_t zoneGeneration_ = 0; // guarded by lock_
    bool followsDevice_ = true;                // guarded by lock_
};
