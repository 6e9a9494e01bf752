// FileLogger: writes lines to the current file of a LogFileManager's folder, rolling to a new file every
// rollingFrequency seconds on the current Clock or when the file outgrows maximumFileSize. Both are checked once per
// batch of lines: before it (age) and after it (size), so a file can pass its size by at most one batch.
//
// At its first entry it reuses the newest log file when that file was written less than rollingFrequency ago (wall
// time of the clock) and has room; otherwise it starts a new one. When the manager's folder changes (the app's
// sandbox moved) it starts a new file in the new folder. A failed write or a folder that cannot be made loses the
// lines, never the process. Lines are written by Log's writer thread; the accessors are thread-safe.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "foundation/LogFileManager.h"
#include "foundation/Logger.h"

class FileLogger : public Logger {
public:
    explicit FileLogger(std::shared_ptr<LogFileManager> manager);
    ~FileLogger() override;

    const std::shared_ptr<LogFileManager>& logFileManager() const { return manager_; }

    // Seconds between rolls; 0 or less means never by time. Default 86400.
    double rollingFrequency() const;
    void setRollingFrequency(double seconds);
    // Bytes after which the file rolls; 0 means no limit. Default 1 MiB.
    std::uint64_t maximumFileSize() const;
    void setMaximumFileSize(std::uint64_t bytes);

    // The current file's path, opening (or rolling to) one when needed; "" when no file can be made.
    std::string currentLogFilePath();
    // Closes the current file now; the next entry starts a new one.
    void rollLogFile();

    // One fwrite for the whole batch.
    void writeLines(std::string_view lines) override;
    void flush() override;

private:
    // All under mutex_.
    bool ensureFileLocked();
    void closeLocked(bool rolled);
    bool dueToRollLocked();

    const std::shared_ptr<LogFileManager> manager_;
    mutable std::mutex mutex_;
    double rollingFrequency_ = 86400;
    std::uint64_t maximumFileSize_ = 1024 * 1024;
    std::FILE* file_ = nullptr;
    std::string path_;
    std::string directory_; // the folder path_ lives in
    double openedAt_ = 0;   // monotonic clock time the file counts as started
    std::uint64_t size_ = 0;
    bool rolledSinceOpen_ = false; // the last file was closed by a roll (so the next one is always new)
};
