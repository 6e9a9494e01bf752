// LogMessage: one log call as loggers and formatters see it. Plain value type.
#pragma once

#include <cstdint>
#include <string>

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
    std::string message;
    std::uint32_t level = LOG_LEVEL_DEBUG; // the call's level mask
    LogFlag flag = LOG_FLAG_INFO;
    int context = 0;
    std::string file;     // the source file's path
    std::string function; // the calling function's name
    int line = 0;
    double timestamp = 0; // wall time of the call, seconds since 1970 (from the current Clock)
    std::uint64_t threadId = 0;
};
