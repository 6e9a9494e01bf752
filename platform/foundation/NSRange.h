// NSRange: a span of UTF-16 code units (location and length), the unit every text range of the app is counted in.
//
// Plain value type, any thread. `NSNotFound` marks "no such location" (an unmatched group, a failed search).
#pragma once

#include <cstddef>
#include <limits>

constexpr std::size_t NSNotFound = static_cast<std::size_t>(std::numeric_limits<std::ptrdiff_t>::max());

struct NSRange {
    std::size_t location = 0;
    std::size_t length = 0;

    bool operator==(const NSRange&) const = default;
};

constexpr NSRange NSMakeRange(std::size_t location, std::size_t length) {
    return NSRange{location, length};
}

// One past the last unit of the range.
constexpr std::size_t NSMaxRange(NSRange range) {
    return range.location + range.length;
}

constexpr bool NSLocationInRange(std::size_t location, NSRange range) {
    return location >= range.location && location - range.location < range.length;
}
