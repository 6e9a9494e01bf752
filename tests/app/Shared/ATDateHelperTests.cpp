// The date display rules in Asia/Shanghai with a fixed "now".
#include "Shared/ATDateHelper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "support/TestClock.h"

namespace {

// The decimal text of a local Asia/Shanghai time, as callers hand times to the helper.
std::string at(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
    // Built once, on first use, with its own fixed time zone. Times written in the tests therefore
    // mean Shanghai time even where a test changes the default zone.
    static NSCalendar* calendar = [] {
        auto* made = new NSCalendar();
        made->setTimeZone(*NSTimeZone::timeZoneWithName("Asia/Shanghai"));
        return made;
    }();
    NSDateComponents c;
    c.year = year;
    c.month = month;
    c.day = day;
    c.hour = hour;
    c.minute = minute;
    c.second = second;
    // Converted to whole seconds first, because the text of a double would carry six decimals.
    return std::to_string(static_cast<long long>(calendar->dateFromComponents(c)->timeIntervalSince1970));
}

double seconds(const std::string& timestamp) {
    return std::stod(timestamp);
}

class ATDateHelperTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test body, so a missing time zone shows up as itself and not
    // as a row of wrong dates.
    void SetUp() override { ASSERT_TRUE(zone_.ok()); }

    // Takes the same text form as the helper, so "now" and the tested times are built alike with
    // at().
    void setNow(const std::string& timestamp) { clock_.setWall(seconds(timestamp)); }

    // Zone and locale are members, so they hold for the whole test; the expected texts depend on
    // both.
    ScopedDefaultTimeZone zone_{"Asia/Shanghai"};
    ScopedCurrentLocale locale_{"zh_CN"};
    TestClock clock_;
};

struct Case {
    std::string timestamp;
    std::string expected;
};

TEST_F(ATDateHelperTest, FixedFormatsByType) {
    const std::string t = at(2024, 3, 7, 9, 5);
    // Types 1 to 7 each have their own format. Values outside that range, below or above, fall
    // back to date with hours and minutes.
    const std::pair<long, const char*> cases[] = {
        {1, "2024-03-07"},
        {2, "09:05:00"},
        {3, "09:05"},
        {4, "2024-03"},
        {5, "03-07 09:05:00"},
        {6, "03-07 09:05"},
        {7, "2024-03-07 09:05:00"},
        {0, "2024-03-07 09:05"},
        {-1, "2024-03-07 09:05"},
        {8, "2024-03-07 09:05"},
    };
    for (const auto& [type, expected] : cases)
        EXPECT_EQ(ATDateHelper::dateWithTimestamp(t, type), expected) << type;
}

TEST_F(ATDateHelperTest, DottedChineseAndOrderDates) {
    const std::string t = at(2024, 3, 7, 9, 5);
    // Month and day have no leading zeros in the dotted form, while the hour keeps its own.
    EXPECT_EQ(ATDateHelper::commonDisplayTime(t, false), "2024.3.7");
    EXPECT_EQ(ATDateHelper::commonDisplayTime(t, true), "2024.3.7 09:05");
    EXPECT_EQ(ATDateHelper::dateForChineseWithTimestamp(t), "2024年3月7日 09:05");
    EXPECT_EQ(ATDateHelper::orderDisplayTime(t), "3月7日 周四");
    // A fraction after the seconds is accepted, and the last minute of the year still belongs to
    // 2023.
    EXPECT_EQ(ATDateHelper::commonDisplayTime(at(2023, 12, 31, 23, 59) + ".75", false), "2023.12.31");
}

TEST_F(ATDateHelperTest, BadTimeInputReadsAsTheEpoch) {
    // 1970-01-01 00:00 UTC is 08:00 in Shanghai.
    for (const char* bad : {"", "abc", "1e400", "-1e400", "1e20", "nan", "inf", "\xFF\xFE"}) {
        // The inputs cover empty and non-numeric text, values beyond the range of a double
        // (1e400), a finite number far too large for a date (1e20), and bytes that are not valid
        // UTF-8.
        EXPECT_EQ(ATDateHelper::commonDisplayTime(bad, false), "1970.1.1") << bad;
        EXPECT_EQ(ATDateHelper::commonDisplayTime(bad, true), "1970.1.1 08:00") << bad;
        EXPECT_EQ(ATDateHelper::cellDisplayTime(bad), "1970-01-01") << bad;
    }
    // A number followed by other text reads as the number, as the platform reads it.
    EXPECT_EQ(ATDateHelper::dateWithTimestamp(" " + at(2024, 3, 7, 9, 5) + "abc", 3), "09:05");
}

