// A Gregorian icu::Calendar behind a lock, its zone kept up with the device zone.
#include "foundation/NSCalendar.h"

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <cmath>

namespace {

// ICU's own limits on a calendar's time (Calendar::MIN_MILLIS and MAX_MILLIS are not public).
constexpr double kMaxMillis = 183882168921600000.0;

// Each field starts with a fresh status, because ICU calls do nothing once handed a failed one;
// one unreadable field thus leaves the others intact.
int field(const icu::Calendar& calendar, UCalendarDateFields which) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t value = calendar.get(which, status);
    return U_SUCCESS(status) ? value : NSDateComponentUndefined;
}

} // namespace

NSCalendar::NSCalendar() : NSCalendar(NSLocale::currentLocale()) {}

NSCalendar::NSCalendar(const NSLocale& locale) : locale_(locale) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(locale_.localeIdentifier().c_str());
    const NSTimeZone zone = NSTimeZone::systemTimeZone();
    zoneGeneration_ = NSTimeZone::deviceZoneGeneration();
    // The calendar clones the zone it is given, so the local `zone` may go out of scope
    // afterwards.
    calendar_ = std::make_unique<icu::GregorianCalendar>(zone.icuTimeZone(), icuLocale, status);
    if (U_FAILURE(status)) {
        // Only an unusable locale gets here; the root locale always works.
        status = U_ZERO_ERROR;
        calendar_ = std::make_unique<icu::GregorianCalendar>(zone.icuTimeZone(), icu::Locale::getRoot(), status);
    }
}

// Defined here because the header only forward-declares icu::Calendar, and unique_ptr needs the
// complete type to delete it.
NSCalendar::~NSCalendar() = default;

void NSCalendar::followDeviceZone() const {
    if (!followsDevice_)
        return;
    // The generation number is a cheap test that spares setting the zone again on every call; the
    // zone is fetched only when the number differs from the one last stored.
    const std::uint64_t generation = NSTimeZone::deviceZoneGeneration();
    if (generation == zoneGeneration_)
        return;
    zoneGeneration_ = generation;
    calendar_->setTimeZone(NSTimeZone::systemTimeZone().icuTimeZone());
}

void NSCalendar::setTime(NSDate date) const {
    double millis = date.timeIntervalSince1970 * 1000.0;
    // Must come before the clamp: comparisons with NaN are false, so std::clamp would hand NaN on
    // to ICU.
    if (std::isnan(millis))
        millis = 0;
    millis = std::clamp(millis, -kMaxMillis, kMaxMillis);
    UErrorCode status = U_ZERO_ERROR;
    calendar_->setTime(millis, status);
}

int NSCalendar::firstWeekday() const {
    std::lock_guard guard(lock_);
    // ICU also counts Sunday as 1 to Saturday as 7, so the value needs no conversion in either
    // direction.
    return calendar_->getFirstDayOfWeek();
}

void NSCalendar::setFirstWeekday(int weekday) {
    if (weekday < 1 || weekday > 7)
        return;
    std::lock_guard guard(lock_);
    calendar_->setFirstDayOfWeek(static_cast<UCalendarDaysOfWeek>(weekday));
}

int NSCalendar::minimumDaysInFirstWeek() const {
    std::lock_guard guard(lock_);
    return calendar_->getMinimalDaysInFirstWeek();
}

// Decides which week is week 1. With Monday first and 4 days, 2023-01-01 (a Sunday) falls in week
// 52 of 2022; with Sunday first and 1 day it falls in week 1 of 2023.
void NSCalendar::setMinimumDaysInFirstWeek(int days) {
    if (days < 1 || days > 7)
        return;
    std::lock_guard guard(lock_);
    calendar_->setMinimalDaysInFirstWeek(static_cast<uint8_t>(days));
}

NSTimeZone NSCalendar::timeZone() const {
    std::lock_guard guard(lock_);
    followDeviceZone();
    icu::UnicodeString id;
    calendar_->getTimeZone().getID(id);
    std::string name;
    id.toUTF8String(name);
    // The zone is rebuilt from its ID; if that name is not recognised, the answer is the device
    // zone.
    return NSTimeZone::timeZoneWithName(name).value_or(NSTimeZone::systemTimeZone());
}

void NSCalendar::setTimeZone(const NSTimeZone& zone) {
    std::lock_guard guard(lock_);
    // Clearing the flag makes followDeviceZone() return at once, so a later device change cannot
    // overwrite this zone. No method here sets it again.
    followsDevice_ = false;
    calendar_->setTimeZone(zone.icuTimeZone());
}

