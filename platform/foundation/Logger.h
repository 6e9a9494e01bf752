// Logger: a destination for log entries (console, file), with an optional formatter.
//
// Log (foundation/Log.h) calls format() on the thread of the log call and write() on its writer thread, one entry at
// a time and in call order, then flush() when the queue runs empty or an error entry was written. Without a
// formatter the entry is the message text as it stands.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "foundation/LogFormatter.h"

class Logger {
public:
    virtual ~Logger() = default;

    std::shared_ptr<LogFormatter> logFormatter() const;
    void setLogFormatter(std::shared_ptr<LogFormatter> formatter);

    // The entry for `message` through the formatter (nothing when the formatter drops it).
    std::optional<std::string> format(const LogMessage& message) const;

    // Writes one formatted entry. Runs on the writer thread only.
    virtual void write(const std::string& entry, const LogMessage& message) = 0;
    // Pushes buffered entries out to their destination. Runs on the writer thread only.
    virtual void flush() {}

private:
    mutable std::mutex mutex_;
    std::shared_ptr<LogFormatter> formatter_;
};
