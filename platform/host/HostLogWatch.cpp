// The host's watch over the app's log lines.
#include "host/HostLogWatch.h"

#include "foundation/Log.h"

// Keeps a bounded list of recent log lines that can be searched, and the last line apart from it.
// start() registers the watch with the log, writeLines() fills it, and stop() takes it out. lock_
// guards the lines, so writing and searching may happen on different threads.
std::shared_ptr<HostLogWatch> HostLogWatch::start() {
    std::shared_ptr<HostLogWatch> watch(new HostLogWatch());
    Log::addLogger(watch, LOG_LEVEL_ALL);
    return watch;
}

void HostLogWatch::stop() {
    Log::removeLogger(shared_from_this());
}

HostLogWatch::~HostLogWatch() = default;

void HostLogWatch::writeLines(std::string_view lines) {
    std::lock_guard<std::mutex> held(lock_);
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        const std::string_view line = lines.substr(0, end);
        lines_.emplace_back(line);
        last_ = std::string(line);
        if (lines_.size() > kKeptLines)
            lines_.pop_front();
        // The text ended without a newline, and its last piece was still kept as a line.
        if (end == std::string_view::npos)
            break;
        lines.remove_prefix(end + 1);
    }
}

bool HostLogWatch::find(const std::string& part) {
    std::lock_guard<std::mutex> held(lock_);
    for (auto line = lines_.begin(); line != lines_.end(); ++line) {
        if (line->find(part) != std::string::npos) {
            // The match and everything before it are used up, so the next search sees only later
            // lines; a failed search removes nothing.
            lines_.erase(lines_.begin(), line + 1);
            return true;
        }
    }
    return false;
}

std::optional<std::string> HostLogWatch::lastLine() const {
    std::lock_guard<std::mutex> held(lock_);
    return last_;
}
