// ATLogFormatter: the app's log line, "<mark> <yyyy/MM/dd HH:mm:ss> | <message> ", for the console and the file.
//
// The mark is the level's icon ("🔥", "⚠️", "ℹ️", "📣", "🐞") or word ("Error", "Warning", "Info", "Debug",
// "Verbose"); the time is the call's wall time in the device locale and time zone. One formatter serves both loggers
// from the writer and the calling threads at once (its date formatter locks itself).
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "foundation/LogFormatter.h"
#include "foundation/NSDateFormatter.h"

class ATLogFormatter : public LogFormatter {
public:
    // initWithOutputIcon:
    explicit ATLogFormatter(bool outputIcon);

    bool outputIcon() const { return outputIcon_; }
    const NSDateFormatter& dateFormatter() const { return dateFormatter_; }

    std::optional<std::string> formatLogMessage(const LogMessage& message) override;

    // The mark of `flag` ("" for a value that is not one of the five flags).
    static std::string markForFlag(LogFlag flag, bool outputIcon);

private:
    // The time text for the second of `timestamp`; the last one is kept, as lines come many to a second.
    std::string timeText(double timestamp);

    const bool outputIcon_;
    NSDateFormatter dateFormatter_{"yyyy/MM/dd HH:mm:ss"};
    std::mutex cacheMutex_;
    long long cachedSecond_ = 0;
    std::uint64_t cachedZoneGeneration_ = 0;
    std::string cachedText_; // empty: nothing cached
};
