// Matching over icu::RegexPattern: the UTF-8 text is turned into UTF-16 once per call, so ranges come out in the
// units the app counts in.
#include "foundation/NSRegularExpression.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include "foundation/Utf16.h"

// The compiled pattern is made once and only read afterwards, so copies of an expression can share
// it. An ICU matcher carries the state of a search, which is why each method creates its own.
struct NSRegularExpression::Compiled {
    std::unique_ptr<icu::RegexPattern> pattern;
};

namespace {

// UnicodeString copies the units, so the local string may go away. A character beyond U+FFFF takes
// two units, and offsets in the results count both.
icu::UnicodeString toIcu(std::string_view text) {
    const std::u16string units = Utf16::fromUtf8(text);
    return icu::UnicodeString(units.data(), static_cast<int32_t>(units.size()));
}

// The length is passed explicitly because ICU's buffer need not end in a NUL.
std::string fromIcu(const icu::UnicodeString& text) {
    return Utf16::toUtf8(std::u16string_view(text.getBuffer(), static_cast<std::size_t>(text.length())));
}

// Each option is tested on its own, so options combine freely, and bits that match none of them
// are ignored.
uint32_t icuFlags(unsigned options) {
    uint32_t flags = 0;
    if (options & NSRegularExpressionCaseInsensitive)
        flags |= UREGEX_CASE_INSENSITIVE;
    if (options & NSRegularExpressionAllowCommentsAndWhitespace)
        flags |= UREGEX_COMMENTS;
    if (options & NSRegularExpressionIgnoreMetacharacters)
        flags |= UREGEX_LITERAL;
    if (options & NSRegularExpressionDotMatchesLineSeparators)
        flags |= UREGEX_DOTALL;
    if (options & NSRegularExpressionAnchorsMatchLines)
        flags |= UREGEX_MULTILINE;
    if (options & NSRegularExpressionUseUnixLineSeparators)
        flags |= UREGEX_UNIX_LINES;
    if (options & NSRegularExpressionUseUnicodeWordBoundaries)
        flags |= UREGEX_UWORD;
    return flags;
}

} // namespace

// An invalid pattern gives an empty result. The position ICU reports in parseError is not passed
// on, so callers learn only that compiling failed.
std::optional<NSRegularExpression> NSRegularExpression::regularExpressionWithPattern(std::string_view pattern,
                                                                                     unsigned options) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(toIcu(pattern), icuFlags(options), parseError, status));
    if (U_FAILURE(status) || !compiled)
        return std::nullopt;
    NSRegularExpression expression;
    expression.pattern_ = std::string(pattern);
    expression.options_ = options;
    // Everything that matches dereferences compiled_, so it is set before the expression leaves
    // this function.
    expression.compiled_ = std::make_shared<const Compiled>(Compiled{std::move(compiled)});
    return expression;
}

// The count is asked of a matcher, created without any text just for this. The whole match is not
// counted: "(a)(b)" gives 2. A failure gives 0, the same as a pattern without groups.
std::size_t NSRegularExpression::numberOfCaptureGroups() const {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(compiled_->pattern->matcher(status));
    return U_SUCCESS(status) && matcher ? static_cast<std::size_t>(matcher->groupCount()) : 0;
}

