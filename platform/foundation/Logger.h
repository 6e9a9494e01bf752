// Logger: a destination for log entries (console, file), with an optional formatter.
//
// Log (foundation/Log.h) formats each entry on the thread of the log call into a byte buffer of this logger's own
// (appendEntry), in call order. Its writer thread takes the buffer as a whole and hands it to writeLines(), then calls
// flush(). A batch is at least one whole line; every line ends with '\n'. Without a formatter the entry is the
// message text as it stands.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/LogFormatter.h"

class Logger {
public:
    virtual ~Logger() = default;

    // The formatter is swapped under the switchboard's lock, so a log call never sees it change in the middle of a
    // line. Any thread.
    std::shared_ptr<LogFormatter> logFormatter() const;
    void setLogFormatter(std::shared_ptr<LogFormatter> formatter);

    // Appends the entry for `message` and its '\n' to `out`; false (and `out` unchanged) when the formatter drops
    // it. Called by Log with the switchboard's lock held.
    bool appendEntry(const LogMessage& message, std::string& out) const;

    // Writes a batch of whole lines, each ending in '\n'. Runs on the writer thread only.
    virtual void writeLines(std::string_view lines) = 0;
    // Pushes buffered lines out to their destination. Runs on the writer thread only.
    virtual void flush() {}

private:
    std::shared_ptr<LogFormatter> formatter_; // guarded by the switchboard's lock
};
