// Gregorian calendar fields, weeks, arithmetic, and the device time zone it follows.
#include "foundation/NSCalendar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Noon (or the given time) in Asia/Shanghai, seconds since 1970.
constexpr double k20240307_0905 = 1709773500; // Thursday
constexpr double k20251228 = 1766894400;      // Sunday
constexpr double k20251231 = 1767153600;      // Wednesday
constexpr double k20260102_1000 = 1767319200; // Friday
constexpr double k20270101 = 1798776000;      // Friday

// Each test gets a fresh fixture, so zone and locale are set before its body and put back after
// it. The expected hours and week rules below depend on both.
class CalendarTest : public ::testing::Test {
protected:
    ScopedDefaultTimeZone zone_{"Asia/Shanghai"};
    ScopedCurrentLocale locale_{"zh_CN"};
};

TEST_F(CalendarTest, GivesEveryFieldInOneReading) {
    // Without the zone the constants would fall on other clock times, and every field check after
    // this would mislead.
    ASSERT_TRUE(zone_.ok());
    NSCalendar calendar;
    // Weekdays are numbered from Sunday as 1, so 2 makes weeks start on Monday.
    calendar.setFirstWeekday(2);
    const NSDateComponents c = calendar.components(NSDate{k20240307_0905 + 7});
    EXPECT_EQ(c.year, 2024);
    EXPECT_EQ(c.month, 3);
    EXPECT_EQ(c.day, 7);
    EXPECT_EQ(c.hour, 9);
    EXPECT_EQ(c.minute, 5);
    EXPECT_EQ(c.second, 7);
    EXPECT_EQ(c.weekday, 5); // Thursday, whatever the first weekday
    // 1 January 2024 was a Monday and 7 March is day 67 of the year, so nine full weeks lie before
    // this one.
    EXPECT_EQ(c.weekOfYear, 10);
    EXPECT_EQ(c.yearForWeekOfYear, 2024);
}

TEST_F(CalendarTest, WeeksAroundTheNewYearBelongToTheirWeekYear) {
    NSCalendar calendar;
    calendar.setFirstWeekday(2);
    EXPECT_EQ(calendar.minimumDaysInFirstWeek(), 1); // the zh_CN default
    // The minimum decides who owns a split week. Friday 1 January 2027 has only three days in its
    // Monday-based week: enough for a minimum of 1, giving week 1 of 2027, but too few for 4,
    // giving week 53 of 2026. The plain year stays 2027 in both rows.
    const struct {
        double date;
        int minimumDays;
        int year, weekOfYear, yearForWeekOfYear;
    } cases[] = {
        {k20251228, 1, 2025, 52, 2025},
        {k20251231, 1, 2025, 1, 2026}, // Monday 29 December starts the week that holds 1 January
        {k20260102_1000, 1, 2026, 1, 2026},
        {k20270101, 1, 2027, 1, 2027},
        {k20270101, 4, 2027, 53, 2026}, // ISO weeks: a Friday 1 January belongs to the last week of the old year
    };
    for (const auto& c : cases) {
        // One calendar serves all rows, so the minimum is set again for each.
        calendar.setMinimumDaysInFirstWeek(c.minimumDays);
        const NSDateComponents got = calendar.components(NSDate{c.date});
        EXPECT_EQ(got.year, c.year) << c.date;
        EXPECT_EQ(got.weekOfYear, c.weekOfYear) << c.date << " min " << c.minimumDays;
        EXPECT_EQ(got.yearForWeekOfYear, c.yearForWeekOfYear) << c.date << " min " << c.minimumDays;
    }
}

TEST_F(CalendarTest, BuildsDatesFromComponentsWithDefaultsAndRollover) {
    NSCalendar calendar;
    // The seconds are left unset and must count as zero for the result to equal 09:05:00.
    NSDateComponents c;
    c.year = 2024;
    c.month = 3;
    c.day = 7;
    c.hour = 9;
    c.minute = 5;
    EXPECT_EQ(calendar.dateFromComponents(c), NSDate{k20240307_0905});

    c.month = 13; // January of the next year
    const auto rolled = calendar.dateFromComponents(c);
    ASSERT_TRUE(rolled);
    EXPECT_EQ(calendar.components(*rolled).year, 2025);
    EXPECT_EQ(calendar.components(*rolled).month, 1);

    // Missing fields take their lowest value, so a lone year means 1 January at 00:00.
    NSDateComponents onlyYear;
    onlyYear.year = 2024;
    const auto start = calendar.dateFromComponents(onlyYear);
    ASSERT_TRUE(start);
    const NSDateComponents got = calendar.components(*start);
    EXPECT_EQ(got.month, 1);
    EXPECT_EQ(got.day, 1);
    EXPECT_EQ(got.hour, 0);
}

