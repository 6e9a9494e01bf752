// CMTime: a rational time (value / timescale) as the media layer passes it, with the platform's helpers.
//
// Plain value type; no threading rules of its own.
#pragma once

#include <cstdint>

enum CMTimeFlags : std::uint32_t {
    kCMTimeFlags_Valid = 1u << 0,
    kCMTimeFlags_HasBeenRounded = 1u << 1,
    kCMTimeFlags_PositiveInfinity = 1u << 2,
    kCMTimeFlags_NegativeInfinity = 1u << 3,
    kCMTimeFlags_Indefinite = 1u << 4,
};

struct CMTime {
    std::int64_t value = 0;
    std::int32_t timescale = 0;
    std::uint32_t flags = 0;
    std::int64_t epoch = 0;
};

inline constexpr CMTime kCMTimeZero{0, 1, kCMTimeFlags_Valid, 0};
inline constexpr CMTime kCMTimeInvalid{0, 0, 0, 0};
inline constexpr CMTime kCMTimePositiveInfinity{0, 0, kCMTimeFlags_Valid | kCMTimeFlags_PositiveInfinity, 0};

inline constexpr CMTime CMTimeMake(std::int64_t value, std::int32_t timescale) {
    return CMTime{value, timescale, timescale > 0 ? std::uint32_t(kCMTimeFlags_Valid) : 0u, 0};
}
// `seconds` rounded to the nearest tick of `preferredTimescale`; NaN or a timescale of 0 or less gives an invalid time.
CMTime CMTimeMakeWithSeconds(double seconds, std::int32_t preferredTimescale);
// Seconds as a double; 0 for an invalid time.
double CMTimeGetSeconds(CMTime time);
inline bool CMTIME_IS_VALID(CMTime time) {
    return (time.flags & kCMTimeFlags_Valid) != 0 && time.timescale > 0;
}
// -1, 0 or 1 as a is before, at or after b (an invalid time sorts before every valid one).
int CMTimeCompare(CMTime a, CMTime b);
CMTime CMTimeAdd(CMTime a, CMTime b);
CMTime CMTimeSubtract(CMTime a, CMTime b);
// `time` expressed in `timescale`, rounded to the nearest tick.
CMTime CMTimeConvertScale(CMTime time, std::int32_t timescale);

struct CMTimeRange {
    CMTime start = kCMTimeZero;
    CMTime duration = kCMTimeZero;
};
