// The log folder: naming, listing newest first, creating a new file and trimming to the maximum count.
#include "foundation/LogFileManager.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "foundation/Clock.h"
#include "foundation/NSFileManager.h"

namespace fs = std::filesystem;

// The folder is made from the stored path, not through logsDirectory(), since a virtual call in a
// constructor does not reach a subclass. A failure is ignored here; createNewLogFile() makes the
// folder again and reports it.
LogFileManager::LogFileManager(std::string logsDirectory) : logsDirectory_(std::move(logsDirectory)) {
    if (!logsDirectory_.empty())
        (void)NSFileManager::defaultManager().createDirectoryAtPath(logsDirectory_, true, 0700);
}

// Needs no lock: the string is set in the constructor and not changed afterwards.
std::string LogFileManager::logsDirectory() const {
    return logsDirectory_;
}

std::size_t LogFileManager::maximumNumberOfLogFiles() const {
    std::lock_guard lock(mutex_);
    return maximumNumberOfLogFiles_;
}

void LogFileManager::setMaximumNumberOfLogFiles(std::size_t count) {
    std::lock_guard lock(mutex_);
    maximumNumberOfLogFiles_ = count;
}

long long LogFileManager::wholeSeconds(double secondsSince1970) {
    // The negated test also catches NaN, which fails every ordered comparison. The bound lies just
    // under 2^63 (about 9.22e18), so the cast below cannot overflow.
    if (!(std::fabs(secondsSince1970) < 9e18))
        return 0;
    // Floor keeps times before 1970 in order: -0.5 gives -1, where the cast alone would give 0.
    return static_cast<long long>(std::floor(secondsSince1970));
}

std::string LogFileManager::newLogFileName() const {
    return std::to_string(wholeSeconds(Clock::wallTimeNow())) + ".log";
}

bool LogFileManager::isLogFile(const std::string& fileName) const {
    // The size test demands a character before the extension: "a.log" counts, ".log" alone does
    // not.
    return fileName.size() > 4 && fileName.compare(fileName.size() - 4, 4, ".log") == 0;
}

void LogFileManager::didArchiveLogFile(const std::string&) {}

void LogFileManager::didRollAndArchiveLogFile(const std::string&) {}

std::vector<std::string> LogFileManager::unsortedLogFilePaths() const {
    std::vector<std::string> paths;
    std::error_code ec;
    const std::string dir = logsDirectory();
    // A missing or unreadable folder sets `ec` and gives an empty list instead of throwing.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        // Separate from `ec`, so one entry whose type cannot be read is skipped without ending the
        // listing.
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        if (isLogFile(it->path().filename().string()))
            paths.push_back(it->path().string());
    }
    return paths;
}

std::vector<std::string> LogFileManager::sortedLogFilePaths() const {
    struct File {
        std::string path;
        fs::file_time_type modified;
    };
    // Times are read once, before sorting: a file written to meanwhile would otherwise change its
    // place between comparisons, and std::sort needs a consistent order.
    std::vector<File> files;
    for (auto& path : unsortedLogFilePaths()) {
        std::error_code ec;
        auto modified = fs::last_write_time(path, ec);
        if (ec)
            continue; // vanished meanwhile
        files.push_back(File{std::move(path), modified});
    }
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) {
        return a.modified != b.modified ? a.modified > b.modified : a.path > b.path;
    });
    std::vector<std::string> paths;
    paths.reserve(files.size());
    for (auto& f : files)
        paths.push_back(std::move(f.path));
    return paths;
}

std::vector<std::string> LogFileManager::sortedLogFileNames() const {
    std::vector<std::string> names;
    for (const auto& path : sortedLogFilePaths())
        names.push_back(fs::path(path).filename().string());
    return names;
}

Result<std::string, std::string> LogFileManager::createNewLogFile() {
    const std::string dir = logsDirectory();
    if (auto made = NSFileManager::defaultManager().createDirectoryAtPath(dir, true, 0700); !made)
        return failure("cannot create log folder " + dir + ": " + made.error().message);

    const std::string name = newLogFileName();
    const fs::path base(name);
    const std::string stem = base.stem().string();
    const std::string extension = base.extension().string();
    // With the name "1700000000.log", attempt 2 tries "1700000000 2.log".
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        const std::string candidate = attempt == 1 ? name : stem + " " + std::to_string(attempt) + extension;
        const std::string path = (fs::path(dir) / candidate).string();
        // Exclusive: fails when the file exists, so two rolls in one second never share a file.
        auto f = NSFileManager::defaultManager().openFileForAppending(path, true);
        if (!f) {
            // Only a taken name is worth another attempt; other errors end the call at once.
            if (f.error().code == EEXIST)
                continue;
            return failure("cannot create log file " + path);
        }
        std::fclose(f.value());
        // The new file is named explicitly because its modification time may tie with older files
        // or, after a clock change, lie behind them.
        deleteOldLogFiles(path);
        return path;
    }
    return failure("no free log file name in " + dir + " for " + name);
}

void LogFileManager::deleteOldLogFiles(const std::string& keepPath) {
    const std::size_t maximum = maximumNumberOfLogFiles();
    if (maximum == 0)
        return;
    std::vector<std::string> others;
    bool keepListed = false;
    for (auto& path : sortedLogFilePaths()) {
        // Compared as text, so `keepPath` must be spelled as the listing spells it.
        if (path == keepPath) {
            keepListed = true;
        } else {
            others.push_back(std::move(path));
        }
    }
    // With a maximum of 5 and `keepPath` listed, 4 others stay; of 7 others, indexes 4 to 6 go.
    // The subtraction cannot wrap, as 0 returned above.
    const std::size_t allowed = keepListed ? maximum - 1 : maximum;
    for (std::size_t i = allowed; i < others.size(); ++i) {
        std::error_code ec;
        // A file that cannot be removed is passed over, and the next call tries it again if it is
        // still beyond the limit.
        fs::remove(others[i], ec);
    }
}
