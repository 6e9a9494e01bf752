// The data detector's patterns and the trimming of what they find.
#include "uikit/text/NSDataDetector.h"

#include "foundation/Utf16.h"

#include <algorithm>

namespace {

// Runs fixed regular expressions over the text, then settles in code what the patterns leave open:
// trailing punctuation, digit counts and overlaps. matchesInString looks for links first, then
// mail addresses, then phone numbers, and a later kind gives way where it overlaps an earlier one,
// so the order of the passes decides the result. Match ranges count UTF-16 units, so the text is
// converted once for slicing, and the slices go back to UTF-8 for the results.
const NSRegularExpression& linkPattern() {
    static const NSRegularExpression re = *NSRegularExpression::regularExpressionWithPattern(
        R"((?:(?<![A-Za-z0-9])(?:https?|ftp)://[^\s<>"\p{Cc}\x{3000}-\x{303F}\x{FF01}-\x{FF5E}]+)|(?:(?<![A-Za-z0-9.])www\.[A-Za-z0-9\-]+(?:\.[A-Za-z0-9\-]+)+(?:[/?#:][^\s<>"\p{Cc}\x{3000}-\x{303F}\x{FF01}-\x{FF5E}]*)?))",
        NSRegularExpressionCaseInsensitive);
    return re;
}
const NSRegularExpression& mailPattern() {
    static const NSRegularExpression re = *NSRegularExpression::regularExpressionWithPattern(
        R"(\b[A-Za-z0-9._%+\-]+@[A-Za-z0-9\-]+(?:\.[A-Za-z0-9\-]+)*\.[A-Za-z]{2,}\b)");
    return re;
}
const NSRegularExpression& phonePattern() {
    // The guards at both ends refuse a neighbouring letter or digit, so a run of 16 digits gives
    // no match at all rather than its first 15.
    static const NSRegularExpression re = *NSRegularExpression::regularExpressionWithPattern(
        R"((?<![\p{L}\p{N}+])\+?(?:\(\d{1,4}\)[ \-.]?)?\d(?:[ \-.]?\d){5,14}(?![\p{L}\p{N}]))");
    return re;
}

// Drops sentence punctuation and an unbalanced closing bracket from the end of a link.
std::size_t trimmedLength(const std::u16string& s) {
    std::size_t n = s.size();
    while (n > 0) {
        char16_t c = s[n - 1];
        if (c == u'.' || c == u',' || c == u';' || c == u':' || c == u'!' || c == u'?' || c == u'\'' || c == u'"') {
            --n;
            continue;
        }
        if (c == u')') {
            auto open = std::count(s.begin(), s.begin() + n, u'(');
            auto close = std::count(s.begin(), s.begin() + n, u')');
            if (close > open) {
                --n;
                continue;
            }
        }
        break;
    }
    return n;
}

std::size_t digitCount(const std::u16string& s) {
    return std::count_if(s.begin(), s.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

bool overlaps(NSRange a, const std::vector<NSTextCheckingResult>& taken) {
    for (const auto& r : taken) {
        NSRange b = r.range();
        // Ranges are half-open: 0-5 and 5-8 touch at 5 but do not overlap.
        if (a.location < NSMaxRange(b) && b.location < NSMaxRange(a))
            return true;
    }
    return false;
}

} // namespace

std::optional<NSDataDetector> NSDataDetector::dataDetectorWithTypes(std::uint64_t checkingTypes) {
    if (checkingTypes == 0)
        return std::nullopt;
    NSDataDetector d;
    d.types_ = checkingTypes;
    return d;
}

std::vector<NSTextCheckingResult> NSDataDetector::matchesInString(std::string_view text) const {
    std::vector<NSTextCheckingResult> out;
    const std::u16string u = Utf16::fromUtf8(text);
    auto sub = [&](NSRange r) { return u.substr(r.location, r.length); };
    if (types_ & NSTextCheckingTypeLink) {
        for (const auto& m : linkPattern().matchesInString(text)) {
            NSRange r = m.range();
            std::u16string s = sub(r);
            r.length = trimmedLength(s);
            if (r.length == 0)
                continue;
            std::string shown = Utf16::toUtf8(u.substr(r.location, r.length));
            std::string lower = shown;
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
            std::string url = lower.rfind("www.", 0) == 0 ? "http://" + shown : shown;
            out.push_back(NSTextCheckingResult::linkCheckingResult(r, url));
        }
        for (const auto& m : mailPattern().matchesInString(text)) {
            if (overlaps(m.range(), out))
                continue;
            out.push_back(
                NSTextCheckingResult::linkCheckingResult(m.range(), "mailto:" + Utf16::toUtf8(sub(m.range()))));
        }
    }
    if (types_ & NSTextCheckingTypePhoneNumber) {
        // A copy taken before any phone number is added, holding links and mail addresses, so
        // digits inside a web address are not reported again as a number.
        std::vector<NSTextCheckingResult> links = out;
        for (const auto& m : phonePattern().matchesInString(text)) {
            std::u16string s = sub(m.range());
            std::size_t digits = digitCount(s);
            // The pattern alone lets through 6 digits, or up to 19 when a 4-digit area code
            // precedes 15 more, so the limits are enforced here.
            if (digits < 7 || digits > 15 || overlaps(m.range(), links))
                continue;
            out.push_back(NSTextCheckingResult::phoneNumberCheckingResult(m.range(), Utf16::toUtf8(s)));
        }
    }
    // The passes append kind by kind, so text order has to be restored; accepted ranges do not
    // overlap, so no two share a start.
    std::sort(out.begin(), out.end(), [](const NSTextCheckingResult& a, const NSTextCheckingResult& b) {
        return a.range().location < b.range().location;
    });
    return out;
}
