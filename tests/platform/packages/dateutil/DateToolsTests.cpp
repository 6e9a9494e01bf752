// Today and yesterday at the edges of the day, whole days across midnights and a daylight-saving change, and
// pattern formatting with a zone and a locale (unknown zones give nothing).
#include "packages/dateutil/DateTools.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

namespace {
// 2023-11-15 12:00:00 in Shanghai (UTC+8).
constexpr double kNoon = 1700020800;
const NSTimeZone kShanghai = *NSTimeZone::timeZoneWithName("Asia/Shanghai");
} // namespace

TEST(DateTools, TodayAndYesterdayAtTheEdgesOfTheDay) {
    TestClock clock(kNoon);
    struct Case {
        double offset;
        bool today, yesterday;
    };
    for (auto c : {Case{0, true, false}, Case{-12 * 3600, true, false}, Case{-12 * 3600 - 1, false, true},
                   Case{-36 * 3600, false, true}, Case{-36 * 3600 - 1, false, false},
                   Case{11 * 3600 + 3599, true, false}, Case{12 * 3600, false, false}})
        EXPECT_EQ(std::make_pair(DateTools::isToday(NSDate(kNoon + c.offset), kShanghai),
                                 DateTools::isYesterday(NSDate(kNoon + c.offset), kShanghai)),
                  std::make_pair(c.today, c.yesterday))
            << c.offset;
}

TEST(DateTools, WholeDaysBetweenMoments) {
    EXPECT_EQ(DateTools::daysBetween(NSDate(kNoon), NSDate(kNoon + 11 * 3600 + 59 * 60), kShanghai), 0);
    EXPECT_EQ(DateTools::daysBetween(NSDate(kNoon + 11 * 3600 + 59 * 60), NSDate(kNoon + 12 * 3600 + 60), kShanghai),
              1);
    EXPECT_EQ(DateTools::daysBetween(NSDate(kNoon), NSDate(kNoon - 3 * 86400), kShanghai), -3);
    // Across the 2023 end of summer time in Berlin (29 October): still whole days.
    auto berlin = NSTimeZone::timeZoneWithName("Europe/Berlin");
    ASSERT_TRUE(berlin);
    EXPECT_EQ(DateTools::daysBetween(NSDate(1698400000), NSDate(1698400000 + 2 * 86400), berlin), 2);
}

TEST(DateTools, PatternZoneAndLocale) {
    EXPECT_EQ(DateTools::formattedDate(NSDate(kNoon), "yyyy-MM-dd HH:mm", "Asia/Shanghai"), "2023-11-15 12:00");
    EXPECT_EQ(DateTools::formattedDate(NSDate(kNoon), "HH:mm", "UTC"), "04:00");
    EXPECT_EQ(DateTools::formattedDate(NSDate(kNoon), "EEEE", "Asia/Shanghai", "zh_CN"), "星期三");
    EXPECT_EQ(DateTools::formattedDate(NSDate(kNoon), "EEEE", "Asia/Shanghai", "en_US"), "Wednesday");
    EXPECT_FALSE(DateTools::formattedDate(NSDate(kNoon), "HH:mm", "Mars/Olympus"));
}
