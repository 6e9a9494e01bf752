/*
 * Converts validity dates between card digits, display text and Unix seconds. All three public
 * functions parse through secondsOf; the two that must return text fall back to kFarFuture, while
 * submittableSeconds reports the same cases as empty.
 */
#include "MainMudule/AuthModule/ATAuthDateRule.h"

#include "Shared/ATDateHelper.h"
#include "foundation/NSDateFormatter.h"

#include <cmath>

namespace ATAuthDateRule {

namespace {

std::optional<std::int64_t> secondsOf(const std::string& text, const char* pattern) {
    NSDateFormatter formatter(pattern);
    auto date = formatter.dateFromString(text);
    if (!date)
        return std::nullopt;
    return static_cast<std::int64_t>(std::trunc(date->timeIntervalSince1970));
}

// The lower bound is inclusive: 315504000 is kept, 315503999 becomes 35627788800.
std::int64_t orFarFuture(std::optional<std::int64_t> seconds) {
    return seconds && *seconds >= kEarliest ? *seconds : kFarFuture;
}

} // namespace

std::string displayTextForCardDate(const std::string& eightDigits) {
    // A text that is not exactly eight bytes long never reaches the parser and takes the
    // far-future value.
    const std::int64_t seconds =
        orFarFuture(eightDigits.size() == 8 ? secondsOf(eightDigits, "yyyyMMdd") : std::nullopt);
    return ATDateHelper::commonDisplayTime(std::to_string(seconds), false);
}

std::string secondsTextForDisplayDate(const std::string& display) {
    return std::to_string(orFarFuture(secondsOf(display, "yyyy.M.d")));
}

std::optional<std::int64_t> submittableSeconds(const std::string& display) {
    auto seconds = secondsOf(display, "yyyy.M.d");
    if (!seconds || *seconds < kEarliest)
        return std::nullopt;
    return seconds;
}

} // namespace ATAuthDateRule