NSDateComponents NSCalendar::components(NSDate date) const {
    std::lock_guard guard(lock_);
    followDeviceZone();
    // The zone must be current and the time set before any field is read, all under one lock,
    // since every call shares the same ICU calendar.
    setTime(date);
    NSDateComponents c;
    c.year = field(*calendar_, UCAL_YEAR);
    const int month = field(*calendar_, UCAL_MONTH);
    // ICU months start at 0. For 1700000000 s in UTC, ICU gives month 10, stored as 11, with day
    // 14 and weekday 3 (Tuesday). The undefined marker is the largest int, so adding 1 to it would
    // overflow.
    c.month = month == NSDateComponentUndefined ? month : month + 1;
    c.day = field(*calendar_, UCAL_DATE);
    c.hour = field(*calendar_, UCAL_HOUR_OF_DAY);
    c.minute = field(*calendar_, UCAL_MINUTE);
    c.second = field(*calendar_, UCAL_SECOND);
    c.weekday = field(*calendar_, UCAL_DAY_OF_WEEK);
    c.weekOfYear = field(*calendar_, UCAL_WEEK_OF_YEAR);
    c.yearForWeekOfYear = field(*calendar_, UCAL_YEAR_WOY);
    return c;
}

// Only year to second are used; weekday and the week fields of `c` have no effect on the result.
std::optional<NSDate> NSCalendar::dateFromComponents(const NSDateComponents& c) const {
    auto orDefault = [](int value, int fallback) { return value == NSDateComponentUndefined ? fallback : value; };
    std::lock_guard guard(lock_);
    followDeviceZone();
    // Without this, fields from an earlier call, milliseconds among them, would leak into the
    // result.
    calendar_->clear();
    // Year 2023, month 13 and no day become ICU month 12, day 1, which the lenient calendar rolls
    // over to 2024-01-01 00:00:00.
    calendar_->set(orDefault(c.year, 1), orDefault(c.month, 1) - 1, orDefault(c.day, 1), orDefault(c.hour, 0),
                   orDefault(c.minute, 0), orDefault(c.second, 0));
    UErrorCode status = U_ZERO_ERROR;
    const UDate millis = calendar_->getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return NSDate{millis / 1000.0};
}

// A negative value moves back. Adding months or years pins the day to the length of the target
// month: 31 January 2023 plus one month is 28 February.
std::optional<NSDate> NSCalendar::dateByAddingUnit(NSCalendarUnit unit, int value, NSDate date) const {
    UCalendarDateFields which = UCAL_DATE;
    switch (unit) {
        case NSCalendarUnit::Year:
            which = UCAL_YEAR;
            break;
        case NSCalendarUnit::Month:
            which = UCAL_MONTH;
            break;
        case NSCalendarUnit::Day:
            which = UCAL_DATE;
            break;
        case NSCalendarUnit::Hour:
            which = UCAL_HOUR_OF_DAY;
            break;
        case NSCalendarUnit::Minute:
            which = UCAL_MINUTE;
            break;
        case NSCalendarUnit::Second:
            which = UCAL_SECOND;
            break;
        case NSCalendarUnit::WeekOfYear:
            which = UCAL_WEEK_OF_YEAR;
            break;
    }
    std::lock_guard guard(lock_);
    followDeviceZone();
    setTime(date);
    UErrorCode status = U_ZERO_ERROR;
    calendar_->add(which, value, status);
    // One check covers both calls, because getTime() leaves a failure reported by add() in place.
    const UDate millis = calendar_->getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return NSDate{millis / 1000.0};
}

NSDate NSCalendar::startOfDayForDate(NSDate date) const {
    std::lock_guard guard(lock_);
    followDeviceZone();
    setTime(date);
    calendar_->set(UCAL_HOUR_OF_DAY, 0);
    calendar_->set(UCAL_MINUTE, 0);
    calendar_->set(UCAL_SECOND, 0);
    // setTime() brought in the fraction of a second as well; left alone, two moments of one day
    // would give different starts.
    calendar_->set(UCAL_MILLISECOND, 0);
    UErrorCode status = U_ZERO_ERROR;
    const UDate millis = calendar_->getTime(status);
    // On failure the date comes back unchanged, so the caller cannot tell this from a date already
    // at midnight.
    return U_SUCCESS(status) ? NSDate{millis / 1000.0} : date;
}

bool NSCalendar::isDateInSameDayAsDate(NSDate a, NSDate b) const {
    // components() takes the lock on each call, so this method must not hold it. Both dates are
    // read in the calendar's own zone, so two moments may share a day in one zone and not in
    // another.
    const NSDateComponents ca = components(a);
    const NSDateComponents cb = components(b);
    return ca.year == cb.year && ca.month == cb.month && ca.day == cb.day;
}
