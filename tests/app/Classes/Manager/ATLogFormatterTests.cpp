// The app's log line: marks per level and the time in the device time zone.
#include "Classes/Manager/ATLogFormatter.h"

#include <gtest/gtest.h>

#include "foundation/NSTimeZone.h"

namespace {

constexpr double kMarch7At0905Shanghai = 1709773502; // 2024-03-07 09:05:02 in Asia/Shanghai

TEST(ATLogFormatterTest, MarksForEachFlagWithAndWithoutIcons) {
    struct Case {
        LogFlag flag;
        const char* icon;
        const char* word;
    };
    const Case cases[] = {
        {LOG_FLAG_ERROR, "\xF0\x9F\x94\xA5", "Error"},
        {LOG_FLAG_WARNING, "\xE2\x9A\xA0\xEF\xB8\x8F", "Warning"}, // U+26A0 U+FE0F
        {LOG_FLAG_INFO, "\xE2\x84\xB9\xEF\xB8\x8F", "Info"},       // U+2139 U+FE0F
        {LOG_FLAG_DEBUG, "\xF0\x9F\x93\xA3", "Debug"},
        {LOG_FLAG_VERBOSE, "\xF0\x9F\x90\x9E", "Verbose"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ATLogFormatter::markForFlag(c.flag, true), c.icon) << c.word;
        EXPECT_EQ(ATLogFormatter::markForFlag(c.flag, false), c.word);
    }
}

TEST(ATLogFormatterTest, LineIsMarkTimeBarMessageAndOneTrailingSpace) {
    ScopedDefaultTimeZone zone("Asia/Shanghai");
    ASSERT_TRUE(zone.ok());
    LogMessage message;
    message.flag = LOG_FLAG_INFO;
    message.timestamp = kMarch7At0905Shanghai + 0.75; // fractions are not shown
    message.message = "日志__开始上传";
    EXPECT_EQ(ATLogFormatter(true).formatLogMessage(message),
              "\xE2\x84\xB9\xEF\xB8\x8F 2024/03/07 09:05:02 | 日志__开始上传 ");
    message.flag = LOG_FLAG_ERROR;
    EXPECT_EQ(ATLogFormatter(false).formatLogMessage(message), "Error 2024/03/07 09:05:02 | 日志__开始上传 ");

    ScopedDefaultTimeZone utc("UTC");
    EXPECT_EQ(ATLogFormatter(false).formatLogMessage(message), "Error 2024/03/07 01:05:02 | 日志__开始上传 ");
}

} // namespace
