// NSRegularExpression: ICU regular expressions over UTF-8 text, with every range in UTF-16 code units.
//
// An expression is an immutable value, cheap to copy, and may be used from several threads at once (each call
// makes its own matcher). Pattern syntax is ICU's, which is the platform's: Unicode classes (\p{Han}), ranges of any code point
// ("[一-龥]"), look-around, back references. Ill-formed UTF-8 in the searched text reads as U+FFFD.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/NSRange.h"

enum NSRegularExpressionOptions : unsigned {
    NSRegularExpressionCaseInsensitive = 1 << 0,
    NSRegularExpressionAllowCommentsAndWhitespace = 1 << 1,
    NSRegularExpressionIgnoreMetacharacters = 1 << 2,
    NSRegularExpressionDotMatchesLineSeparators = 1 << 3,
    NSRegularExpressionAnchorsMatchLines = 1 << 4,
    NSRegularExpressionUseUnixLineSeparators = 1 << 5,
    NSRegularExpressionUseUnicodeWordBoundaries = 1 << 6,
};

// Kinds of text-checking results (the values are the platform's bits, so masks combine them).
enum NSTextCheckingType : std::uint64_t {
    NSTextCheckingTypeDate = 1ull << 3,
    NSTextCheckingTypeAddress = 1ull << 4,
    NSTextCheckingTypeLink = 1ull << 5,
    NSTextCheckingTypeReplacement = 1ull << 8,
    NSTextCheckingTypeCorrection = 1ull << 9,
    NSTextCheckingTypeRegularExpression = 1ull << 10,
    NSTextCheckingTypePhoneNumber = 1ull << 11,
    NSTextCheckingTypeTransitInformation = 1ull << 12,
};

// One match: the whole match at index 0, then each capture group; a group that took no part is {NSNotFound, 0}.
// Results of a data detector or made by hand also carry their kind and value (the URL of a link, the number of a
// phone number, the replacement string of a correction, the components of an address or transit information, the
// date with its time zone and duration); a regular-expression match has kind RegularExpression and no value.
struct NSTextCheckingResult {
    std::vector<NSRange> ranges;
    std::uint64_t resultType = NSTextCheckingTypeRegularExpression;
    std::string URL;
    std::string phoneNumber;
    std::string replacementString;
    std::map<std::string, std::string> components;
    std::optional<double> date; // seconds since 1970
    std::optional<std::string> timeZone;
    double duration = 0;

    static NSTextCheckingResult linkCheckingResult(NSRange range, std::string url);
    static NSTextCheckingResult phoneNumberCheckingResult(NSRange range, std::string number);
    static NSTextCheckingResult correctionCheckingResult(NSRange range, std::string replacement);
    static NSTextCheckingResult replacementCheckingResult(NSRange range, std::string replacement);
    static NSTextCheckingResult addressCheckingResult(NSRange range, std::map<std::string, std::string> components);
    static NSTextCheckingResult transitInformationCheckingResult(NSRange range,
                                                                 std::map<std::string, std::string> components);
    static NSTextCheckingResult dateCheckingResult(NSRange range, double date, std::optional<std::string> timeZone = {},
                                                   double duration = 0);

    NSRange range() const { return ranges.empty() ? NSRange{NSNotFound, 0} : ranges[0]; }
    std::size_t numberOfRanges() const { return ranges.size(); }
    NSRange rangeAtIndex(std::size_t index) const {
        return index < ranges.size() ? ranges[index] : NSRange{NSNotFound, 0};
    }
};

class NSRegularExpression {
public:
    // Nothing for a pattern ICU rejects.
    [[nodiscard]] static std::optional<NSRegularExpression> regularExpressionWithPattern(std::string_view pattern,
                                                                                         unsigned options = 0);

    const std::string& pattern() const { return pattern_; }
    unsigned options() const { return options_; }
    std::size_t numberOfCaptureGroups() const;

    // Matches that lie within `range` of the text (the whole text by default), in order, not overlapping.
    std::vector<NSTextCheckingResult> matchesInString(std::string_view text) const;
    std::vector<NSTextCheckingResult> matchesInString(std::string_view text, NSRange range) const;
    std::optional<NSTextCheckingResult> firstMatchInString(std::string_view text) const;
    std::optional<NSTextCheckingResult> firstMatchInString(std::string_view text, NSRange range) const;
    std::size_t numberOfMatchesInString(std::string_view text) const;
    // {NSNotFound, 0} without a match.
    NSRange rangeOfFirstMatchInString(std::string_view text) const;

    // True when the whole text is one match (as a "SELF MATCHES" predicate tests).
    bool matchesWholeString(std::string_view text) const;

    // Every match replaced by `templ`, where "$1" inserts a group and "\$" a literal dollar. A template that names
    // a group the pattern lacks leaves the text unchanged.
    std::string stringByReplacingMatchesInString(std::string_view text, std::string_view templ) const;

    // `text` with every metacharacter escaped, to match it literally inside a pattern.
    static std::string escapedPatternForString(std::string_view text);

private:
    NSRegularExpression() = default;
    std::vector<NSTextCheckingResult> find(std::string_view text, std::optional<NSRange> range, bool firstOnly) const;

    std::string pattern_;
    unsigned options_ = 0;
    struct Compiled;
    std::shared_ptr<const Compiled> compiled_; // shared by copies; ICU patterns are safe to share across threads
};

// The "SELF MATCHES pattern" predicate: true when the whole text matches; false for a pattern ICU rejects.
bool predicateMatches(std::string_view text, std::string_view pattern);
