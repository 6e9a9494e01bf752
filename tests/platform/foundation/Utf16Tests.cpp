// UTF-16 counting and cutting of UTF-8 text, with ill-formed input.
#include "foundation/Utf16.h"

#include <gtest/gtest.h>

namespace {

const std::string kReplacement = "\xEF\xBF\xBD";

TEST(Utf16, LengthCountsUtf16UnitsAndOneUnitPerIllFormedSequence) {
    const struct {
        std::string text;
        std::size_t units;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"张三", 2},
        {"😀", 2},
        {"a😀b", 4},
        {"\xFF", 1},
        {"\xE4\xB8", 1},     // a three-byte sequence cut short
        {"\xED\xA0\x80", 3}, // an encoded surrogate: each byte is ill-formed on its own
        {"\xC0\xAF", 2},     // an overlong "/"
        {"\xF0\x9F\x98"
         "a",
         2}, // a cut four-byte sequence, then "a"
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf16::length(c.text), c.units) << c.text;
}

TEST(Utf16, SanitizeReplacesIllFormedSequencesAndKeepsGoodText) {
    EXPECT_EQ(Utf16::sanitize("a\xFF"
                              "b"),
              "a" + kReplacement + "b");
    EXPECT_EQ(Utf16::sanitize("\xF0\x9F\x98"), kReplacement);
    EXPECT_EQ(Utf16::sanitize("张😀" + kReplacement), "张😀" + kReplacement);
    EXPECT_TRUE(Utf16::isValidUtf8("张😀" + kReplacement));
    EXPECT_FALSE(Utf16::isValidUtf8("\xED\xA0\x80"));
}

TEST(Utf16, ConvertsBothWaysAndReplacesLoneSurrogates) {
    EXPECT_EQ(Utf16::fromUtf8("a张😀"), u"a张\U0001F600");
    EXPECT_EQ(Utf16::toUtf8(u"a张\U0001F600"), "a张😀");
    EXPECT_EQ(Utf16::toUtf8(std::u16string(u"\xD800x")), kReplacement + "x");
    EXPECT_EQ(Utf16::toUtf8(std::u16string(u"x\xDC00")), "x" + kReplacement);
    EXPECT_EQ(Utf16::fromUtf8("\xFF"), u"\uFFFD");
}

TEST(Utf16, SubstringNeverSplitsASurrogatePair) {
    // Units: a 0, 😀 1-2, b 3, 张 4.
    const std::string text = "a😀b张";
    const struct {
        NSRange range;
        std::string expected;
    } cases[] = {
        {{0, 1}, "a"},  {{1, 2}, "😀"},           {{1, 1}, ""}, // the end falls inside the pair: the pair is dropped
        {{2, 1}, "😀"},                                         // the start falls inside the pair: the pair is kept
        {{2, 2}, "😀b"}, {{3, 10}, "b张"},                      // clamped to the text
        {{10, 1}, ""},  {{0, NSNotFound}, text}, {{4, SIZE_MAX}, "张"}, // no overflow of location + length
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf16::substring(text, c.range), c.expected) << c.range.location << "," << c.range.length;
    }
}

TEST(Utf16, TruncateCutsToWholeCodePointsAndCleansIllFormedInput) {
    EXPECT_EQ(Utf16::truncate("😀😀", 3), "😀");
    EXPECT_EQ(Utf16::truncate("😀😀", 4), "😀😀");
    EXPECT_EQ(Utf16::truncate("abc", 0), "");
    EXPECT_EQ(Utf16::truncate("\xFF\xFF"
                              "ab",
                              3),
              kReplacement + kReplacement + "a");
}

TEST(Utf16, TrimTakesUnicodeWhiteSpaceAndLineBreaksOffBothEnds) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {" \t\r\n a b \n", "a b"},
        {"\u3000\u00A0\u2003张 三\u2028\u2029\u0085\u202F\u205F\u1680\v\f", "张 三"}, // inner space kept
        {"\u3000\u3000", ""},
        {"", ""},
        {"\u200B\u200Bx", "\u200B\u200Bx"}, // a zero-width space is not white space
        {"\xFF x \xFF", "\xFF x \xFF"},     // ill-formed bytes are no white space and stay as they are
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf16::trimWhitespaceAndNewlines(c.in), c.out) << c.in;
}

} // namespace
