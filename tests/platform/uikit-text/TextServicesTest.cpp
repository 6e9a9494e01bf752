// The text services under the rich-text label: data detection, framesetters, frames and lines, layout-manager
// rectangles, accessibility frames and the transaction flush.
#include "platform/uikit/UikitTestSupport.h"
#include "uikit/drawing/CATransaction.h"
#include "uikit/text/CTFramesetter.h"
#include "uikit/text/NSDataDetector.h"
#include "uikit/text/NSLayoutManager.h"
#include "uikit/views/UIAccessibility.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

namespace {

// One match in the form the tests compare: the substring its range covers, and a single string
// that stands for either kind of result, so links and phone numbers can share one table.
struct Found {
    std::string text; // matched text
    std::string value;
};

std::vector<Found> detect(const std::string& s) {
    auto d = NSDataDetector::dataDetectorWithTypes(NSTextCheckingTypeLink | NSTextCheckingTypePhoneNumber);
    std::vector<Found> out;
    std::u16string u = NSAttributedString(s).utf16();
    for (const auto& r : d->matchesInString(s)) {
        std::string shown = NSAttributedString::fromUtf16(u.substr(r.range().location, r.range().length)).string();
        // Only two types are requested, so whatever is not a link is taken as a phone number and
        // gets a "tel:" prefix.
        out.push_back({shown, r.resultType == NSTextCheckingTypeLink ? r.URL : "tel:" + r.phoneNumber});
    }
    return out;
}

// Puts one system font over the whole string. The default of 10 points is the size the expected
// widths and heights below are worked out for.
NSAttributedString text(const std::string& s, double size = 10) {
    NSAttributes a;
    a.font = UIFont::systemFontOfSize(size);
    return NSAttributedString(s, a);
}

} // namespace

TEST(DataDetector, FindsLinksAndWholePhoneNumbers) {
    struct Case {
        std::string input;
        std::vector<std::pair<std::string, std::string>> expected; // shown text, value
    } cases[] = {
        {"see https://a.example/x?y=1.", {{"https://a.example/x?y=1", "https://a.example/x?y=1"}}},
        {"go www.example.com now", {{"www.example.com", "http://www.example.com"}}},
        {"wwwxexample.com", {}}, // "www" must be followed by a literal dot
        {"(http://a.example/b)", {{"http://a.example/b", "http://a.example/b"}}},
        {"mail me@x.example", {{"me@x.example", "mailto:me@x.example"}}},
        {"call 138 0013 8000 today", {{"138 0013 8000", "tel:138 0013 8000"}}},
        {"tel +86 010-6552-9988", {{"+86 010-6552-9988", "tel:+86 010-6552-9988"}}},
        {"order 12345678901234567890", {}}, // too many digits: not a number
        {"id a13800138000", {}},            // glued to a letter
        {"short 12345", {}},
        {"http://a.example/\x01x", {{"http://a.example/", "http://a.example/"}}}, // control character ends it
        {"中文http://a.example/路径 后", {{"http://a.example/路径", "http://a.example/路径"}}},
    };
    for (const auto& c : cases) {
        auto got = detect(c.input);
        // Must be an ASSERT: the loop below indexes expected by the size of got, so a surplus
        // match would read past its end.
        ASSERT_EQ(got.size(), c.expected.size()) << c.input;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, c.expected[i].first) << c.input;
            EXPECT_EQ(got[i].value, c.expected[i].second) << c.input;
        }
    }
    // With no type requested there is nothing to detect, and the factory returns a null pointer.
    EXPECT_FALSE(NSDataDetector::dataDetectorWithTypes(0));
}

TEST(Framesetter, WrapsMeasuresAndAnswersIndicesWithFixedMetrics) {
    FixedTextScope scope;
    // Ten-point glyphs are 5 wide (ASCII) and 12 high per line.
    CTFramesetter fs(text("aaaa bbbb cccc"));
    NSRange fit;
    // The full text is 14 glyphs, 70 wide, so it breaks after "bbbb": 9 * 5 = 45 wide and 2 * 12 =
    // 24 high. The {0, 0} range stands for the whole text, as the fit of 14 shows.
    CGSize s = fs.suggestFrameSizeWithConstraints({0, 0}, {50, 100000}, &fit);
    EXPECT_EQ(s, CGSizeMake(45, 24));
    EXPECT_EQ(fit, NSMakeRange(0, 14));
    CTFrame frame = fs.createFrame({0, 0}, CGRectMake(0, 0, 50, 100000));
    ASSERT_EQ(frame.lines().size(), 2u);
    // The space at index 9 is where the line breaks, so the second line starts at 10.
    EXPECT_EQ(frame.lines()[1].stringRange(), NSMakeRange(10, 4));
    EXPECT_EQ(frame.lineOrigins()[1].y, 24 - 2); // baseline: line bottom less the descent
    const CTLine& first = frame.lines()[0];
    EXPECT_EQ(first.typographicBounds(), 45);
    EXPECT_EQ(first.offsetForStringIndex(5), 25);
    // Index 5 spans 25 to 30 with its middle at 27.5, so 26 still answers 5.
    EXPECT_EQ(first.stringIndexForPosition({26, 0}), 5u);
    EXPECT_EQ(first.stringIndexForPosition({29, 0}), 6u); // past a glyph's middle: the caret after it
    // Half of the slack: (65 - 45) * 0.5.
    EXPECT_EQ(first.penOffsetForFlush(0.5, 65), 10);
    EXPECT_EQ(first.glyphRuns().size(), 1u);
    // A frame shorter than the text keeps the lines that fit; the first line always stays.
    EXPECT_EQ(fs.createFrame({0, 0}, CGRectMake(0, 0, 50, 13)).lines().size(), 1u);
}

