// ICU regular expressions over UTF-8 text with UTF-16 ranges.
#include "foundation/NSRegularExpression.h"

#include <gtest/gtest.h>

namespace {

// Compiles patterns and checks matches, groups, replacements and whole-string tests, with ranges
// counted in UTF-16 units although the text is UTF-8. Most tests build their expression through
// this helper, which reports a pattern that fails to compile by name; tests of bad patterns call
// the factory directly, since there the failure is the expected answer.
NSRegularExpression make(std::string_view pattern, unsigned options = 0) {
    auto expression = NSRegularExpression::regularExpressionWithPattern(pattern, options);
    EXPECT_TRUE(expression) << pattern;
    return std::move(*expression);
}

TEST(NSRegularExpression, RangesAreInUtf16UnitsAndUnicodeClassesWork) {
    // a 0, b 1, 😀 2-3, 张 4, 三 5.
    const auto han = make("\\p{Han}+");
    EXPECT_EQ(han.rangeOfFirstMatchInString("ab😀张三cd"), NSMakeRange(4, 2));
    // The emoji takes units 0 and 1, so the match starts at 2, where counting characters would
    // give 1 and counting UTF-8 bytes 4.
    EXPECT_EQ(make("[一-龥]+").rangeOfFirstMatchInString("😀李四"), NSMakeRange(2, 2));
    EXPECT_EQ(han.rangeOfFirstMatchInString("abc"), NSMakeRange(NSNotFound, 0));
}

TEST(NSRegularExpression, CaseInsensitiveOption) {
    EXPECT_EQ(make("hello", NSRegularExpressionCaseInsensitive).rangeOfFirstMatchInString("say HeLLo"),
              NSMakeRange(4, 5));
    EXPECT_FALSE(make("hello").firstMatchInString("say HeLLo"));
}

TEST(NSRegularExpression, GroupsAllMatchesAndSearchRanges) {
    const auto first = make("(\\d+)-(x)?").firstMatchInString("12-");
    ASSERT_TRUE(first);
    // Entry 0 is the whole match and the groups follow; the optional group that took no part keeps
    // its slot as NSNotFound, so later indexes do not shift.
    EXPECT_EQ(first->ranges, (std::vector<NSRange>{{0, 3}, {0, 2}, {NSNotFound, 0}}));
    EXPECT_EQ(first->rangeAtIndex(9), NSMakeRange(NSNotFound, 0));

    const auto digits = make("\\d+");
    std::vector<NSRange> found;
    for (const auto& match : digits.matchesInString("a1bb22ccc333"))
        found.push_back(match.range());
    EXPECT_EQ(found, (std::vector<NSRange>{{1, 1}, {4, 2}, {9, 3}}));
    // Units 3 to 8 hold "b22ccc", which leaves out the 1 at unit 1 and the 333 at unit 9; the
    // result is still counted from the start of the whole string.
    const auto inRange = digits.matchesInString("a1bb22ccc333", NSMakeRange(3, 6));
    ASSERT_EQ(inRange.size(), 1u);
    EXPECT_EQ(inRange[0].range(), NSMakeRange(4, 2));
    EXPECT_TRUE(digits.matchesInString("a1", NSMakeRange(50, 5)).empty()); // a range past the end is clamped
}

TEST(NSRegularExpression, ReplacesWithTemplates) {
    EXPECT_EQ(make("(\\w+)@(\\w+)").stringByReplacingMatchesInString("me@host, you@there", "$2 at $1"),
              "host at me, there at you");
    EXPECT_EQ(make("\\s+").stringByReplacingMatchesInString("张 三  丰", ""), "张三丰");
    // The backslash makes the dollar sign literal instead of the start of a group reference.
    EXPECT_EQ(make("a").stringByReplacingMatchesInString("banana", "\\$"), "b$n$n$");
    EXPECT_EQ(make("a").stringByReplacingMatchesInString("banana", "$9"), "banana"); // no such group
}

TEST(NSRegularExpression, BadPatternsAndIllFormedTextAreValuesNotFailures) {
    EXPECT_FALSE(NSRegularExpression::regularExpressionWithPattern("("));
    EXPECT_FALSE(NSRegularExpression::regularExpressionWithPattern("[z-a]"));
    // A pattern that does not compile makes the predicate answer false.
    EXPECT_FALSE(predicateMatches("abc", "("));
    // Each ill-formed byte reads as one U+FFFD.
    EXPECT_EQ(make(".").numberOfMatchesInString("a\xFF"
                                                "b"),
              3u);
    // The literal is split because a "b" right after \xFF would be read as another hex digit.
    EXPECT_EQ(make("\\x{FFFD}")
                  .rangeOfFirstMatchInString("a\xFF"
                                             "b"),
              NSMakeRange(1, 1));
}

TEST(NSRegularExpression, PredicateMatchesTheWholeString) {
    EXPECT_TRUE(predicateMatches("abc", "a.c"));
    // A search would find "b" inside "abc", but the predicate needs the match to cover all of it.
    EXPECT_FALSE(predicateMatches("abc", "b"));
    EXPECT_TRUE(predicateMatches("", "a*"));
    EXPECT_FALSE(predicateMatches("张三\n", "^[一-龥]+$")); // "$" before a final line break is not the end
    EXPECT_TRUE(predicateMatches("13800138000", "^1[3-9]\\d{9}$"));
}

TEST(NSRegularExpression, EscapedPatternMatchesLiterally) {
    const auto literal = make(NSRegularExpression::escapedPatternForString("a.b*c(1)"));
    EXPECT_TRUE(literal.matchesWholeString("a.b*c(1)"));
    // Unescaped, the pattern would match this text: the dot takes "x", b* takes "bb" and the
    // parentheses only group the 1.
    EXPECT_FALSE(literal.matchesWholeString("axbbc1"));
}

} // namespace
