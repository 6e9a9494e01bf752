// LogFormatter: turns a LogMessage into the text a logger writes (one entry, no trailing newline).
//
// Log calls formatters on the calling thread, one call at a time (under the switchboard's lock), so an entry is
// formatted and queued in one step. A formatter may also be called directly from any thread, so it must not keep
// mutable state that is shared between threads without a lock of its own. A formatter must not log.
#pragma once

#include <optional>
#include <string>

#include "foundation/LogMessage.h"

class LogFormatter {
public:
    virtual ~LogFormatter() = default;

    // Appends the entry for `message` to `line` and returns true, or leaves `line` as it was and returns false to
    // drop the message.
    virtual bool appendLogMessage(const LogMessage& message, std::string& line) = 0;

    // The entry for `message` on its own, or nothing when it is dropped.
    std::optional<std::string> formatLogMessage(const LogMessage& message) {
        std::string line;
        if (!appendLogMessage(message, line))
            return std::nullopt;
        return line;
    }
};
