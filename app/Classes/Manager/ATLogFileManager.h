// ATLogFileManager: the app's log-file manager: files in <sandbox>/Library/Caches/Logs named "<Unix seconds>.log",
// and every file in that folder counts as a log file (so anything placed there counts towards the kept maximum).
//
// The folder follows the sandbox: after Sandbox::setHome the next new file goes to the new sandbox. Thread-safe.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "foundation/LogFileManager.h"

class ATLogFileManager : public LogFileManager {
public:
    // An empty `logsDirectory` follows the sandbox; tests may give a folder of their own.
    explicit ATLogFileManager(std::string logsDirectory = {});

    std::string logsDirectory() const override;
    std::string newLogFileName() const override;
    bool isLogFile(const std::string& fileName) const override;

private:
    const std::string fixedDirectory_;
    mutable std::mutex mutex_;
    mutable std::string sandboxDirectory_;
    mutable std::uint64_t sandboxGeneration_ = 0;
    mutable bool resolved_ = false;
};
