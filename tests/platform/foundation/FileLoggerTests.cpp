// The rolling file logger and its file manager: names, rolling on the clock, size limit, file count, reuse.
#include "foundation/FileLogger.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/TestClock.h"
#include "support/TestSandbox.h"

namespace fs = std::filesystem;

namespace {

// Checks the rolling file logger against a clock that the tests move by hand and a log folder
// inside a sandbox. A test writes an entry through the logger, which picks or creates a file in
// the folder its manager names, then looks at file names and contents on disk. New files are named
// by the clock's seconds, so this start time fixes the first name, 1709773502.log, and those that
// follow from it.
constexpr double kMarch7 = 1709773502; // 2024-03-07 01:05:02 UTC

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string nameOf(const std::string& path) {
    return fs::path(path).filename().string();
}

void touch(const std::string& path, double secondsSince1970) {
    // The temporary stream is closed at the end of this statement, so its write cannot disturb the
    // modification time set below.
    std::ofstream(path) << "x";
    const auto sys =
        std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double>(secondsSince1970)));
    fs::last_write_time(path, std::chrono::file_clock::from_sys(sys));
}

class FileLoggerTest : public ::testing::Test {
protected:
    // Members are built in this order: dir needs the sandbox, the manager needs dir, and the
    // logger needs the manager.
    TestSandbox sandbox;
    TestClock clock{kMarch7};
    std::string dir = sandbox.path("Library/Caches/Logs");
    std::shared_ptr<LogFileManager> manager = std::make_shared<LogFileManager>(dir);
    std::shared_ptr<FileLogger> logger = std::make_shared<FileLogger>(manager);

    void write(const std::string& entry) {
        logger->writeLines(entry + "\n");
        logger->flush();
    }
};

TEST_F(FileLoggerTest, FileIsNamedByTheWallSecondsAndRollsEveryFrequencyOnTheClock) {
    logger->setRollingFrequency(86400);
    write("one");
    const std::string first = logger->currentLogFilePath();
    EXPECT_EQ(nameOf(first), "1709773502.log");

    // One second short of 86400, so the second entry still belongs to the first file.
    clock.advance(86399);
    write("two");
    EXPECT_EQ(logger->currentLogFilePath(), first);

    // Now exactly 86400 seconds have passed: 1709773502 + 86400 = 1709859902, the new name.
    clock.advance(1);
    write("three");
    EXPECT_EQ(nameOf(logger->currentLogFilePath()), "1709859902.log");
    EXPECT_EQ(readFile(first), "one\ntwo\n");
    EXPECT_EQ(readFile(logger->currentLogFilePath()), "three\n");
    EXPECT_EQ(manager->sortedLogFileNames(), (std::vector<std::string>{"1709859902.log", "1709773502.log"}));
}

TEST_F(FileLoggerTest, RollingPastTheLimitDeletesTheOldestAndKeepsTheNewCurrentFile) {
    manager->setMaximumNumberOfLogFiles(7);
    // Seven files, from 1000.log as the oldest to 1006.log, fill the limit; the write adds an
    // eighth, so just 1000.log has to go.
    for (int i = 0; i < 7; ++i)
        touch(dir + "/" + std::to_string(1000 + i) + ".log", kMarch7 - 100000 + i);
    touch(dir + "/notes.txt", kMarch7 - 200000); // not a log file for this manager: neither counted nor deleted
    write("new");
    const auto names = manager->sortedLogFileNames();
    ASSERT_EQ(names.size(), 7u);
    EXPECT_EQ(names.front(), "1709773502.log");
    EXPECT_FALSE(fs::exists(dir + "/1000.log"));
    EXPECT_TRUE(fs::exists(dir + "/1001.log"));
    EXPECT_TRUE(fs::exists(dir + "/notes.txt"));
}

TEST_F(FileLoggerTest, SizeLimitRollsWithinOneSecondUnderAFreeName) {
    logger->setMaximumFileSize(10);
    write("0123456789"); // reaches the limit: the next entry goes to a new file
    // The clock has not moved, so the plain name is taken and the new file gets " 2" added.
    write("next");
    EXPECT_EQ(manager->sortedLogFileNames().size(), 2u);
    EXPECT_EQ(nameOf(logger->currentLogFilePath()), "1709773502 2.log");
    // Zero turns the limit off: 100 entries of 13 bytes each stay in the second file.
    logger->setMaximumFileSize(0);
    for (int i = 0; i < 100; ++i)
        write("no limit now");
    EXPECT_EQ(manager->sortedLogFileNames().size(), 2u);
}

TEST_F(FileLoggerTest, StartReusesOnlyAFreshNewestFile) {
    touch(dir + "/fresh.log", kMarch7 - 60);
    auto reusing = std::make_shared<FileLogger>(manager);
    EXPECT_EQ(nameOf(reusing->currentLogFilePath()), "fresh.log");

    fs::remove(dir + "/fresh.log");
    // 86401 seconds old, one past a day, whereas the 60-second-old file above was taken up again.
    touch(dir + "/stale.log", kMarch7 - 86400 - 1);
    auto starting = std::make_shared<FileLogger>(manager);
    EXPECT_EQ(nameOf(starting->currentLogFilePath()), "1709773502.log");
}

// A manager whose folder follows a setting, as the app's follows its sandbox.
class MovingManager : public LogFileManager {
public:
    using LogFileManager::LogFileManager;
    std::string logsDirectory() const override {
        std::lock_guard lock(mutex);
        return folder;
    }
    mutable std::mutex mutex;
    std::string folder;
};

TEST_F(FileLoggerTest, FolderThatMovesGetsANewFileAndAnUnusableFolderLosesOnlyEntries) {
    auto moving = std::make_shared<MovingManager>("");
    moving->folder = dir + "/a";
    auto movingLogger = std::make_shared<FileLogger>(moving);
    // Not flushed before the folder changes, so this entry must still reach the folder that was
    // set when it was written.
    movingLogger->writeLines("in a\n");
    {
        // The lock ends with this block; held during writeLines, it would block the logger when it
        // asks for the folder.
        std::lock_guard lock(moving->mutex);
        moving->folder = dir + "/b";
    }
    movingLogger->writeLines("in b\n");
    movingLogger->flush();
    EXPECT_EQ(readFile(dir + "/a/1709773502.log"), "in a\n");
    EXPECT_EQ(readFile(dir + "/b/1709773502.log"), "in b\n");

    // A plain file in the middle of the path makes it impossible to create the logs folder beneath
    // it.
    std::ofstream(dir + "/plain-file") << "x";
    {
        std::lock_guard lock(moving->mutex);
        moving->folder = dir + "/plain-file/logs";
    }
    movingLogger->writeLines("lost\n");
    EXPECT_EQ(movingLogger->currentLogFilePath(), "");
}

} // namespace
