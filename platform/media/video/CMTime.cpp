/*
 * Does arithmetic on times kept as an integer value over a timescale. Sums and differences first
 * bring both operands to the larger timescale through CMTimeConvertScale, the place where rounding
 * enters. An invalid operand makes a computed time invalid, while comparison still gives it a
 * place in the order.
 */
#include "media/video/CMTime.h"

#include <cmath>
#include <limits>

CMTime CMTimeMakeWithSeconds(double seconds, std::int32_t preferredTimescale) {
    if (!std::isfinite(seconds) || preferredTimescale <= 0)
        return kCMTimeInvalid;
    double ticks = std::round(seconds * preferredTimescale);
    constexpr double kMax = 9.0e18;
    // The bound lies just under the 64-bit maximum, about 9.22e18, keeping the cast below defined.
    if (ticks > kMax || ticks < -kMax)
        return kCMTimeInvalid;
    return CMTimeMake(static_cast<std::int64_t>(ticks), preferredTimescale);
}

double CMTimeGetSeconds(CMTime time) {
    // Invalid reads as 0, the same as a true zero, so check validity first where that matters.
    if (!CMTIME_IS_VALID(time))
        return 0;
    return static_cast<double>(time.value) / time.timescale;
}

int CMTimeCompare(CMTime a, CMTime b) {
    bool va = CMTIME_IS_VALID(a), vb = CMTIME_IS_VALID(b);
    // Invalid times equal each other and sort before every valid one.
    if (!va || !vb)
        return va == vb ? 0 : (va ? 1 : -1);
    // Cross-multiplied in 128 bits so that large values of different scales compare exactly.
    __int128 l = static_cast<__int128>(a.value) * b.timescale;
    __int128 r = static_cast<__int128>(b.value) * a.timescale;
    return l < r ? -1 : (l > r ? 1 : 0);
}

namespace {

CMTime combine(CMTime a, CMTime b, int sign) {
    if (!CMTIME_IS_VALID(a) || !CMTIME_IS_VALID(b))
        return kCMTimeInvalid;
    // For example, 1/30 + 1/600 becomes 20/600 + 1/600 = 21/600.
    std::int32_t scale = a.timescale >= b.timescale ? a.timescale : b.timescale;
    CMTime ca = CMTimeConvertScale(a, scale), cb = CMTimeConvertScale(b, scale);
    return CMTimeMake(ca.value + sign * cb.value, scale);
}

} // namespace

CMTime CMTimeAdd(CMTime a, CMTime b) {
    return combine(a, b, 1);
}

CMTime CMTimeSubtract(CMTime a, CMTime b) {
    return combine(a, b, -1);
}

CMTime CMTimeConvertScale(CMTime time, std::int32_t timescale) {
    if (!CMTIME_IS_VALID(time) || timescale <= 0)
        return kCMTimeInvalid;
    if (time.timescale == timescale)
        return time;
    __int128 scaled = static_cast<__int128>(time.value) * timescale;
    __int128 half = time.timescale / 2;
    // Division truncates toward zero, so adding half with the matching sign rounds to nearest:
    // -1/2 at scale 3 gives (-3 - 1) / 2 = -2.
    __int128 q = (scaled >= 0 ? scaled + half : scaled - half) / time.timescale;
    CMTime out = CMTimeMake(static_cast<std::int64_t>(q), timescale);
    if (q * time.timescale != scaled)
        out.flags |= kCMTimeFlags_HasBeenRounded;
    return out;
}
