// The switchboard: loggers with their masks and pending byte buffers, and the writer thread that drains them.
#include "foundation/Log.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "foundation/Clock.h"
#include "foundation/LogSwitchboardLock.h"
#include "foundation/Logger.h"

namespace {

// Producers wait while this many bytes are pending, so a flood of log calls cannot eat the memory.
constexpr std::size_t kMaxPendingBytes = 4u << 20;
// Pending bytes that wake a gathering writer before its gathering time is up.
constexpr std::size_t kWakeBytes = 256u << 10;
// How long the writer, woken by an asynchronous line, lets lines gather before it writes them. Error calls and
// flush() do not wait for it.
constexpr std::chrono::milliseconds kGatherTime{1};

thread_local bool onWriterThread = false;
thread_local bool insideLogCall = false; // a formatter that logs would take the lock twice

struct InsideLogCall {
    InsideLogCall() { insideLogCall = true; }
    ~InsideLogCall() { insideLogCall = false; }
    InsideLogCall(const InsideLogCall&) = delete;
    InsideLogCall& operator=(const InsideLogCall&) = delete;
};

// One logger's place on the switchboard. `pending` is filled by log calls under the lock; the writer swaps it with
// `writing` (empty, its capacity kept) under the lock and writes `writing` outside it.
struct Sink {
    std::shared_ptr<Logger> logger;
    std::uint32_t mask = 0;
    std::string pending;
    std::string writing; // the writer thread's only
};

class Switchboard {
public:
    static Switchboard& shared() {
        // Never destroyed: the writer thread is detached; at exit the buffers are flushed (see start()).
        static auto* board = new Switchboard;
        return *board;
    }

    void addLogger(std::shared_ptr<Logger> logger, std::uint32_t mask) {
        if (!logger)
            return;
        std::lock_guard lock(mutex_);
        for (auto& sink : sinks_) {
            if (sink->logger == logger) {
                sink->mask = mask;
                return;
            }
        }
        auto sink = std::make_shared<Sink>();
        sink->logger = std::move(logger);
        sink->mask = mask;
        sinks_.push_back(std::move(sink));
    }

    void removeLogger(const std::shared_ptr<Logger>& logger) {
        std::vector<std::shared_ptr<Sink>> removed;
        std::lock_guard lock(mutex_);
        for (auto it = sinks_.begin(); it != sinks_.end();) {
            if ((*it)->logger == logger) {
                removed.push_back(std::move(*it));
                it = sinks_.erase(it);
            } else {
                ++it;
            }
        }
        retireLocked(removed);
    }

    void removeAll() {
        std::vector<std::shared_ptr<Sink>> removed;
        std::lock_guard lock(mutex_);
        removed.swap(sinks_);
        retireLocked(removed);
    }

    void log(bool asynchronous, const LogMessage& message) {
        // A line logged by a logger while it writes would wait for itself, one logged by a formatter would take the
        // lock twice: both dropped.
        if (onWriterThread || insideLogCall)
            return;
        std::unique_lock lock(mutex_);
        waitForSpaceLocked(lock);
        const std::size_t before = pendingBytes_;
        {
            InsideLogCall inside;
            for (const auto& sink : sinks_) {
                if (!(sink->mask & message.flag))
                    continue;
                const std::size_t size = sink->pending.size();
                if (sink->logger->appendEntry(message, sink->pending))
                    pendingBytes_ += sink->pending.size() - size;
            }
        }
        if (pendingBytes_ == before)
            return;
        start();
        if (asynchronous) {
            // A sleeping writer needs a wake only for the first bytes; a gathering one only when the buffers grow big.
            if (before == 0 || (before < kWakeBytes && pendingBytes_ >= kWakeBytes))
                workCv_.notify_one();
            return;
        }
        waitUntilWrittenLocked(lock);
    }

    void flush() {
        if (onWriterThread || insideLogCall)
            return;
        std::unique_lock lock(mutex_);
        waitUntilWrittenLocked(lock);
    }

    std::mutex& mutex() { return mutex_; }

private:
    // Removed loggers keep their place until the writer has written what they were given.
    void retireLocked(std::vector<std::shared_ptr<Sink>>& removed) {
        for (auto& sink : removed) {
            if (!sink->pending.empty())
                retired_.push_back(std::move(sink));
        }
        // The rest are released by the caller's vector after the lock (a logger's destructor may take time).
    }

