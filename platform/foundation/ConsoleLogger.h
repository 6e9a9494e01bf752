// ConsoleLogger: writes lines to standard error (the device console of the phone), one write per batch.
//
// `sharedInstance()` is the process-wide console logger; an instance of its own may write to another stream's sink
// (tests capture lines with linesForTesting).
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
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

    void writeLines(std::string_view lines) override;
    void flush() override;

    // When on, lines are also kept in memory, without their '\n' (tests read them back); off by default.
    void setKeepsLinesForTesting(bool keep);
    std::vector<std::string> linesForTesting() const;

private:
    void keepLinesLocked(std::string_view lines);

    std::shared_ptr<spdlog::sinks::sink> sink_;
    mutable std::mutex linesMutex_;
    bool keepLines_ = false;
    std::vector<std::string> lines_;
};
