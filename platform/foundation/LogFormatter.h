// LogFormatter: turns a LogMessage into the text a logger writes (one entry, no trailing newline).
//
// A formatter may be shared by several loggers and called from any thread at once, so it must not keep mutable
// state without its own lock.
#pragma once

#include <optional>
#include <string>

#include "foundation/LogMessage.h"

class LogFormatter {
public:
    virtual ~LogFormatter() = default;
    // The entry for `message`, or nothing to drop it.
    virtual std::optional<std::string> formatLogMessage(const LogMessage& message) = 0;
};