    void waitForSpaceLocked(std::unique_lock<std::mutex>& lock) {
        if (pendingBytes_ < kMaxPendingBytes)
            return;
        workCv_.notify_one();
        spaceCv_.wait(lock, [this] { return pendingBytes_ < kMaxPendingBytes; });
    }

    // Everything queued so far, in every logger, written and flushed before this returns.
    void waitUntilWrittenLocked(std::unique_lock<std::mutex>& lock) {
        start();
        const std::uint64_t ticket = ++lastTicket_;
        workCv_.notify_one();
        doneCv_.wait(lock, [&] { return doneTicket_ >= ticket; });
    }

    // Starts the writer on first use; mutex_ held.
    void start() {
        if (started_)
            return;
        started_ = true;
        std::thread([this] { writerLoop(); }).detach();
        std::atexit([] { Switchboard::shared().flush(); });
    }

    bool waitedFor() const { return lastTicket_ > doneTicket_; }

    void writerLoop() {
        onWriterThread = true;
        std::vector<std::shared_ptr<Sink>> batch;
        std::unique_lock lock(mutex_);
        for (;;) {
            workCv_.wait(lock, [this] { return pendingBytes_ > 0 || waitedFor(); });
            if (!waitedFor() && pendingBytes_ < kWakeBytes)
                workCv_.wait_for(lock, kGatherTime, [this] { return waitedFor() || pendingBytes_ >= kWakeBytes; });
            const std::uint64_t ticket = lastTicket_;
            takeBatchLocked(batch);
            lock.unlock();
            writeBatch(batch);
            batch.clear(); // may release removed loggers, outside the lock
            lock.lock();
            if (ticket > doneTicket_) {
                doneTicket_ = ticket;
                doneCv_.notify_all();
            }
        }
    }

    void takeBatchLocked(std::vector<std::shared_ptr<Sink>>& batch) {
        for (auto& sink : retired_) {
            sink->writing.swap(sink->pending);
            batch.push_back(std::move(sink));
        }
        retired_.clear();
        for (const auto& sink : sinks_) {
            if (sink->pending.empty())
                continue;
            sink->writing.swap(sink->pending);
            batch.push_back(sink);
        }
        const bool producersWait = pendingBytes_ >= kMaxPendingBytes;
        pendingBytes_ = 0;
        if (producersWait)
            spaceCv_.notify_all();
    }

    static void writeBatch(const std::vector<std::shared_ptr<Sink>>& batch) {
        for (const auto& sink : batch) {
            sink->logger->writeLines(sink->writing);
            sink->logger->flush();
            sink->writing.clear();
        }
    }

    std::mutex mutex_;
    std::condition_variable workCv_;
    std::condition_variable spaceCv_;
    std::condition_variable doneCv_;
    std::vector<std::shared_ptr<Sink>> sinks_;
    std::vector<std::shared_ptr<Sink>> retired_; // removed, with lines still to write
    std::size_t pendingBytes_ = 0;               // in every sink's `pending`
    std::uint64_t lastTicket_ = 0;
    std::uint64_t doneTicket_ = 0;
    bool started_ = false;
};

} // namespace

std::mutex& logSwitchboardMutex() {
    return Switchboard::shared().mutex();
}

void Log::addLogger(std::shared_ptr<Logger> logger, std::uint32_t levelMask) {
    Switchboard::shared().addLogger(std::move(logger), levelMask);
}

void Log::removeLogger(const std::shared_ptr<Logger>& logger) {
    Switchboard::shared().removeLogger(logger);
}

void Log::removeAllLoggers() {
    Switchboard::shared().removeAll();
}

void Log::log(bool asynchronous, std::uint32_t level, LogFlag flag, int context, const char* file, const char* function,
              int line, std::string_view message) {
    if (!(level & flag))
        return;
    thread_local const std::uint64_t threadId = static_cast<std::uint64_t>(::gettid());
    LogMessage m;
    m.message = message;
    m.level = level;
    m.flag = flag;
    m.context = context;
    m.file = file ? file : "";
    m.function = function ? function : "";
    m.line = line;
    m.timestamp = Clock::wallTimeNow();
    m.threadId = threadId;
    Switchboard::shared().log(asynchronous, m);
}

void Log::flush() {
    Switchboard::shared().flush();
}
