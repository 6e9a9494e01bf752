// The log line format with level marks.
#include "Classes/Manager/ATLogFormatter.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

ATLogFormatter::ATLogFormatter(bool outputIcon) : outputIcon_(outputIcon) {}

std::string_view ATLogFormatter::markForFlag(LogFlag flag, bool outputIcon) {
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

void ATLogFormatter::appendTimeText(double timestamp, std::string& line) const {
    if (!(std::fabs(timestamp) < 1e15)) {
        line += dateFormatter_.stringFromDate(NSDate::dateWithTimeIntervalSince1970(timestamp)); // the formatter clamps
        return;
    }
    // Every ATLogFormatter writes the same pattern in the device zone, so one cache per thread serves them all. The
    // cache is plain bytes, never destroyed: lines logged from exit handlers, after the thread's destructors ran,
    // still find it whole.
    struct Cache {
        long long second = 0;
        std::uint64_t zoneGeneration = 0;
        std::size_t length = 0; // 0: nothing cached
        char text[64];
    };
    static_assert(std::is_trivially_destructible_v<Cache>);
    thread_local Cache cache;
    const long long second = static_cast<long long>(std::floor(timestamp));
    const std::uint64_t zone = NSTimeZone::deviceZoneGeneration();
    if (cache.length == 0 || second != cache.second || zone != cache.zoneGeneration) {
        const std::string text =
            dateFormatter_.stringFromDate(NSDate::dateWithTimeIntervalSince1970(static_cast<double>(second)));
        if (text.empty() || text.size() > sizeof cache.text) {
            line += text;
            return;
        }
        text.copy(cache.text, text.size());
        cache.length = text.size();
        cache.second = second;
        cache.zoneGeneration = zone;
    }
    line.append(cache.text, cache.length);
}

bool ATLogFormatter::appendLogMessage(const LogMessage& message, std::string& line) {
    line += markForFlag(message.flag, outputIcon_);
    line += ' ';
    appendTimeText(message.timestamp, line);
    line += " | ";
    line += message.message;
    line += ' ';
    return true;
}
