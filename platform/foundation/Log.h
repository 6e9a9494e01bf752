// Log: the process's one logging switchboard and the LOG_ERROR / LOG_WARN / LOG_INFO / LOG_DEBUG calls.
//
// Loggers are added with a level mask; a call reaches each logger whose mask holds its flag (and whose flag is in
// the call's own level). The message is formatted (fmt-style, "{}" placeholders) and stamped with the current
// Clock's wall time on the calling thread; each logger's formatter runs there too. The entries then go through one
// writer thread in call order. An error call (LOG_ERROR) waits until its entry, and everything logged before it, has
// been written and flushed; the other levels return at once. flush() waits for everything queued so far.
//
// Any thread may log. A log call never throws: a format error logs the format string itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include <spdlog/fmt/fmt.h>

#include "foundation/LogMessage.h"

class Logger;

class Log {
public:
    // Adds `logger` for the flags in `levelMask` (adding it again changes its mask).
    static void addLogger(std::shared_ptr<Logger> logger, std::uint32_t levelMask = LOG_LEVEL_ALL);
    static void removeLogger(const std::shared_ptr<Logger>& logger);
    static void removeAllLoggers();

    // The log call. `asynchronous` false waits for the entry to be written.
    static void log(bool asynchronous, std::uint32_t level, LogFlag flag, int context, const char* file,
                    const char* function, int line, std::string message);

    // Waits until every entry queued so far is written and every logger flushed.
    static void flush();

    // Formats without throwing: on a bad format the format text itself is returned.
    template <class... Args>
    static std::string format(fmt::format_string<Args...> formatText, Args&&... args) noexcept {
        try {
            return fmt::format(formatText, std::forward<Args>(args)...);
        } catch (...) {
            const fmt::string_view text = formatText;
            return std::string(text.data(), text.size());
        }
    }
};

#define QUILLORY_LOG(async, flag, ...)                                                                                 \
    ::Log::log((async), LOG_LEVEL_DEBUG, (flag), 0, __FILE__, __func__, __LINE__, ::Log::format(__VA_ARGS__))

#define LOG_ERROR(...) QUILLORY_LOG(false, LOG_FLAG_ERROR, __VA_ARGS__)
#define LOG_WARN(...) QUILLORY_LOG(true, LOG_FLAG_WARNING, __VA_ARGS__)
#define LOG_INFO(...) QUILLORY_LOG(true, LOG_FLAG_INFO, __VA_ARGS__)
#define LOG_DEBUG(...) QUILLORY_LOG(true, LOG_FLAG_DEBUG, __VA_ARGS__)
