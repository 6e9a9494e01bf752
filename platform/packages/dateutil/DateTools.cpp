/*
 * Answers calendar questions about dates and formats them. The day functions each make a calendar,
 * pin it to the zone if one is given, and compare days there, so the same instant can count as
 * another day in another zone.
 */
#include "packages/dateutil/DateTools.h"

#include "foundation/NSCalendar.h"
#include "foundation/NSDateFormatter.h"
#include "foundation/NSLocale.h"

#include <cmath>

namespace {

void pinZone(NSCalendar& calendar, const std::optional<NSTimeZone>& zone) {
    if (zone)
        calendar.setTimeZone(*zone);
}

} // namespace

bool DateTools::isToday(NSDate date, const std::optional<NSTimeZone>& zone) {
    NSCalendar calendar;
    pinZone(calendar, zone);
    return calendar.isDateInSameDayAsDate(date, NSDate::date());
}

bool DateTools::isYesterday(NSDate date, const std::optional<NSTimeZone>& zone) {
    NSCalendar calendar;
    pinZone(calendar, zone);
    // Steps back a calendar day, not 86400 seconds, as days with a clock change last 23 or 25
    // hours.
    auto yesterday = calendar.dateByAddingUnit(NSCalendarUnit::Day, -1, NSDate::date());
    return yesterday && calendar.isDateInSameDayAsDate(date, *yesterday);
}

std::int64_t DateTools::daysBetween(NSDate from, NSDate to, const std::optional<NSTimeZone>& zone) {
    NSCalendar calendar;
    pinZone(calendar, zone);
    const NSDate a = calendar.startOfDayForDate(from), b = calendar.startOfDayForDate(to);
    // Midnights differ by whole days give or take a daylight-saving hour.
    return static_cast<std::int64_t>(std::llround(b.timeIntervalSinceDate(a) / 86400.0));
}

std::optional<std::string> DateTools::formattedDate(NSDate date, std::string_view pattern,
                                                    std::string_view timeZoneName, std::string_view localeIdentifier) {
    NSDateFormatter formatter;
    formatter.setLocale(NSLocale::localeWithLocaleIdentifier(std::string(localeIdentifier)));
    if (!timeZoneName.empty()) {
        auto zone = NSTimeZone::timeZoneWithName(timeZoneName);
        // An unknown zone name gives no text, rather than a time in the wrong zone.
        if (!zone)
            return std::nullopt;
        formatter.setTimeZone(*zone);
    }
    formatter.setDateFormat(pattern);
    return formatter.stringFromDate(date);
}
