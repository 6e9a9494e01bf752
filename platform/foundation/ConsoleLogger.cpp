// Console output through spdlog's standard-error sink, a batch of lines written as one message.
#include "foundation/ConsoleLogger.h"

#include <spdlog/details/log_msg.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/stdout_sinks.h>

std::shared_ptr<ConsoleLogger> ConsoleLogger::sharedInstance() {
    static auto* shared = new std::shared_ptr<ConsoleLogger>(std::make_shared<ConsoleLogger>());
    return *shared;
}

ConsoleLogger::ConsoleLogger() : sink_(std::make_shared<spdlog::sinks::stderr_sink_mt>()) {
    sink_->set_formatter(std::make_unique<spdlog::pattern_formatter>("%v"));
}

ConsoleLogger::~ConsoleLogger() = default;

void ConsoleLogger::writeLines(std::string_view lines) {
    if (lines.empty())
        return;
    {
        std::lock_guard lock(linesMutex_);
        if (keepLines_)
            keepLinesLocked(lines);
    }
    // The sink ends each message with its own newline: the batch goes without its last one.
    if (lines.back() == '\n')
        lines.remove_suffix(1);
    try {
        sink_->log(spdlog::details::log_msg(spdlog::source_loc{}, "", spdlog::level::info, lines));
    } catch (...) {
        // A console that cannot be written to loses the lines, nothing more.
    }
}

void ConsoleLogger::keepLinesLocked(std::string_view lines) {
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        lines_.emplace_back(lines.substr(0, end));
        lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
    }
}

void ConsoleLogger::flush() {
    try {
        sink_->flush();
    } catch (...) {}
}

void ConsoleLogger::setKeepsLinesForTesting(bool keep) {
    std::lock_guard lock(linesMutex_);
    keepLines_ = keep;
    if (!keep)
        lines_.clear();
}

std::vector<std::string> ConsoleLogger::linesForTesting() const {
    std::lock_guard lock(linesMutex_);
    return lines_;
}
