// Dates to text and back with Unicode patterns, locales and time zones, from one or many threads.
#include "foundation/NSDateFormatter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

constexpr double k20240307_0905 = 1709773500; // Thursday, Asia/Shanghai

class DateFormatterTest : public ::testing::Test {
protected:
    // The expected 09:05 comes from this zone and the Chinese names from the locale below; a
    // formatter that is given neither takes both from the device.
    ScopedDefaultTimeZone zone_{"Asia/Shanghai"};
    ScopedCurrentLocale locale_{"zh_CN"};
};

TEST_F(DateFormatterTest, WritesPatternsWithChineseNames) {
    // EEEE gives the full weekday and EEE the short one. Quoted text is copied as it stands, so
    // 'T' is a letter and not a pattern field.
    const struct {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"yyyy-MM-dd HH:mm:ss", "2024-03-07 09:05:00"},
        {"yyyy年M月d日 EEEE", "2024年3月7日 星期四"},
        {"EEE", "周四"},
        {"MMMM", "三月"},
        {"yyyy/MM/dd HH:mm:ss", "2024/03/07 09:05:00"},
        {"'T'HH", "T09"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NSDateFormatter(c.pattern).stringFromDate(NSDate{k20240307_0905}), c.expected);
}

TEST_F(DateFormatterTest, LocaleAndTimeZoneCanBeSet) {
    NSDateFormatter formatter("EEEE MMMM HH:mm");
    // Only the names change with the locale; the order of the fields stays that of the pattern.
    formatter.setLocale(NSLocale::localeWithLocaleIdentifier("en_US"));
    EXPECT_EQ(formatter.stringFromDate(NSDate{k20240307_0905}), "Thursday March 09:05");
    formatter.setTimeZone(*NSTimeZone::timeZoneWithName("UTC"));
    EXPECT_EQ(formatter.stringFromDate(NSDate{k20240307_0905}), "Thursday March 01:05");
    formatter.setDateFormat("HH");
    EXPECT_EQ(formatter.stringFromDate(NSDate{k20240307_0905}), "01"); // the pinned zone survives a new pattern
}

TEST_F(DateFormatterTest, FollowsTheDeviceTimeZoneUnlessPinned) {
    NSDateFormatter formatter("HH:mm");
    // Set after the formatter was made, so 01:05 shows that the zone is read when formatting and
    // not kept from construction.
    ScopedDefaultTimeZone utc("UTC");
    EXPECT_EQ(formatter.stringFromDate(NSDate{k20240307_0905}), "01:05");
}

TEST_F(DateFormatterTest, ParsesOnlyWholeRealDates) {
    const NSDateFormatter formatter("yyyy-MM-dd HH:mm");
    EXPECT_EQ(formatter.dateFromString("2024-03-07 09:05"), NSDate{k20240307_0905});
    // Parsing is strict: 30 February does not roll over into March, a trailing "x" or a missing
    // time is refused, and so are plain words and invalid UTF-8.
    for (const char* text : {"", "2024-02-30 10:00", "2024-03-07 09:05x", "2024-03-07", "昨天", "\xFF"}) {
        EXPECT_FALSE(formatter.dateFromString(text)) << text;
    }
}

TEST_F(DateFormatterTest, OutOfRangeDatesStillFormat) {
    const NSDateFormatter formatter("yyyy-MM-dd");
    // NaN is read as time zero, which is 08:00 on the same day in Shanghai.
    EXPECT_EQ(formatter.stringFromDate(NSDate{std::nan("")}), "1970-01-01");
    EXPECT_FALSE(formatter.stringFromDate(NSDate{1e300}).empty());
}

TEST_F(DateFormatterTest, OneFormatterServesManyThreads) {
    // One const formatter is shared by all threads without a lock.
    const NSDateFormatter formatter("yyyy-MM-dd HH:mm:ss");
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The number t is captured by value because the loop changes it; the rest may be
        // references since the threads are joined before those locals end.
        threads.emplace_back([&, t] {
            // With t from 0 to 3 the texts end in 00 to 03, so a result mixed up between threads
            // differs from the expected one.
            const double date = k20240307_0905 + t; // each thread formats its own second
            const std::string expected = "2024-03-07 09:05:0" + std::to_string(t);
            for (int i = 0; i < 200; ++i) {
                if (formatter.stringFromDate(NSDate{date}) != expected)
                    ++wrong;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
