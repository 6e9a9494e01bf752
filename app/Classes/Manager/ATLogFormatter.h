// ATLogFormatter: the app's log line, "<mark> <yyyy/MM/dd HH:mm:ss> | <message> ", for the console and the file.
//
// The mark is the level's icon ("🔥", "⚠️", "ℹ️", "📣", "🐞") or word ("Error", "Warning", "Info", "Debug",
// "Verbose"); the time is the call's wall time in the device locale and time zone. One formatter serves both loggers,
// from any thread: the time text of the last second is kept per thread, and the date formatter locks itself.
#pragma once

#include <string>
#include <string_view>

#include "foundation/LogFormatter.h"
#include "foundation/NSDateFormatter.h"

class ATLogFormatter : public LogFormatter {
public:
    // initWithOutputIcon:
    explicit ATLogFormatter(bool outputIcon);

    bool outputIcon() const { return outputIcon_; }
    const NSDateFormatter& dateFormatter() const { return dateFormatter_; }

    bool appendLogMessage(const LogMessage& message, std::string& line) override;

    // The mark of `flag` ("" for a value that is not one of the five flags).
    static std::string_view markForFlag(LogFlag flag, bool outputIcon);

private:
    // Appends the time text for the second of `timestamp`; the last second's text is kept per thread, as lines come
    // many to a second.
    void appendTimeText(double timestamp, std::string& line) const;

    const bool outputIcon_;
    NSDateFormatter dateFormatter_{"yyyy/MM/dd HH:mm:ss"};
};
