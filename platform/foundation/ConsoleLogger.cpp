// Console output through spdlog's standard-error sink, each entry written as it stands plus a newline.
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

void ConsoleLogger::write(const std::string& entry, const LogMessage&) {
    {
        std::lock_guard lock(linesMutex_);
        if (keepLines_)
            lines_.push_back(entry);
    }
    try {
        sink_->log(spdlog::details::log_msg(spdlog::source_loc{}, "", spdlog::level::info, entry));
    } catch (...) {
        // A console that cannot be written to loses the entry, nothing more.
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
