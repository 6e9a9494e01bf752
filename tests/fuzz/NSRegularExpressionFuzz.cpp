// NSRegularExpressionFuzz: ICU expressions over arbitrary outside text, and the compiling of arbitrary patterns.
//
// Input (FuzzedDataProvider): a pattern of up to 64 bytes, option bits, a UTF-16 range, a replacement template, and
// the rest as the searched text. The fuzzed pattern is only compiled, never matched: patterns in the app are fixed,
// and matching a hostile pattern may backtrack for ever by design. Matching uses the app's own patterns and the
// escaped form of the text itself.
// Properties: nothing throws; every match range lies inside the text (and inside the searched range); the escaped
// pattern of a well-formed text matches exactly that whole text.
#include "FuzzCheck.h"
#include "foundation/NSRegularExpression.h"
#include "foundation/Utf16.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

namespace {

void checkMatches(const NSRegularExpression& regex, const std::string& text, NSRange range) {
    const size_t units = Utf16::length(text);
    for (const auto& match : regex.matchesInString(text)) {
        const NSRange whole = match.range();
        FUZZ_CHECK(whole.location != NSNotFound && whole.location + whole.length <= units);
        FUZZ_CHECK(match.numberOfRanges() == regex.numberOfCaptureGroups() + 1);
        for (size_t i = 1; i < match.numberOfRanges(); ++i) {
            const NSRange group = match.rangeAtIndex(i);
            if (group.location != NSNotFound)
                FUZZ_CHECK(group.location + group.length <= units);
        }
    }
    if (range.location <= units && range.length <= units - range.location) {
        for (const auto& match : regex.matchesInString(text, range)) {
            const NSRange found = match.range();
            FUZZ_CHECK(found.location >= range.location &&
                       found.location + found.length <= range.location + range.length);
        }
    }
    (void)regex.numberOfMatchesInString(text);
    (void)regex.rangeOfFirstMatchInString(text);
    (void)regex.firstMatchInString(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string pattern = input.ConsumeRandomLengthString(64);
    const unsigned options = input.ConsumeIntegral<unsigned>() & 0x7f;
    const NSRange range{input.ConsumeIntegralInRange<size_t>(0, 64), input.ConsumeIntegralInRange<size_t>(0, 64)};
    const std::string templ = input.ConsumeRandomLengthString(16);
    const std::string text = input.ConsumeRemainingBytesAsString();

    if (auto compiled = NSRegularExpression::regularExpressionWithPattern(pattern, options)) {
        FUZZ_CHECK(compiled->pattern() == pattern);
        (void)compiled->numberOfCaptureGroups();
    }

    static const auto han = NSRegularExpression::regularExpressionWithPattern("([一-龥]+)[●•▪·.]?([一-龥]*)");
    static const auto words = NSRegularExpression::regularExpressionWithPattern("(\\w+)|(\\p{Han})|(\\d{3,})");
    FUZZ_CHECK(han && words);
    checkMatches(*han, text, range);
    checkMatches(*words, text, range);
    (void)han->stringByReplacingMatchesInString(text, templ);
    (void)words->stringByReplacingMatchesInString(text, templ);

    const std::string escaped = NSRegularExpression::escapedPatternForString(text);
    auto literal = NSRegularExpression::regularExpressionWithPattern(escaped);
    FUZZ_CHECK(literal.has_value());
    if (!text.empty() && Utf16::isValidUtf8(text)) {
        FUZZ_CHECK(literal->matchesWholeString(text));
        const NSRange first = literal->rangeOfFirstMatchInString(text);
        FUZZ_CHECK(first.location == 0 && first.length == Utf16::length(text));
    }
    return 0;
}
