// The log line format with level marks.
#include "Classes/Manager/ATLogFormatter.h"

#include <cmath>

ATLogFormatter::ATLogFormatter(bool outputIcon) : outputIcon_(outputIcon) {}

std::string ATLogFormatter::markForFlag(LogFlag flag, bool outputIcon) {
    switch (flag) {
        case LOG_FLAG_ERROR:
            return outputIcon ? "\U0001F525" : "Error";
        case LOG_FLAG_WARNING:
            return outputIcon ? "\u26A0\uFE0F" : "Warning";
        case LOG_FLAG_INFO:
            return outputIcon ? "\u2139\uFE0F" : "Info";
        case LOG_FLAG_DEBUG:
            return outputIcon ? "\U0001F4E3" : "Debug";
        case LOG_FLAG_VERBOSE:
            return outputIcon ? "\U0001F41E" : "Verbose";
    }
    return "";
}

std::string ATLogFormatter::timeText(double timestamp) {
    if (!(std::fabs(timestamp) < 1e15)) {
        return dateFormatter_.stringFromDate(NSDate::dateWithTimeIntervalSince1970(timestamp)); // the formatter clamps
    }
    const long long second = static_cast<long long>(std::floor(timestamp));
    const std::uint64_t zone = NSTimeZone::deviceZoneGeneration();
    std::lock_guard lock(cacheMutex_);
    if (cachedText_.empty() || second != cachedSecond_ || zone != cachedZoneGeneration_) {
        cachedText_ = dateFormatter_.stringFromDate(NSDate::dateWithTimeIntervalSince1970(static_cast<double>(second)));
        cachedSecond_ = second;
        cachedZoneGeneration_ = zone;
    }
    return cachedText_;
}

std::optional<std::string> ATLogFormatter::formatLogMessage(const LogMessage& message) {
    std::string line = markForFlag(message.flag, outputIcon_);
    line += ' ';
    line += timeText(message.timestamp);
    line += " | ";
    line += message.message;
    line += ' ';
    return line;
}