TEST(Framesetter, FramesWrapWhereTheParagraphAsksForTruncation) {
    FixedTextScope scope;
    NSAttributes a;
    a.font = UIFont::systemFontOfSize(10);
    NSParagraphStyle p;
    // Were this mode honoured, the 45-wide text would be one cut line in a width of 30. The frame
    // breaks it at the space instead.
    p.lineBreakMode = NSLineBreakMode::byTruncatingTail;
    a.paragraphStyle = p;
    CTFramesetter fs(NSAttributedString("aaaa bbbb", a));
    EXPECT_EQ(fs.createFrame({0, 0}, CGRectMake(0, 0, 30, 100000)).lines().size(), 2u);
}

TEST(CTLineTruncation, CutsWithTheTokenAtEachEnd) {
    FixedTextScope scope;
    CTLine line = CTLine::createWithAttributedString(text("abcdefghij"), UIFont::systemFontOfSize(10));
    NSAttributedString token = text("\u2026");
    // Four letters take 20 of the 30. A fifth would leave only 5, which is too little for the
    // ellipsis, as it is not an ASCII glyph.
    auto tail = line.createTruncatedLine(30, CTLineTruncationType::end, token);
    ASSERT_TRUE(tail);
    EXPECT_EQ(tail->content().string(), "abcd\u2026");
    // The range covers the source characters that were kept; the token is in the content but not
    // in the range.
    EXPECT_EQ(tail->stringRange(), NSMakeRange(0, 4));
    auto head = line.createTruncatedLine(30, CTLineTruncationType::start, token);
    EXPECT_EQ(head->content().string(), "\u2026ghij");
    // The line is 50 wide and fits in 100, so it comes back whole and without the token.
    EXPECT_EQ(line.createTruncatedLine(100, CTLineTruncationType::end, token)->content().string(), "abcdefghij");
}

TEST(LayoutManager, BoundsACharacterRangeAcrossLines) {
    FixedTextScope scope;
    NSLayoutManager lm(text("aaaa bbbb"), {30, 100});
    // At a width of 30 "bbbb" wraps to the second line, so index 5 sits at x 0, y 12, and two
    // glyphs are 10 wide.
    EXPECT_EQ(lm.boundingRectForCharacterRange({5, 2}), CGRectMake(0, 12, 10, 12));
    // Indices 2 to 6 cover x 10 to 25 on the first line, its trailing space included, and 0 to 10
    // on the second. The result is the union of both.
    EXPECT_EQ(lm.boundingRectForCharacterRange({2, 5}), CGRectMake(0, 0, 25, 24));
    // A range that starts inside a surrogate pair widens to the pair.
    NSLayoutManager emoji(text("a😀b"), {100, 100});
    // "a" is unit 0, the emoji units 1 and 2, "b" unit 3.
    EXPECT_EQ(emoji.actualCharacterRangeForRange({2, 1}), NSMakeRange(1, 2));
}

TEST(Accessibility, FramesAreInScreenCoordinates) {
    ScopedScreen screen{ScreenProfile{}};
    auto window = UIWindow::create();
    auto holder = UIView::create(CGRectMake(10, 20, 100, 100));
    window->addSubview(holder);
    UIAccessibilityElement e(holder);
    // The rectangle is given in the holder's coordinates, so the holder's origin is added: 10 + 1
    // and 20 + 2. The size stays as it is.
    e.setAccessibilityFrame(UIAccessibilityConvertFrameToScreenCoordinates(CGRectMake(1, 2, 3, 4), *holder));
    EXPECT_EQ(e.accessibilityFrame(), CGRectMake(11, 22, 3, 4));
    EXPECT_EQ(e.accessibilityContainer(), holder);
}

TEST(Transaction, FlushIsCounted) {
    // The count is static and other tests may have raised it, so only the difference is checked.
    auto before = CATransaction::flushCount();
    CATransaction::flush();
    EXPECT_EQ(CATransaction::flushCount(), before + 1);
}
