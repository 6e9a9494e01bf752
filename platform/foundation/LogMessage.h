// LogMessage: one log call as formatters see it, on the calling thread and during the call only.
//
// The message is a view of the caller's formatted text; file and function point at the call site's string literals
// (__FILE__, __func__), which live for the whole process. Copy what must outlive the call.
#pragma once

#include <cstdint>
#include <string_view>

// Level flags: a call carries one; a logger's level mask says which it takes.
enum LogFlag : std::uint32_t {
    LOG_FLAG_ERROR = 1,
    LOG_FLAG_WARNING = 2,
    LOG_FLAG_INFO = 4,
    LOG_FLAG_DEBUG = 8,
    LOG_FLAG_VERBOSE = 16,
};

// Level masks.
inline constexpr std::uint32_t LOG_LEVEL_OFF = 0;
inline constexpr std::uint32_t LOG_LEVEL_ERROR = LOG_FLAG_ERROR;
inline constexpr std::uint32_t LOG_LEVEL_WARNING = LOG_LEVEL_ERROR | LOG_FLAG_WARNING;
inline constexpr std::uint32_t LOG_LEVEL_INFO = LOG_LEVEL_WARNING | LOG_FLAG_INFO;
inline constexpr std::uint32_t LOG_LEVEL_DEBUG = LOG_LEVEL_INFO | LOG_FLAG_DEBUG; // 15
inline constexpr std::uint32_t LOG_LEVEL_VERBOSE = LOG_LEVEL_DEBUG | LOG_FLAG_VERBOSE;
inline constexpr std::uint32_t LOG_LEVEL_ALL = 0xFFFFFFFFu;

struct LogMessage {
    std::string_view message;
    std::uint32_t level = LOG_LEVEL_DEBUG; // the call's level mask
    LogFlag flag = LOG_FLAG_INFO;
    int context = 0;
    const char* file = "";     // the source file's path; never null
    const char* function = ""; // the calling function's name; never null
    int line = 0;
    double timestamp = 0; // wall time of the call, seconds since 1970 (from the current Clock)
    std::uint64_t threadId = 0;
};
