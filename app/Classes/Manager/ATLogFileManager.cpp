// Log file naming and membership for the app, with the folder inside the sandbox's caches.
#include "Classes/Manager/ATLogFileManager.h"

#include "foundation/Clock.h"
#include "foundation/Sandbox.h"

ATLogFileManager::ATLogFileManager(std::string logsDirectory)
    : LogFileManager(logsDirectory), fixedDirectory_(std::move(logsDirectory)) {}

std::string ATLogFileManager::logsDirectory() const {
    if (!fixedDirectory_.empty())
        return fixedDirectory_;
    std::lock_guard lock(mutex_);
    // Asked at every log write: the path is worked out again only when the sandbox moved.
    const std::uint64_t generation = Sandbox::generation();
    if (!resolved_ || generation != sandboxGeneration_) {
        sandboxDirectory_ = Sandbox::caches() + "/Logs";
        sandboxGeneration_ = generation;
        resolved_ = true;
    }
    return sandboxDirectory_;
}

std::string ATLogFileManager::newLogFileName() const {
    // "%d.log" with the whole seconds since 1970, kept 64-bit (a 32-bit count would overflow in 2038).
    return std::to_string(wholeSeconds(Clock::wallTimeNow())) + ".log";
}

bool ATLogFileManager::isLogFile(const std::string&) const {
    return true;
}
