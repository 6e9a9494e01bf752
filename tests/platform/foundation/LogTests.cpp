// The log switchboard: masks, what a message carries, errors written before the call returns, order kept.
#include "foundation/Log.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "foundation/Logger.h"
#include "support/TestClock.h"

namespace {

// Records entries; can hold the writer thread at its first entry until opened.
class RecordingLogger : public Logger {
public:
    void write(const std::string& entry, const LogMessage& message) override {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [&] { return open_; });
        entries_.push_back(entry);
        messages_.push_back(message);
    }
    void flush() override {
        std::lock_guard lock(mutex_);
        flushedAt_ = entries_.size();
    }
    void setOpen(bool open) {
        std::lock_guard lock(mutex_);
        open_ = open;
        cv_.notify_all();
    }
    std::vector<std::string> entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    std::vector<LogMessage> messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }
    std::size_t flushedAt() const {
        std::lock_guard lock(mutex_);
        return flushedAt_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool open_ = true;
    std::vector<std::string> entries_;
    std::vector<LogMessage> messages_;
    std::size_t flushedAt_ = 0;
};

class LogTest : public ::testing::Test {
protected:
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    void SetUp() override { Log::addLogger(logger, LOG_LEVEL_DEBUG); }
    void TearDown() override {
        logger->setOpen(true);
        Log::flush();
        Log::removeLogger(logger);
    }
};

TEST_F(LogTest, OthersReturnAtOnceAndAnErrorWaitsForItselfAndEverythingBefore) {
    logger->setOpen(false); // the writer thread blocks at the first entry
    LOG_INFO("first {}", 1);
    LOG_DEBUG("second");
    EXPECT_TRUE(logger->entries().empty()) << "asynchronous calls must not wait for the writer";
    logger->setOpen(true);
    LOG_ERROR("failed: {}", "disk");
    EXPECT_EQ(logger->entries(), (std::vector<std::string>{"first 1", "second", "failed: disk"}));
    EXPECT_EQ(logger->flushedAt(), 3u) << "an error is flushed before the call returns";
}

TEST_F(LogTest, MessageCarriesFlagCallSiteAndTheClocksWallTime) {
    TestClock clock(1709773502.5);
    const int line = __LINE__ + 1;
    LOG_WARN("w");
    Log::flush();
    const auto messages = logger->messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].flag, LOG_FLAG_WARNING);
    EXPECT_EQ(messages[0].level, 15u);
    EXPECT_EQ(messages[0].line, line);
    EXPECT_NE(messages[0].file.find("LogTests.cpp"), std::string::npos);
    EXPECT_NE(messages[0].function.find("TestBody"), std::string::npos);
    EXPECT_EQ(messages[0].timestamp, 1709773502.5);
}

TEST_F(LogTest, EachLoggerTakesOnlyTheFlagsOfItsMask) {
    auto errorsOnly = std::make_shared<RecordingLogger>();
    Log::addLogger(errorsOnly, LOG_LEVEL_WARNING);
    LOG_ERROR("e");
    LOG_WARN("w");
    LOG_INFO("i");
    LOG_DEBUG("d");
    Log::log(true, LOG_LEVEL_VERBOSE, LOG_FLAG_VERBOSE, 0, __FILE__, __func__, __LINE__, "v");
    Log::log(true, LOG_LEVEL_DEBUG, LOG_FLAG_VERBOSE, 0, __FILE__, __func__, __LINE__, "outside the call's level");
    Log::flush();
    Log::removeLogger(errorsOnly);
    EXPECT_EQ(errorsOnly->entries(), (std::vector<std::string>{"e", "w"}));
    EXPECT_EQ(logger->entries(), (std::vector<std::string>{"e", "w", "i", "d"}));
}

class DroppingFormatter : public LogFormatter {
public:
    std::optional<std::string> formatLogMessage(const LogMessage& m) override {
        if (m.message == "drop")
            return std::nullopt;
        return "<" + m.message + ">";
    }
};

TEST_F(LogTest, FormatterShapesOrDropsEntries) {
    logger->setLogFormatter(std::make_shared<DroppingFormatter>());
    LOG_INFO("keep");
    LOG_INFO("drop");
    Log::flush();
    EXPECT_EQ(logger->entries(), (std::vector<std::string>{"<keep>"}));
}

TEST_F(LogTest, CallsFromManyThreadsAreAllWrittenEachInItsThreadsOrder) {
    constexpr int kThreads = 4, kEach = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kEach; ++i)
                LOG_DEBUG("{} {}", t, i);
        });
    }
    for (auto& th : threads)
        th.join();
    Log::flush();
    const auto entries = logger->entries();
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(kThreads * kEach));
    std::vector<int> next(kThreads, 0);
    for (const auto& e : entries) {
        const int t = e[0] - '0';
        EXPECT_EQ(e, std::to_string(t) + " " + std::to_string(next[t]));
        ++next[t];
    }
}

} // namespace
