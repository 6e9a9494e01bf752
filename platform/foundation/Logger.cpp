// The formatter slot shared by every logger.
#include "foundation/Logger.h"

std::shared_ptr<LogFormatter> Logger::logFormatter() const {
    std::lock_guard lock(mutex_);
    return formatter_;
}

void Logger::setLogFormatter(std::shared_ptr<LogFormatter> formatter) {
    std::lock_guard lock(mutex_);
    formatter_ = std::move(formatter);
}

std::optional<std::string> Logger::format(const LogMessage& message) const {
    auto formatter = logFormatter();
    if (!formatter)
        return message.message;
    return formatter->formatLogMessage(message);
}