TEST_F(ATDateHelperTest, ChatListTimeAroundTheNewYear) {
    setNow(at(2026, 1, 2, 10, 0)); // a Friday
    // The rules apply in order: today gives the time, yesterday the word and the time, another day
    // of the same week its name, and the rest the full date. Thursday is in the same week as this
    // Friday, yet reads as yesterday.
    const Case cases[] = {
        {at(2026, 1, 2, 0, 0), "00:00"},
        {at(2026, 1, 1, 23, 59), "昨天 23:59"},
        {at(2025, 12, 31), "星期三"}, // the same week across the change of year
        {at(2025, 12, 29, 0, 0), "星期一"},
        {at(2025, 12, 28, 23, 59), "2025-12-28"}, // Sunday: the week before, weeks start on Monday
        {at(2026, 1, 2, 18, 30), "18:30"},        // later today
        {at(2026, 1, 3), "星期六"},               // later this week
        {at(2026, 1, 5), "2026-01-05"},           // next week
        {at(2025, 1, 2), "2025-01-02"},           // week 1 of a year ago is not this week
    };
    for (const auto& c : cases)
        EXPECT_EQ(ATDateHelper::cellDisplayTime(c.timestamp), c.expected) << c.timestamp;
}

TEST_F(ATDateHelperTest, ChatListTimeComparesTheYearTheWeekBelongsTo) {
    setNow(at(2025, 12, 30, 10, 0));                                        // Tuesday of week 1 of 2026
    EXPECT_EQ(ATDateHelper::cellDisplayTime(at(2025, 1, 1)), "2025-01-01"); // week 1 of 2025, same calendar year
    // The calendar year differs from that of "now", but both days lie in the week that starts on
    // Monday 29 December.
    EXPECT_EQ(ATDateHelper::cellDisplayTime(at(2026, 1, 2)), "星期五");
    setNow(at(2026, 1, 5, 10, 0)); // a Monday
    // Sunday already belongs to the previous week, yet still reads as yesterday, because that rule
    // comes before the week rule. Saturday, one day further back, gets the full date.
    EXPECT_EQ(ATDateHelper::cellDisplayTime(at(2026, 1, 4, 20, 0)), "昨天 20:00");
    EXPECT_EQ(ATDateHelper::cellDisplayTime(at(2026, 1, 3, 20, 0)), "2026-01-03");
}

TEST_F(ATDateHelperTest, RelativeTimeSteps) {
    setNow(at(2026, 1, 2, 10, 0));
    const double now = seconds(at(2026, 1, 2, 10, 0));
    // Each step divides and drops the rest: 3599 / 60 gives 59 minutes. A month counts as 30 days
    // and a year as 360, so 359 days are 11 months and 360 days are one year. A time in the future
    // reads as just now.
    const std::pair<double, const char*> cases[] = {
        {59, "刚刚"},           {60, "1分钟前"},        {3599, "59分钟前"},    {3600, "1小时前"},
        {86399, "23小时前"},    {86400, "1天前"},       {30 * 86400, "1月前"}, {359 * 86400, "11月前"},
        {360 * 86400, "1年前"}, {720 * 86400, "2年前"}, {-3600, "刚刚"},
    };
    for (const auto& [ago, expected] : cases) {
        EXPECT_EQ(ATDateHelper::timeForActivityLuckyDisplay(std::to_string(now - ago)), expected) << ago;
    }
}

