// LogFileManager: the folder of log files, how new files are named, which files count, and how many are kept.
//
// The file logger asks it for a new file at every roll; it then deletes the oldest files beyond
// maximumNumberOfLogFiles (the new current file included in the count, never deleted). "Oldest" is by last
// modification, ties broken by name. Subclasses decide naming (newLogFileName) and membership (isLogFile); the
// default names a file "<seconds since 1970 from the clock>.log" and counts files ending in ".log". Thread-safe:
// the logger's writer thread and the app (listing files for upload) use it at once.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/Result.h"

class LogFileManager {
public:
    // `logsDirectory` is created when missing.
    explicit LogFileManager(std::string logsDirectory);
    virtual ~LogFileManager() = default;

    // The folder (without trailing slash). Subclasses may compute it on each call (the app follows its sandbox).
    virtual std::string logsDirectory() const;

    // Most files kept; 0 means no limit. Default 5.
    std::size_t maximumNumberOfLogFiles() const;
    void setMaximumNumberOfLogFiles(std::size_t count);

    // The name (not path) for a new file.
    virtual std::string newLogFileName() const;
    // Whether `fileName` (not path) in the folder is a log file that counts and is listed.
    virtual bool isLogFile(const std::string& fileName) const;

    // Hooks called after the logger closed a file because of a roll (didRollAndArchiveLogFile) or for any other
    // reason (didArchiveLogFile). The default does nothing.
    virtual void didArchiveLogFile(const std::string& path);
    virtual void didRollAndArchiveLogFile(const std::string& path);

    // Log file paths: unsorted, newest first, and their names newest first.
    std::vector<std::string> unsortedLogFilePaths() const;
    std::vector<std::string> sortedLogFilePaths() const;
    std::vector<std::string> sortedLogFileNames() const;

    // Creates a new empty log file and deletes the oldest beyond the limit. When the name is taken (two rolls in one
    // second) a suffix " 2", " 3"... goes before the extension. Fails with the reason when the folder or file cannot
    // be made.
    [[nodiscard]] Result<std::string, std::string> createNewLogFile();
    // Deletes the oldest log files beyond the limit, never `keepPath`.
    void deleteOldLogFiles(const std::string& keepPath = {});

protected:
    // Whole seconds of a wall time, 64-bit so that names stay right past 2038 (0 for a time that is not a number).
    static long long wholeSeconds(double secondsSince1970);

private:
    std::string logsDirectory_;
    mutable std::mutex mutex_;
    std::size_t maximumNumberOfLogFiles_ = 5;
};
