// The app's logging end to end: both loggers write the same line, errors are on disk at return, files roll daily,
// seven files are kept and every file in the log folder counts.
#include "Classes/Manager/ATLoggerManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Classes/Manager/ATLogFileManager.h"
#include "foundation/ConsoleLogger.h"
#include "foundation/FileLogger.h"
#include "foundation/Log.h"
#include "foundation/NSTimeZone.h"
#include "foundation/Sandbox.h"
#include "support/TestClock.h"
#include "support/TestSandbox.h"

namespace fs = std::filesystem;

namespace {

constexpr double kMarch7At0905Shanghai = 1709773502;
const std::string kInfoLine = "\xE2\x84\xB9\xEF\xB8\x8F 2024/03/07 09:05:02 | 日志__开始上传 ";

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ATLoggerManagerTest : public ::testing::Test {
protected:
    TestSandbox sandbox;
    TestClock clock{kMarch7At0905Shanghai};
    ScopedDefaultTimeZone zone{"Asia/Shanghai"};
    std::shared_ptr<ConsoleLogger> console = ConsoleLogger::sharedInstance();

    void SetUp() override {
        ATLoggerManager::startServer();
        console->setKeepsLinesForTesting(true);
    }
    void TearDown() override {
        Log::flush();
        console->setKeepsLinesForTesting(false);
    }
    std::string logsFolder() const { return Sandbox::caches() + "/Logs"; }
};

TEST_F(ATLoggerManagerTest, ConsoleAndFileGetTheSameLineInTheSandboxLogFolder) {
    LOG_INFO("日志__开始上传");
    Log::flush();
    const std::string path = ATLoggerManager::getCurrentLogFilePath();
    EXPECT_EQ(path, logsFolder() + "/1709773502.log");
    EXPECT_EQ(readFile(path), kInfoLine + "\n");
    EXPECT_EQ(console->linesForTesting(), std::vector<std::string>{kInfoLine});
}

TEST_F(ATLoggerManagerTest, ErrorIsInTheFileWhenTheCallReturnsAndVerboseOnlyOnTheConsole) {
    Log::log(true, LOG_LEVEL_VERBOSE, LOG_FLAG_VERBOSE, 0, __FILE__, __func__, __LINE__, "verbose");
    LOG_ERROR("登录成功解析用户信息错误！={}", "bad json");
    const std::string content = readFile(ATLoggerManager::getCurrentLogFilePath());
    EXPECT_EQ(content, "\xF0\x9F\x94\xA5 2024/03/07 09:05:02 | 登录成功解析用户信息错误！=bad json \n");
    ASSERT_EQ(console->linesForTesting().size(), 2u);
    EXPECT_EQ(console->linesForTesting()[0].rfind("\xF0\x9F\x90\x9E ", 0), 0u);
}

TEST_F(ATLoggerManagerTest, DailyRollKeepsSevenFilesCountingEveryFileInTheFolder) {
    fs::create_directories(logsFolder());
    const std::string notes = logsFolder() + "/upload-notes.txt";
    std::ofstream(notes) << "not a log, still counts";
    fs::last_write_time(notes, fs::last_write_time(notes) - std::chrono::hours(1)); // the oldest file
    for (int day = 0; day <= 5; ++day) {
        if (day > 0)
            clock.advance(86400);
        LOG_WARN("day {}", day);
        Log::flush();
    }
    auto manager = ATLoggerManager::getCurrentFileLogger()->logFileManager();
    auto names = manager->sortedLogFileNames();
    ASSERT_EQ(names.size(), 7u);
    EXPECT_EQ(names.front(), std::to_string(1709773502 + 5 * 86400) + ".log");
    EXPECT_EQ(names.back(), "upload-notes.txt");
    EXPECT_EQ(names[5], "1709773502.log"); // ten digits and ".log", no padding, sign or fraction

    clock.advance(86400); // seven present: the roll deletes the oldest, which is the other file
    LOG_WARN("day 6");
    Log::flush();
    names = manager->sortedLogFileNames();
    EXPECT_EQ(names.size(), 7u);
    EXPECT_FALSE(fs::exists(logsFolder() + "/upload-notes.txt"));
    EXPECT_EQ(names.back(), "1709773502.log");

    clock.advance(86400);
    LOG_WARN("day 7");
    Log::flush();
    EXPECT_EQ(manager->sortedLogFileNames().size(), 7u);
    EXPECT_FALSE(fs::exists(logsFolder() + "/1709773502.log"));
    EXPECT_EQ(manager->logsDirectory(), logsFolder());
}

} // namespace