TEST_F(ATDateHelperTest, CommentTime) {
    setNow(at(2026, 1, 2, 10, 0));
    // Within today the text counts minutes, then hours: midnight is 10 hours before 10:00.
    // Yesterday and the day before have their own words with the time, and older days show only
    // the date.
    const Case cases[] = {
        {at(2026, 1, 2, 9, 59, 30), "刚刚"},     {at(2026, 1, 2, 9, 30), "30分钟前"},
        {at(2026, 1, 2, 0, 0), "10小时前"},      {at(2026, 1, 2, 18, 30), "刚刚"}, // later today
        {at(2026, 1, 1, 21, 7), "昨天 21:07"},   {at(2025, 12, 31, 8, 0), "一天前 08:00"},
        {at(2025, 12, 30, 23, 0), "2025-12-30"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ATDateHelper::timeForVideoCommentsListDisplay(c.timestamp), c.expected) << c.timestamp;
    }
}

TEST_F(ATDateHelperTest, WeekdayNamesAndSameDayOrMonth) {
    // Days are numbered from 1 for Sunday to 7 for Saturday; numbers outside that range give an
    // empty text.
    const std::pair<long, const char*> names[] = {{0, ""}, {1, "周日"}, {4, "周三"}, {7, "周六"}, {8, ""}, {-1, ""}};
    for (const auto& [weekday, expected] : names)
        EXPECT_EQ(ATDateHelper::weekTranslateWithWeekday(weekday), expected);

    // Only one second apart, but on two calendar days; the next line has almost 24 hours between
    // two times of one day. The date counts, not the distance.
    EXPECT_FALSE(ATDateHelper::isSameDay(at(2024, 3, 7, 23, 59, 59), at(2024, 3, 8, 0, 0, 0)));
    EXPECT_TRUE(ATDateHelper::isSameDay(at(2024, 3, 7, 0, 0, 0), at(2024, 3, 7, 23, 59, 59)));
    // The same month number in another year does not count as the same month.
    EXPECT_FALSE(ATDateHelper::isSameMonth(at(2024, 3, 7), at(2025, 3, 7)));
    EXPECT_TRUE(ATDateHelper::isSameMonth(at(2024, 3, 1, 0, 0), at(2024, 3, 31, 23, 59)));
}

TEST_F(ATDateHelperTest, SharedCalendarFollowsTheDeviceTimeZone) {
    setNow(at(2024, 3, 7, 12, 0));
    EXPECT_EQ(ATDateHelper::cellDisplayTime(at(2024, 3, 7, 9, 5)), "09:05");
    // Takes effect from here to the end of the test, after the shared calendar has already been
    // used once with Shanghai time. That calendar must follow the change and not keep its first
    // zone.
    ScopedDefaultTimeZone utc("UTC");
    // 09:05 in Shanghai is 01:05 in UTC. "Now" becomes 04:00 on the same day, so the time still
    // counts as today.
    EXPECT_EQ(ATDateHelper::cellDisplayTime(at(2024, 3, 7, 9, 5)), "01:05");
    EXPECT_EQ(ATDateHelper::cellDisplayTime(at(2024, 3, 6, 12, 0)), "昨天 04:00");
    // Days count from Sunday as 1, so 2 is Monday, on which the week rules depend.
    EXPECT_EQ(ATDateHelper::mCalendar().firstWeekday(), 2);
}

TEST_F(ATDateHelperTest, ListTimesAreSafeFromManyThreads) {
    // Set before the threads start, so the clock does not change while they read it.
    setNow(at(2026, 1, 2, 10, 0));
    const Case cases[] = {{at(2026, 1, 2, 9, 5), "09:05"},
                          {at(2026, 1, 1, 21, 7), "昨天 21:07"},
                          {at(2025, 12, 31), "星期三"},
                          {at(2024, 3, 7), "2024-03-07"}};
    // Counts the wrong answers of all the threads; the single check comes after they have ended.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (const auto& c : cases) {
        // The case is copied into each thread, while the counter is shared by reference and must
        // outlive them; the joins below see to that.
        threads.emplace_back([&wrong, c] {
            for (int i = 0; i < 100; ++i) {
                if (ATDateHelper::cellDisplayTime(c.timestamp) != c.expected)
                    ++wrong;
            }
        });
    }
    // Joined before the count is read and before the locals that the threads use go away.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