// Shared by the matching methods that return ranges. An ICU failure is not reported: the result
// holds the matches found up to then, possibly none.
std::vector<NSTextCheckingResult> NSRegularExpression::find(std::string_view text, std::optional<NSRange> range,
                                                            bool firstOnly) const {
    std::vector<NSTextCheckingResult> results;
    // The matcher refers to this string and does not copy it, so it must be a named variable that
    // outlives the matcher, not a temporary in the call.
    const icu::UnicodeString input = toIcu(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(compiled_->pattern->matcher(input, status));
    if (U_FAILURE(status) || !matcher)
        return results;
    if (range) {
        const auto length = static_cast<std::size_t>(input.length());
        // Clamps the range to the text without adding location and length, which could overflow.
        // For 10 units and the range {8, 5}, start is 8 and end is 8 + min(5, 2) = 10. A location
        // past the end gives an empty region there, which a pattern that accepts empty text can
        // still match.
        const std::size_t start = std::min(range->location, length);
        const std::size_t end = std::min(length, start + std::min(range->length, length - start));
        // The region limits the search, but offsets are still counted from the start of the whole
        // text. By ICU's defaults ^ and $ also match at the region's edges, and lookbehind does
        // not see past them.
        matcher->region(static_cast<int64_t>(start), static_cast<int64_t>(end), status);
        if (U_FAILURE(status))
            return results;
    }
    const int32_t groups = matcher->groupCount();
    // ICU moves on by itself after an empty match, so the loop ends for patterns such as "a*" too.
    while (matcher->find(status) && U_SUCCESS(status)) {
        NSTextCheckingResult result;
        result.ranges.reserve(static_cast<std::size_t>(groups) + 1);
        for (int32_t g = 0; g <= groups; ++g) {
            const int64_t start = matcher->start64(g, status);
            const int64_t end = matcher->end64(g, status);
            // A group that took no part has start -1. It keeps its slot so that the index stays
            // the group number: "(a)|(b)" on "b" gives {0, 1}, {NSNotFound, 0}, {0, 1}. Resetting
            // the status keeps a failed group from ending the search.
            if (U_FAILURE(status) || start < 0) {
                status = U_ZERO_ERROR;
                result.ranges.push_back(NSRange{NSNotFound, 0});
            } else {
                result.ranges.push_back(
                    NSRange{static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)});
            }
        }
        results.push_back(std::move(result));
        if (firstOnly)
            break;
    }
    return results;
}

std::vector<NSTextCheckingResult> NSRegularExpression::matchesInString(std::string_view text) const {
    return find(text, std::nullopt, false);
}

// The ranges returned are relative to the whole text, not to the start of `range`.
std::vector<NSTextCheckingResult> NSRegularExpression::matchesInString(std::string_view text, NSRange range) const {
    return find(text, range, false);
}

std::optional<NSTextCheckingResult> NSRegularExpression::firstMatchInString(std::string_view text) const {
    auto results = find(text, std::nullopt, true);
    if (results.empty())
        return std::nullopt;
    return std::move(results.front());
}

std::optional<NSTextCheckingResult> NSRegularExpression::firstMatchInString(std::string_view text,
                                                                            NSRange range) const {
    auto results = find(text, range, true);
    if (results.empty())
        return std::nullopt;
    return std::move(results.front());
}

// Collects each match with its ranges just to count them, so it costs as much as matchesInString.
std::size_t NSRegularExpression::numberOfMatchesInString(std::string_view text) const {
    return matchesInString(text).size();
}

// Test the location for NSNotFound, not the length for 0: an empty match has length 0 as well.
NSRange NSRegularExpression::rangeOfFirstMatchInString(std::string_view text) const {
    const auto first = firstMatchInString(text);
    return first ? first->range() : NSRange{NSNotFound, 0};
}

