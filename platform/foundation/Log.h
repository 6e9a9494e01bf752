// Log: the process's one logging switchboard and the LOG_ERROR / LOG_WARN / LOG_INFO / LOG_DEBUG calls.
//
// Loggers are added with a level mask; a call reaches each logger whose mask holds its flag (and whose flag is in
// the call's own level). On the calling thread the message is formatted (fmt-style, "{}" placeholders, into a
// buffer on the stack) and stamped with the current Clock's wall time; then, under one lock, each logger's
// formatter appends the line to that logger's byte buffer, so each logger's lines stand in call order. One writer
// thread takes the buffers and writes each with one call per batch. An error call (LOG_ERROR) waits until its line,
// and every line logged before it to any logger, has been written and flushed; the other levels return at once.
// flush() waits for everything queued so far.
//
// Any thread may log. A log call never throws: a format error logs the format string itself. A line logged from the
// writer thread (a logger that logs while it writes) or from inside a formatter is dropped.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include <spdlog/fmt/fmt.h>

#include "foundation/LogMessage.h"

class Logger;

class Log {
public:
    // Adds `logger` for the flags in `levelMask` (adding it again changes its mask).
    static void addLogger(std::shared_ptr<Logger> logger, std::uint32_t levelMask = LOG_LEVEL_ALL);
    // Removes `logger`; lines it was given before are still written.
    static void removeLogger(const std::shared_ptr<Logger>& logger);
    static void removeAllLoggers();

    // The log call. `asynchronous` false waits for the entry to be written. `file` and `function` must live for the
    // whole process (string literals); null counts as "".
    static void log(bool asynchronous, std::uint32_t level, LogFlag flag, int context, const char* file,
                    const char* function, int line, std::string_view message);

    // Waits until every entry queued so far is written and every logger flushed.
    static void flush();

    // Formats the message (on a bad format, the format text itself) and logs it. What the LOG_ macros call.
    template <class... Args>
    static void logFormatted(bool asynchronous, std::uint32_t level, LogFlag flag, int context, const char* file,
                             const char* function, int line, fmt::format_string<Args...> formatText,
                             Args&&... args) noexcept {
        if (!(level & flag))
            return;
        fmt::memory_buffer text; // lines up to its inline size need no allocation
        try {
            fmt::format_to(fmt::appender(text), formatText, std::forward<Args>(args)...);
        } catch (...) {
            text.clear();
            const fmt::string_view raw = formatText;
            text.append(raw.data(), raw.data() + raw.size());
        }
        log(asynchronous, level, flag, context, file, function, line, std::string_view(text.data(), text.size()));
    }
};

#define QUILLORY_LOG(async, flag, ...)                                                                                 \
    ::Log::logFormatted((async), LOG_LEVEL_DEBUG, (flag), 0, __FILE__, __func__, __LINE__, __VA_ARGS__)

#define LOG_ERROR(...) QUILLORY_LOG(false, LOG_FLAG_ERROR, __VA_ARGS__)
#define LOG_WARN(...) QUILLORY_LOG(true, LOG_FLAG_WARNING, __VA_ARGS__)
#define LOG_INFO(...) QUILLORY_LOG(true, LOG_FLAG_INFO, __VA_ARGS__)
#define LOG_DEBUG(...) QUILLORY_LOG(true, LOG_FLAG_DEBUG, __VA_ARGS__)
