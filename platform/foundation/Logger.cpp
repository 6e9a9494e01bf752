// The formatter slot shared by every logger and the step that formats one entry into a logger's buffer.
#include "foundation/Logger.h"

#include <mutex>

#include "foundation/LogSwitchboardLock.h"

std::shared_ptr<LogFormatter> Logger::logFormatter() const {
    std::lock_guard lock(logSwitchboardMutex());
    return formatter_;
}

void Logger::setLogFormatter(std::shared_ptr<LogFormatter> formatter) {
    {
        std::lock_guard lock(logSwitchboardMutex());
        formatter_.swap(formatter);
    }
    // `formatter` now holds the previous one, released here outside the lock.
}

bool Logger::appendEntry(const LogMessage& message, std::string& out) const {
    if (!formatter_) {
        out.append(message.message);
    } else if (!formatter_->appendLogMessage(message, out)) {
        return false;
    }
    out.push_back('\n');
    return true;
}