// Unlike a search, matches() must consume the entire text: "ab" fails on "abc". It also tries
// other alternatives to get there, so "a|ab" accepts "ab" although a search would stop at "a". An
// ICU failure counts as no match.
bool NSRegularExpression::matchesWholeString(std::string_view text) const {
    const icu::UnicodeString input = toIcu(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(compiled_->pattern->matcher(input, status));
    if (U_FAILURE(status) || !matcher)
        return false;
    const bool whole = matcher->matches(status);
    return U_SUCCESS(status) && whole;
}

// The template follows ICU's rules, where $1 inserts a group and a backslash makes the next
// character literal: "(a)(b)" with "$2$1" turns "ab" into "ba". Plain text holding either sign
// must be escaped by the caller.
std::string NSRegularExpression::stringByReplacingMatchesInString(std::string_view text, std::string_view templ) const {
    const icu::UnicodeString input = toIcu(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(compiled_->pattern->matcher(input, status));
    if (U_FAILURE(status) || !matcher)
        return Utf16::sanitize(text);
    const icu::UnicodeString replaced = matcher->replaceAll(toIcu(templ), status);
    // A template naming a group that the pattern lacks ends here, and the caller gets the text
    // back without replacements.
    if (U_FAILURE(status))
        return Utf16::sanitize(text);
    return fromIcu(replaced);
}

// Puts a backslash before each character of kMeta, so "a.b" matches only a real dot. Going byte by
// byte is fine in UTF-8, since the bytes of a multi-byte character are never ASCII. Letters must
// stay out of kMeta, because a backslash gives many of them a special meaning.
std::string NSRegularExpression::escapedPatternForString(std::string_view text) {
    static constexpr std::string_view kMeta = "\\^$.|?*+()[]{}-/";
    std::string out;
    const std::string clean = Utf16::sanitize(text);
    out.reserve(clean.size());
    for (const char c : clean) {
        if (kMeta.find(c) != std::string_view::npos)
            out += '\\';
        out += c;
    }
    return out;
}

// Compiles the pattern anew on each call, so code that tests many texts should keep an
// NSRegularExpression instead. An invalid pattern reads as no match.
bool predicateMatches(std::string_view text, std::string_view pattern) {
    const auto expression = NSRegularExpression::regularExpressionWithPattern(pattern);
    return expression && expression->matchesWholeString(text);
}

namespace {
// Puts the range in slot 0, where find() puts the whole match, so both sorts of result are read
// alike.
NSTextCheckingResult resultOf(std::uint64_t type, NSRange range) {
    NSTextCheckingResult r;
    r.ranges = {range};
    r.resultType = type;
    return r;
}
} // namespace

NSTextCheckingResult NSTextCheckingResult::linkCheckingResult(NSRange range, std::string url) {
    auto r = resultOf(NSTextCheckingTypeLink, range);
    r.URL = std::move(url);
    return r;
}
NSTextCheckingResult NSTextCheckingResult::phoneNumberCheckingResult(NSRange range, std::string number) {
    auto r = resultOf(NSTextCheckingTypePhoneNumber, range);
    r.phoneNumber = std::move(number);
    return r;
}
// Fills the same field as replacementCheckingResult; only resultType tells the two apart.
NSTextCheckingResult NSTextCheckingResult::correctionCheckingResult(NSRange range, std::string replacement) {
    auto r = resultOf(NSTextCheckingTypeCorrection, range);
    r.replacementString = std::move(replacement);
    return r;
}
NSTextCheckingResult NSTextCheckingResult::replacementCheckingResult(NSRange range, std::string replacement) {
    auto r = resultOf(NSTextCheckingTypeReplacement, range);
    r.replacementString = std::move(replacement);
    return r;
}
// Shares `components` with transitInformationCheckingResult, so readers must look at resultType
// first.
NSTextCheckingResult NSTextCheckingResult::addressCheckingResult(NSRange range,
                                                                 std::map<std::string, std::string> components) {
    auto r = resultOf(NSTextCheckingTypeAddress, range);
    r.components = std::move(components);
    return r;
}
NSTextCheckingResult
NSTextCheckingResult::transitInformationCheckingResult(NSRange range, std::map<std::string, std::string> components) {
    auto r = resultOf(NSTextCheckingTypeTransitInformation, range);
    r.components = std::move(components);
    return r;
}
// The values are stored as given, without checks, and the time zone may be absent.
NSTextCheckingResult NSTextCheckingResult::dateCheckingResult(NSRange range, double date,
                                                              std::optional<std::string> timeZone, double duration) {
    auto r = resultOf(NSTextCheckingTypeDate, range);
    r.date = date;
    r.timeZone = std::move(timeZone);
    r.duration = duration;
    return r;
}
