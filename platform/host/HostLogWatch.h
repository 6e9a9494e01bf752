// HostLogWatch: the lines the app logs, kept for a script's waitlog steps to look through.
//
// A Logger of its own (added to Log for every level by start(), taken off again by stop()) that keeps each line's
// message text as logged, without its '\n'. find() looks through the lines after the last one it matched, so
// steps that wait for the same text in turn see one line each; lines before a match are let go. At most kKeptLines
// lines wait to be matched (the oldest go first).
//
// Log's writer thread adds lines; find() and lastLine() are for the host's main thread. The lines are guarded by
// one mutex.
#pragma once

#include "foundation/Logger.h"

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

class HostLogWatch : public Logger, public std::enable_shared_from_this<HostLogWatch> {
public:
    static constexpr std::size_t kKeptLines = 20000;

    // A watch that already receives the log's lines.
    static std::shared_ptr<HostLogWatch> start();
    // Takes it off the log; lines already queued for it may still arrive.
    void stop();
    ~HostLogWatch() override;

    void writeLines(std::string_view lines) override;

    // Whether a line kept since the last match holds `part`; the line that does becomes the last match.
    bool find(const std::string& part);
    // The line logged last (none before the first).
    std::optional<std::string> lastLine() const;

private:
    HostLogWatch() = default;

    mutable std::mutex lock_;
    std::deque<std::string> lines_; // the lines after the last match, oldest first
    std::optional<std::string> last_;
};
