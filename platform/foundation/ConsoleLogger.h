// ConsoleLogger: writes each entry as one line to standard error (the device console of the phone).
//
// `sharedInstance()` is the process-wide console logger; an instance of its own may write to another stream's sink
// (tests capture lines with linesForTesting).
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/Logger.h"

namespace spdlog::sinks {
class sink;
}

class ConsoleLogger : public Logger {
public:
    static std::shared_ptr<ConsoleLogger> sharedInstance();
    ConsoleLogger();
    ~ConsoleLogger() override;

    void write(const std::string& entry, const LogMessage& message) override;
    void flush() override;

    // When on, entries are also kept in memory (tests read them back); off by default.
    void setKeepsLinesForTesting(bool keep);
    std::vector<std::string> linesForTesting() const;

private:
    std::shared_ptr<spdlog::sinks::sink> sink_;
    mutable std::mutex linesMutex_;
    bool keepLines_ = false;
    std::vector<std::string> lines_;
};
