// Rolling file output: one current file, rolled by age on the clock or by size, reused at start when fresh.
#include "foundation/FileLogger.h"

#include <filesystem>
#include <system_error>

#include "foundation/Clock.h"
#include "foundation/NSFileManager.h"

namespace fs = std::filesystem;

// Appends batches of lines to one open file and decides when to close it and which file comes
// next. writeLines and currentLogFilePath first close a file past its age, then have
// ensureFileLocked reopen the newest file in the folder or ask the manager for a new one.
// closeLocked notes whether the close was a roll, and the next open reads that note to choose
// between the two. The Locked methods expect mutex_ to be held already, and the manager is called
// under it, so a manager that calls back into the logger would deadlock.
FileLogger::FileLogger(std::shared_ptr<LogFileManager> manager) : manager_(std::move(manager)) {}

FileLogger::~FileLogger() {
    std::lock_guard lock(mutex_);
    closeLocked(false);
}

double FileLogger::rollingFrequency() const {
    std::lock_guard lock(mutex_);
    return rollingFrequency_;
}

void FileLogger::setRollingFrequency(double seconds) {
    std::lock_guard lock(mutex_);
    rollingFrequency_ = seconds;
}

std::uint64_t FileLogger::maximumFileSize() const {
    std::lock_guard lock(mutex_);
    return maximumFileSize_;
}

void FileLogger::setMaximumFileSize(std::uint64_t bytes) {
    std::lock_guard lock(mutex_);
    maximumFileSize_ = bytes;
}

std::string FileLogger::currentLogFilePath() {
    std::lock_guard lock(mutex_);
    if (dueToRollLocked())
        closeLocked(true);
    return ensureFileLocked() ? path_ : std::string();
}

void FileLogger::rollLogFile() {
    std::lock_guard lock(mutex_);
    closeLocked(true);
}

void FileLogger::writeLines(std::string_view lines) {
    if (lines.empty())
        return;
    std::lock_guard lock(mutex_);
    if (dueToRollLocked())
        closeLocked(true);
    if (!ensureFileLocked())
        return;
    size_ += std::fwrite(lines.data(), 1, lines.size(), file_);
    // Checked after the whole batch is written, so a batch is never split over two files; size_
    // counts only the bytes fwrite took.
    if (maximumFileSize_ > 0 && size_ >= maximumFileSize_)
        closeLocked(true);
}

void FileLogger::flush() {
    std::lock_guard lock(mutex_);
    if (file_)
        std::fflush(file_);
}

bool FileLogger::dueToRollLocked() {
    if (!file_ || rollingFrequency_ <= 0)
        return false;
    const double now = Clock::monotonicNow();
    // Another clock was installed since the file opened: its age starts again from here.
    if (now < openedAt_)
        openedAt_ = now;
    return now - openedAt_ >= rollingFrequency_;
}

void FileLogger::closeLocked(bool rolled) {
    if (!file_)
        return;
    std::fclose(file_);
    file_ = nullptr;
    // Kept for the next open. A file rolled by age or by rollLogFile may have been written a
    // second ago, and without this mark it would pass as fresh and be reopened.
    rolledSinceOpen_ = rolled;
    if (rolled) {
        manager_->didRollAndArchiveLogFile(path_);
    } else {
        manager_->didArchiveLogFile(path_);
    }
}

bool FileLogger::ensureFileLocked() {
    const std::string directory = manager_->logsDirectory();
    if (file_ && directory != directory_) {
        // The folder moved (a new sandbox): start over there, reusing a fresh file as at a start.
        closeLocked(false);
    }
    if (file_)
        return true;
    // True when nothing was opened yet, when the folder changed, or when the last close was not a
    // roll. path_ and directory_ keep their values after a close, which makes this comparison
    // possible.
    const bool startingOver = path_.empty() || directory != directory_ || !rolledSinceOpen_;
    const double now = Clock::monotonicNow();

    if (startingOver) {
        // Reuse the newest file when it was written less than a rolling period ago and has room.
        const auto files = manager_->sortedLogFilePaths();
        if (!files.empty()) {
            std::error_code ec;
            const auto modified = fs::last_write_time(files.front(), ec);
            // A successful file_size clears ec, so it is skipped after a failed last_write_time;
            // otherwise the first error would be lost.
            const auto bytes = ec ? 0 : fs::file_size(files.front(), ec);
            if (!ec) {
                const double modifiedWall =
                    std::chrono::duration<double>(std::chrono::file_clock::to_sys(modified).time_since_epoch()).count();
                const double age = Clock::wallTimeNow() - modifiedWall;
                // A negative age means the file's time lies ahead of the clock, and such a file is
                // not reused. With rolling by time off, any other age counts as fresh.
                const bool fresh = age >= 0 && (rollingFrequency_ <= 0 || age < rollingFrequency_);
                const bool room = maximumFileSize_ == 0 || bytes < maximumFileSize_;
                if (fresh && room) {
                    if (auto f = NSFileManager::defaultManager().openFileForAppending(files.front())) {
                        file_ = f.value();
                        path_ = files.front();
                        directory_ = directory;
                        // Dates the start back by the time since the last write: with a period of
                        // 86400 s and a file written 3600 s ago, the next roll by age is due in
                        // 82800 s.
                        openedAt_ = now - age;
                        size_ = bytes;
                        return true;
                    }
                }
            }
        }
    }

    auto created = manager_->createNewLogFile();
    if (!created)
        return false;
    auto f = NSFileManager::defaultManager().openFileForAppending(created.value());
    if (!f)
        return false;
    file_ = f.value();
    path_ = created.value();
    directory_ = directory;
    openedAt_ = now;
    size_ = 0;
    return true;
}
