// The log switchboard: masks, what a message carries, errors written before the call returns, order kept.
#include "foundation/Log.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "foundation/Logger.h"
#include "support/TestClock.h"

namespace {

// Records lines and the batches they came in; can hold the writer thread at its next batch until opened.
class RecordingLogger : public Logger {
public:
    // The wait releases the mutex, so while the gate holds the writer here the tests can still
    // call setOpen() and read entries(). Nothing is recorded until the gate opens.
    void writeLines(std::string_view lines) override {
        std::unique_lock lock(mutex_);
        // Set and announced before the gate is checked, so waitForWriter() wakes as soon as a
        // batch has arrived but before it is recorded.
        writerWaiting_ = true;
        cv_.notify_all();
        cv_.wait(lock, [&] { return open_; });
        writerWaiting_ = false;
        std::vector<std::string> batch;
        while (!lines.empty()) {
            // Each newline ends an entry, so "a\nb\n" gives "a" and "b" with no empty entry after
            // them. Text without a final newline gives npos: substr then takes the rest, and the
            // prefix removed is the whole remainder, which ends the loop.
            const std::size_t end = lines.find('\n');
            batch.emplace_back(lines.substr(0, end));
            lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
        }
        entries_.insert(entries_.end(), batch.begin(), batch.end());
        batches_.push_back(std::move(batch));
    }
    void flush() override {
        std::lock_guard lock(mutex_);
        // Keeps the number of entries recorded so far, so a test can tell a flush that came after
        // the last line from one that came too early.
        flushedAt_ = entries_.size();
    }
    void setOpen(bool open) {
        std::lock_guard lock(mutex_);
        open_ = open;
        cv_.notify_all();
    }
    // Waits until the writer thread is held in writeLines (the logger must be closed).
    void waitForWriter() {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [&] { return writerWaiting_; });
    }
    std::vector<std::string> entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    std::vector<std::vector<std::string>> batches() const {
        std::lock_guard lock(mutex_);
        return batches_;
    }
    std::size_t flushedAt() const {
        std::lock_guard lock(mutex_);
        return flushedAt_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    // Open from the start, so tests that never touch the gate are not held up.
    bool open_ = true;
    bool writerWaiting_ = false;
    std::vector<std::string> entries_;
    std::vector<std::vector<std::string>> batches_;
    std::size_t flushedAt_ = 0;
};

// Log is reached through static calls, so a logger added here would stay registered for the next
// test unless TearDown removes it.
class LogTest : public ::testing::Test {
protected:
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    void SetUp() override { Log::addLogger(logger, LOG_LEVEL_DEBUG); }
    void TearDown() override {
        // The gate opens first: a test that ends with it closed would leave the writer held in
        // writeLines() and the flush below with nothing to finish it.
        logger->setOpen(true);
        Log::flush();
        Log::removeLogger(logger);
    }
};

TEST_F(LogTest, OthersReturnAtOnceAndAnErrorWaitsForItselfAndEverythingBeforeInEveryLogger) {
    auto other = std::make_shared<RecordingLogger>();
    Log::addLogger(other, LOG_LEVEL_DEBUG);
    logger->setOpen(false); // the writer thread blocks at its first batch
    LOG_INFO("first {}", 1);
    LOG_DEBUG("second");
    EXPECT_TRUE(logger->entries().empty()) << "asynchronous calls must not wait for the writer";
    // This must come before the error. LOG_ERROR waits until its line is written, and with the
    // gate closed this thread could no longer reach the call that opens it.
    logger->setOpen(true);
    LOG_ERROR("failed: {}", "disk");
    // TearDown removes just the fixture's logger, so a second one has to be taken out by the test
    // that added it.
    Log::removeLogger(other);
    const std::vector<std::string> all{"first 1", "second", "failed: disk"};
    EXPECT_EQ(logger->entries(), all);
    EXPECT_EQ(other->entries(), all);
    EXPECT_EQ(logger->flushedAt(), 3u) << "an error is flushed before the call returns";
    EXPECT_EQ(other->flushedAt(), 3u);
}

TEST_F(LogTest, LinesQueuedWhileTheWriterIsBusyGoOutAsOneBatch) {
    logger->setOpen(false);
    LOG_INFO("first");
    // Without this wait "first" could still be in the buffer when the loop runs and would share a
    // batch with the queued lines, making the expected split a matter of timing.
    logger->waitForWriter(); // "first" is taken; what follows waits in the logger's buffer
    for (int i = 0; i < 3; ++i)
        LOG_INFO("queued {}", i);
    logger->setOpen(true);
    Log::flush();
    EXPECT_EQ(logger->batches(),
              (std::vector<std::vector<std::string>>{{"first"}, {"queued 0", "queued 1", "queued 2"}}));
}

// Keeps a copy of what each message carried, on the calling thread.
struct SeenMessage {
    // The texts are owned strings, so the test can check them after the log call and its arguments
    // are gone.
    LogFlag flag;
    std::uint32_t level;
    int line;
    std::string file, function, message;
    double timestamp;
};

class CapturingFormatter : public LogFormatter {
public:
    bool appendLogMessage(const LogMessage& m, std::string& line) override {
        seen.push_back({m.flag, m.level, m.line, m.file, m.function, std::string(m.message), m.timestamp});
        line += m.message;
        return true;
    }
    std::vector<SeenMessage> seen; // formatters run one at a time under the switchboard's lock
};

TEST_F(LogTest, MessageCarriesFlagCallSiteAndTheClocksWallTime) {
    TestClock clock(1709773502.5);
    auto capturing = std::make_shared<CapturingFormatter>();
    logger->setLogFormatter(capturing);
    // Holds the line number of the log call, so the call must stay on the very next line; anything
    // put between the two breaks the check of m.line.
    const int line = __LINE__ + 1;
    LOG_WARN("w {}", 1);
    Log::flush();
    ASSERT_EQ(capturing->seen.size(), 1u);
    const SeenMessage& m = capturing->seen[0];
    EXPECT_EQ(m.flag, LOG_FLAG_WARNING);
    EXPECT_EQ(m.level, 15u);
    EXPECT_EQ(m.line, line);
    // Searched for rather than compared, because __FILE__ may include a path that depends on how
    // the build names the source. TestBody is the method that TEST_F generates around this code.
    EXPECT_NE(m.file.find("LogTests.cpp"), std::string::npos);
    EXPECT_NE(m.function.find("TestBody"), std::string::npos);
    EXPECT_EQ(m.message, "w 1");
    EXPECT_EQ(m.timestamp, 1709773502.5);
}

TEST_F(LogTest, EachLoggerTakesOnlyTheFlagsOfItsMask) {
    auto errorsOnly = std::make_shared<RecordingLogger>();
    // With this mask the logger takes warnings as well as errors, so "w" is expected in it too.
    Log::addLogger(errorsOnly, LOG_LEVEL_WARNING);
    LOG_ERROR("e");
    LOG_WARN("w");
    LOG_INFO("i");
    LOG_DEBUG("d");
    // The call's own level lets this flag through, but neither logger's mask does, so "v" reaches
    // nobody. The next call is stopped earlier, by the level it passes itself.
    Log::log(true, LOG_LEVEL_VERBOSE, LOG_FLAG_VERBOSE, 0, __FILE__, __func__, __LINE__, "v");
    Log::log(true, LOG_LEVEL_DEBUG, LOG_FLAG_VERBOSE, 0, __FILE__, __func__, __LINE__, "outside the call's level");
    Log::flush();
    Log::removeLogger(errorsOnly);
    EXPECT_EQ(errorsOnly->entries(), (std::vector<std::string>{"e", "w"}));
    EXPECT_EQ(logger->entries(), (std::vector<std::string>{"e", "w", "i", "d"}));
}

// Drops "drop", logs from inside itself on "nested" (that line is dropped, not deadlocked), wraps the rest.
class ShapingFormatter : public LogFormatter {
public:
    bool appendLogMessage(const LogMessage& m, std::string& line) override {
        if (m.message == "drop")
            return false;
        // After logging, the code goes on to wrap "nested" as usual. The expected list therefore
        // has "<nested>" but no trace of the inner error line.
        if (m.message == "nested")
            LOG_ERROR("from inside the formatter");
        line += "<";
        line += m.message;
        line += ">";
        return true;
    }
};

TEST_F(LogTest, FormatterShapesOrDropsEntries) {
    logger->setLogFormatter(std::make_shared<ShapingFormatter>());
    LOG_INFO("keep");
    LOG_INFO("drop");
    LOG_INFO("nested");
    LOG_INFO("{}", std::string(600, 'x')); // longer than the call's inline buffer
    Log::log(true, LOG_LEVEL_DEBUG, LOG_FLAG_INFO, 0, nullptr, nullptr, 0, "no call site");
    Log::flush();
    EXPECT_EQ(logger->entries(),
              (std::vector<std::string>{"<keep>", "<nested>", "<" + std::string(600, 'x') + ">", "<no call site>"}));
}

TEST_F(LogTest, CallsFromManyThreadsAreAllWrittenEachInItsThreadsOrder) {
    constexpr int kThreads = 4, kEach = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while earlier threads are still
        // running.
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
    // next[t] is the number expected next from thread t. Entries of different threads may
    // interleave freely: "2 0", "0 0", "2 1" passes, while "2 1" before "2 0" fails.
    std::vector<int> next(kThreads, 0);
    for (const auto& e : entries) {
        // Reads the thread number from one character, so kThreads must not exceed 10.
        const int t = e[0] - '0';
        EXPECT_EQ(e, std::to_string(t) + " " + std::to_string(next[t]));
        ++next[t];
    }
}

} // namespace
