// The switchboard: loggers with their masks, the ordered queue of formatted entries and its writer thread.
#include "foundation/Log.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

#include "foundation/Clock.h"
#include "foundation/Logger.h"

namespace {

// Producers wait when this many calls are queued, so a flood of log calls cannot eat the memory.
constexpr std::size_t kMaxQueued = 10000;

thread_local bool onWriterThread = false;

using LoggerList = std::vector<std::pair<std::shared_ptr<Logger>, std::uint32_t>>;

struct Job {
    std::shared_ptr<const LoggerList> loggers; // keeps the loggers of `entries` alive
    std::vector<std::pair<Logger*, std::string>> entries;
    LogMessage message;
    std::uint64_t ticket = 0; // non-zero: the caller waits until this job is done (and the loggers flushed)
};

class Switchboard {
public:
    static Switchboard& shared() {
        // Never destroyed: the writer thread is detached; at exit the queue is flushed (see start()).
        static auto* board = new Switchboard;
        return *board;
    }

    // The list is copied on change, so that a log call only takes a reference to the current one.
    void addLogger(std::shared_ptr<Logger> logger, std::uint32_t mask) {
        if (!logger)
            return;
        std::lock_guard lock(mutex_);
        auto list = std::make_shared<LoggerList>(*loggers_);
        bool found = false;
        for (auto& entry : *list) {
            if (entry.first == logger) {
                entry.second = mask;
                found = true;
            }
        }
        if (!found)
            list->emplace_back(std::move(logger), mask);
        loggers_ = std::move(list);
    }

    void removeLogger(const std::shared_ptr<Logger>& logger) {
        std::shared_ptr<const LoggerList> previous;
        std::lock_guard lock(mutex_);
        auto list = std::make_shared<LoggerList>(*loggers_);
        std::erase_if(*list, [&](const auto& e) { return e.first == logger; });
        previous = std::exchange(loggers_, std::move(list));
    }

    void removeAll() {
        std::shared_ptr<const LoggerList> previous;
        std::lock_guard lock(mutex_);
        previous = std::exchange(loggers_, std::make_shared<const LoggerList>());
    }

    void log(bool asynchronous, LogMessage message) {
        // An entry logged by a logger while it writes would wait for itself: dropped.
        if (onWriterThread)
            return;
        Job job;
        {
            std::lock_guard lock(mutex_);
            job.loggers = loggers_;
        }
        for (const auto& [logger, mask] : *job.loggers) {
            if (!(mask & message.flag))
                continue;
            if (auto entry = logger->format(message))
                job.entries.emplace_back(logger.get(), std::move(*entry));
        }
        if (job.entries.empty())
            return;
        job.message = std::move(message);
        submit(std::move(job), !asynchronous);
    }

    void flush() {
        if (onWriterThread)
            return;
        submit(Job{}, true);
    }

private:
    void submit(Job job, bool wait) {
        std::unique_lock lock(mutex_);
        start();
        spaceCv_.wait(lock, [this] { return queue_.size() < kMaxQueued; });
        std::uint64_t ticket = 0;
        if (wait)
            ticket = job.ticket = ++lastTicket_;
        // The writer sleeps only on an empty queue, so only the first entry of a batch needs to wake it.
        const bool wasEmpty = queue_.empty();
        queue_.push_back(std::move(job));
        if (wasEmpty)
            workCv_.notify_one();
        if (wait)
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

    void writerLoop() {
        onWriterThread = true;
        std::vector<Logger*> dirty; // alive: the batch's jobs hold their logger lists until it is done
        auto flushDirty = [&] {
            for (auto& logger : dirty)
                logger->flush();
            dirty.clear();
        };
        std::unique_lock lock(mutex_);
        for (;;) {
            workCv_.wait(lock, [this] { return !queue_.empty(); });
            std::deque<Job> batch;
            batch.swap(queue_);
            spaceCv_.notify_all();
            lock.unlock();
            std::uint64_t done = 0;
            for (auto& job : batch) {
                for (auto& [logger, entry] : job.entries) {
                    logger->write(entry, job.message);
                    if (std::find(dirty.begin(), dirty.end(), logger) == dirty.end())
                        dirty.push_back(logger);
                }
                if (job.ticket) {
                    // A waiting caller (an error, or flush()) gets its entry and everything before it on disk.
                    flushDirty();
                    done = job.ticket;
                }
            }
            flushDirty();
            batch.clear();
            lock.lock();
            if (done) {
                doneTicket_ = std::max(doneTicket_, done);
                doneCv_.notify_all();
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable workCv_;
    std::condition_variable spaceCv_;
    std::condition_variable doneCv_;
    std::shared_ptr<const LoggerList> loggers_ = std::make_shared<const LoggerList>();
    std::deque<Job> queue_;
    std::uint64_t lastTicket_ = 0;
    std::uint64_t doneTicket_ = 0;
    bool started_ = false;
};

} // namespace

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
              int line, std::string message) {
    if (!(level & flag))
        return;
    LogMessage m;
    m.message = std::move(message);
    m.level = level;
    m.flag = flag;
    m.context = context;
    m.file = file ? file : "";
    m.function = function ? function : "";
    m.line = line;
    m.timestamp = Clock::wallTimeNow();
    thread_local const std::uint64_t threadId = static_cast<std::uint64_t>(::gettid());
    m.threadId = threadId;
    Switchboard::shared().log(asynchronous, std::move(m));
}

void Log::flush() {
    Switchboard::shared().flush();
}