TEST_F(CalendarTest, AddsCalendarDaysAndFindsTheStartOfDay) {
    NSCalendar calendar;
    const auto yesterday = calendar.dateByAddingUnit(NSCalendarUnit::Day, -1, NSDate{k20260102_1000});
    ASSERT_TRUE(yesterday);
    EXPECT_EQ(yesterday->timeIntervalSince1970, k20260102_1000 - 86400);
    // Taking nine hours and 300 seconds from 09:05 leaves midnight in Shanghai, not midnight UTC.
    EXPECT_EQ(calendar.startOfDayForDate(NSDate{k20240307_0905}).timeIntervalSince1970,
              k20240307_0905 - 9 * 3600 - 300);

    // Across a daylight-saving change a day keeps the clock time, so it lasts 23 hours.
    NSCalendar newYork;
    newYork.setTimeZone(*NSTimeZone::timeZoneWithName("America/New_York"));
    const double sunday = 1710086400; // 2024-03-10 12:00 EDT, the first day of summer time
    const auto saturday = newYork.dateByAddingUnit(NSCalendarUnit::Day, -1, NSDate{sunday});
    ASSERT_TRUE(saturday);
    // Noon on Saturday is 17:00 UTC and noon on Sunday is 16:00 UTC, because the clock skips an
    // hour in between.
    EXPECT_EQ(sunday - saturday->timeIntervalSince1970, 23 * 3600);
    EXPECT_EQ(newYork.components(*saturday).hour, 12);
}

TEST_F(CalendarTest, FollowsTheDeviceTimeZoneUnlessPinned) {
    NSCalendar following;
    NSCalendar pinned;
    // Pinned to the zone the fixture already uses, so the two calendars differ only while the UTC
    // guard below is alive.
    pinned.setTimeZone(*NSTimeZone::timeZoneWithName("Asia/Shanghai"));
    {
        ScopedDefaultTimeZone utc("UTC");
        ASSERT_TRUE(utc.ok());
        EXPECT_EQ(following.components(NSDate{k20240307_0905}).hour, 1);
        EXPECT_EQ(following.timeZone().name(), "UTC");
        EXPECT_EQ(pinned.components(NSDate{k20240307_0905}).hour, 9);
    }
    // The calendar looks the zone up at each reading: once the guard is gone it gives 9 again
    // without being touched.
    EXPECT_EQ(following.components(NSDate{k20240307_0905}).hour, 9);
}

TEST_F(CalendarTest, DatesOutsideTheCalendarAreReadWithoutFailing) {
    NSCalendar calendar;
    // In UTC time zero is 1 January 1970; a zone west of it would show 31 December 1969 and fail
    // the NaN checks.
    calendar.setTimeZone(*NSTimeZone::timeZoneWithName("UTC"));
    const NSDateComponents nan = calendar.components(NSDate{std::nan("")});
    EXPECT_EQ(nan.year, 1970);
    EXPECT_EQ(nan.day, 1);
    // Only a defined year is required here, not a particular one.
    for (const double huge : {1e300, -1e300, std::numeric_limits<double>::infinity()}) {
        EXPECT_NE(calendar.components(NSDate{huge}).year, NSDateComponentUndefined);
    }
    calendar.setFirstWeekday(9); // ignored
    EXPECT_NE(calendar.firstWeekday(), 9);
}

TEST(NSTimeZone, NamesOffsetsAndTheDeviceZone) {
    EXPECT_FALSE(NSTimeZone::timeZoneWithName("Nowhere/Town"));
    const NSTimeZone before = NSTimeZone::systemTimeZone();
    // A refused name must leave the device zone as it was, both for the direct call and for the
    // guard, whose end must not change it either.
    EXPECT_FALSE(NSTimeZone::setDefaultTimeZone("Nowhere/Town"));
    EXPECT_EQ(NSTimeZone::systemTimeZone(), before);
    {
        ScopedDefaultTimeZone bad("Nowhere/Town");
        EXPECT_FALSE(bad.ok());
    }
    EXPECT_EQ(NSTimeZone::systemTimeZone(), before);

    EXPECT_EQ(NSTimeZone::timeZoneForSecondsFromGMT(8 * 3600).secondsFromGMTForDate(NSDate{0}), 28800);
    // An offset beyond the limit is cut to 18 hours and keeps its sign.
    EXPECT_EQ(NSTimeZone::timeZoneForSecondsFromGMT(-99 * 3600).secondsFromGMTForDate(NSDate{0}), -18 * 3600);
    const auto shanghai = NSTimeZone::timeZoneWithName("Asia/Shanghai");
    ASSERT_TRUE(shanghai);
    EXPECT_EQ(shanghai->secondsFromGMTForDate(NSDate{k20240307_0905}), 28800);
}

// Runs outside the fixture, so it sees the process default and relies on earlier guards having
// restored it.
TEST(NSLocale, TheDeviceLocaleIsChineseUnlessSet) {
    EXPECT_EQ(NSLocale::currentLocale().localeIdentifier(), "zh_CN");
    {
        ScopedCurrentLocale english("en_US");
        EXPECT_EQ(NSLocale::currentLocale().localeIdentifier(), "en_US");
    }
    EXPECT_EQ(NSLocale::currentLocale().localeIdentifier(), "zh_CN");
}

} // namespace
