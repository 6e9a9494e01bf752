// Attributed text, layout with both engines, and labels.
#include "UikitTestSupport.h"
#include "uikit/controls/UILabel.h"
#include "uikit/drawing/CGContext.h"
#include "uikit/text/NSAttributedString.h"
#include "uikit/text/PangoTextEngine.h"
#include "uikit/text/TextLayout.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>

namespace {
NSAttributes fontOf(double size) {
    NSAttributes a;
    a.font = UIFont::systemFontOfSize(size);
    return a;
}
} // namespace

// Red over units 1 to 3 covers "b" and the emoji, which splits the single run into "a", "b😀" and
// "cd".
TEST(NSAttributedString, RunsFollowEditsInUtf16Ranges) {
    NSAttributedString s("ab😀cd", fontOf(10)); // the emoji is two UTF-16 units
    ASSERT_EQ(s.length(), 6u);
    NSAttributes red;
    red.foregroundColor = UIColor::redColor();
    s.addAttributes(red, NSMakeRange(1, 3));
    ASSERT_EQ(s.runs().size(), 3u);
    EXPECT_EQ(s.runs()[1].range, NSMakeRange(1, 3));
    EXPECT_EQ(s.runs()[1].attributes.font, UIFont::systemFontOfSize(10)); // merged, not replaced
    // A range ending inside the pair keeps the pair whole.
    EXPECT_EQ(s.attributedSubstringFromRange(NSMakeRange(0, 3)).string(), "ab");
    // The new text takes the attributes of the first character it replaces, the uncoloured "a",
    // not those of the red "b". That is why "xyz" forms a run of its own, 0 to 2, and the red run
    // shrinks to the emoji's two units at 3.
    s.replaceCharactersInRange(NSMakeRange(0, 2), "xyz");
    EXPECT_EQ(s.string(), "xyz😀cd");
    EXPECT_EQ(s.runs()[0].range, NSMakeRange(0, 3));
    EXPECT_EQ(s.runs()[1].range, NSMakeRange(3, 2));
    // Removing the emoji takes the last red text with it. Index 3 is then "c", which was not
    // coloured and must not inherit the colour of its deleted neighbour.
    s.deleteCharactersInRange(NSMakeRange(3, 2));
    EXPECT_EQ(s.string(), "xyzcd");
    EXPECT_FALSE(s.attributesAtIndex(3).foregroundColor.has_value());
}

TEST(NSAttributedString, AppendingEqualsReplacingAtTheEnd) {
    // Appending takes a shortcut past the runs already there; it must give the runs the general replace gives.
    NSAttributes red = fontOf(10);
    red.foregroundColor = UIColor::redColor();
    NSAttributedString mixed("ab", fontOf(10));
    mixed.appendAttributedString(NSAttributedString("cd", red));
    // The set covers empty strings with and without a font, a single run, a surrogate pair and two
    // runs. Pairing them also makes joins where the touching runs have equal attributes, as in
    // mixed + "y😀", and joins where they differ, as in "x" + "y😀".
    const NSAttributedString cases[] = {NSAttributedString(), NSAttributedString("", fontOf(10)),
                                        NSAttributedString("x", fontOf(10)), NSAttributedString("y😀", red), mixed};
    for (const auto& head : cases)
        for (const auto& tail : cases) {
            // Both results start as copies of head, because the edits change the string in place
            // and the array serves the later pairs too.
            NSAttributedString appended = head, replaced = head;
            appended.appendAttributedString(tail);
            replaced.replaceCharactersInRange(NSMakeRange(replaced.length(), 0), tail);
            EXPECT_EQ(appended, replaced) << head.string() << " + " << tail.string();
        }
    ASSERT_EQ(mixed.runs().size(), 2u);
    EXPECT_EQ(mixed.runs()[1].range, NSMakeRange(2, 2));
}

// The fixture holds the fixed metrics in place while a test runs, so sizes can be worked out by
// hand. A test that switches to Pango does so with a local scope, which ends before this member is
// destroyed.
class FixedText : public ::testing::Test {
protected:
    FixedTextScope scope;
};

TEST_F(FixedText, MeasuresByTheDocumentedAdvances) {
    // Latin 0.5 x size, CJK and emoji 1.0 x size, line height 1.2 x size, kerning after each character.
    NSAttributedString s("ab中文😀", fontOf(10));
    // Two letters at 5 and three wide characters at 10 make 40. The emoji counts once although it
    // is two UTF-16 units.
    EXPECT_EQ(s.size(), CGSizeMake(40, 12));
    NSAttributes kerned = fontOf(10);
    kerned.kern = 1;
    // Three advances of 5 plus three kerns of 1 make 18, so the last character is followed by its
    // kern as well.
    EXPECT_EQ(NSAttributedString("abc", kerned).size(), CGSizeMake(18, 12));
    // Line spacing goes between lines, not after the last.
    NSAttributes spaced = fontOf(10);
    NSParagraphStyle p;
    p.lineSpacing = 4;
    spaced.paragraphStyle = p;
    // Six ideographs of 10 pt in a width of 30 give two lines of three, with the spacing counted
    // once between them.
    CGRect r = NSAttributedString("一二三四五六", spaced)
                   .boundingRectWithSize({30, CGFLOAT_MAX_VALUE}, NSStringDrawingUsesLineFragmentOrigin);
    EXPECT_EQ(r.size, CGSizeMake(30, 12 + 4 + 12));
    // Without line-fragment origin the text stays on one line.
    EXPECT_EQ(NSAttributedString("一二三四五六", spaced).boundingRectWithSize({30, 100}, 0).size, CGSizeMake(60, 12));
}

TEST_F(FixedText, WrapsAtWordsAndBetweenIdeographs) {
    // Lays the text out at 10 pt with no height limit and returns the content of the lines, so the
    // expectations below depend on the width and the break mode alone.
    auto lines = [](const std::string& text, double width, NSLineBreakMode mode) {
        TextLayoutOptions o;
        o.size = {width, CGFLOAT_MAX_VALUE};
        o.lineBreakMode = mode;
        std::vector<std::string> out;
        auto layout = TextLayout::make(NSAttributedString(text, fontOf(10)), o);
        for (const auto& l : layout.lines())
            out.push_back(l.content.string());
        return out;
    };
    using V = std::vector<std::string>;
    // "hello world" needs 55, so the break falls after the space, which stays at the end of the
    // first line. By characters, eight letters of 5 fill the 40 exactly and the word is cut.
    EXPECT_EQ(lines("hello world", 40, NSLineBreakMode::byWordWrapping), (V{"hello ", "world"}));
    EXPECT_EQ(lines("hello world", 40, NSLineBreakMode::byCharWrapping), (V{"hello wo", "rld"}));
    // A word wider than the line has no break of its own, so word wrapping falls back to cutting
    // it after the eighth letter.
    EXPECT_EQ(lines("abcdefghijkl", 40, NSLineBreakMode::byWordWrapping), (V{"abcdefgh", "ijkl"}));
    // "中文" takes 20 and "ab" would make it 30, past 25. The next line holds "ab中" at 20, since a
    // break is allowed between a Latin letter and an ideograph and between two ideographs.
    EXPECT_EQ(lines("中文ab中文", 25, NSLineBreakMode::byWordWrapping), (V{"中文", "ab中", "文"}));
    // A newline ends its line without appearing in the content, and two in a row leave an empty
    // line between them.
    EXPECT_EQ(lines("one\n\ntwo", 100, NSLineBreakMode::byWordWrapping), (V{"one", "", "two"}));
}

TEST_F(FixedText, TruncatesTheLastLineWithTheToken) {
    struct Case {
        NSLineBreakMode mode;
        const char* expected;
    };
    // 40 points hold six Latin letters and the ideograph-wide ellipsis.
    for (const Case& c : {Case{NSLineBreakMode::byTruncatingTail, "abcdef\u2026"},
                          Case{NSLineBreakMode::byTruncatingHead, "\u2026uvwxyz"},
                          Case{NSLineBreakMode::byTruncatingMiddle, "abc\u2026xyz"}}) {
        TextLayoutOptions o;
        o.size = {40, CGFLOAT_MAX_VALUE};
        // The one-line limit is what forces the cut, as the height is unlimited. The ellipsis
        // takes 10 of the 40 points and the remaining 30 hold six letters, which the middle mode
        // splits three and three.
        o.numberOfLines = 1;
        o.lineBreakMode = c.mode;
        auto layout = TextLayout::make(NSAttributedString("abcdefghijklmnopqrstuvwxyz", fontOf(10)), o);
        ASSERT_EQ(layout.lines().size(), 1u);
        EXPECT_EQ(layout.lines()[0].content.string(), c.expected);
        EXPECT_TRUE(layout.isTruncated());
    }
    // A custom token, and a second line cut by the height.
    TextLayoutOptions o;
    // Two lines of 12 fit in 30 and a third would need 36, so the height sets the limit without
    // numberOfLines. The token has no font of its own and still takes 10, two dots at the 10-pt
    // advance, which leaves 30 for six letters.
    o.size = {40, 30};
    o.lineBreakMode = NSLineBreakMode::byTruncatingTail;
    o.truncationToken = NSAttributedString("..");
    auto layout = TextLayout::make(NSAttributedString("aaaaaaaa bbbbbbbb cccccccc", fontOf(10)), o);
    ASSERT_EQ(layout.lines().size(), 2u);
    EXPECT_EQ(layout.lines()[1].content.string(), "bbbbbb..");
    // The range counts source text and leaves the token out: it starts at 9, after eight letters
    // and a space, and covers the six letters kept.
    EXPECT_EQ(layout.lines()[1].range, NSMakeRange(9, 6));
}

TEST_F(FixedText, LinesRunsIndexAndRectangles) {
    NSAttributedString s("ab", fontOf(10));
    NSAttributes link = fontOf(20);
    link.link = "https://example.com";
    // The second half is twice the size, so the line has two runs and takes its height and
    // baseline from the larger one.
    s.appendString("cd", link);
    TextLayoutOptions o;
    o.alignment = NSTextAlignment::center;
    o.size = {100, CGFLOAT_MAX_VALUE};
    auto layout = TextLayout::make(s, o);
    ASSERT_EQ(layout.lines().size(), 1u);
    const auto& line = layout.lines()[0];
    EXPECT_EQ(line.width, 30);                   // 2 x 5 + 2 x 10
    EXPECT_EQ(line.origin, CGPointMake(35, 20)); // centred; baseline at the 20 pt ascent
    EXPECT_EQ(line.typographicBounds(), CGRectMake(35, 0, 30, 24));
    ASSERT_EQ(line.runs.size(), 2u);
    EXPECT_EQ(line.runs[1].range, NSMakeRange(2, 2));
    // The run's x is measured from the start of the line, not from the container; adding the line
    // origin of 35 gives the 45 of the rectangle below.
    EXPECT_EQ(line.runs[1].x, 10);
    // Points are in container coordinates. x 36 is 1 into the line and hits "a", x 56 is 21 in and
    // hits "d", which spans 20 to 30, and x 10 lies left of the centred text and hits nothing.
    EXPECT_EQ(layout.characterIndexAtPoint({36, 10}), 0u);
    EXPECT_EQ(layout.characterIndexAtPoint({56, 10}), 3u);
    EXPECT_EQ(layout.characterIndexAtPoint({10, 10}), NSNotFound);
    // Unlike the character lookup, the caret lookup takes a point beyond the text and answers with
    // the nearest end, here 4, after the last character.
    EXPECT_EQ(layout.caretIndexAtPoint({200, 10}), 4u);
    auto rects = layout.rectsForRange(NSMakeRange(2, 2));
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], CGRectMake(45, 0, 20, 24));
}

TEST_F(FixedText, AttachmentsTakeTheirBounds) {
    // A y of -4 puts the square 4 below the baseline, which leaves 12 of its 16 points above it.
    // Both exceed what the 10-pt letter needs, so the square alone decides the line height; the
    // width is 5 + 16.
    auto attachment = NSTextAttachment::create(nullptr, CGRectMake(0, -4, 16, 16));
    NSAttributedString s("a", fontOf(10));
    s.appendAttributedString(NSAttributedString::attributedStringWithAttachment(attachment));
    auto layout = TextLayout::make(s, {});
    EXPECT_EQ(layout.usedSize(), CGSizeMake(21, 16)); // ascent max(10, 12), descent max(2, 4)
}

TEST_F(FixedText, LabelSizesShrinksAndPlacesItsText) {
    auto label = UILabel::create(CGRectMake(0, 0, 100, 50));
    label->setFont(UIFont::systemFontOfSize(10));
    label->setText("hello world again");
    // Seventeen characters at 5 pt make 85 on the label's default single line.
    EXPECT_EQ(label->intrinsicContentSize(), CGSizeMake(85, 12));
    label->setNumberOfLines(0);
    // The widest line counts as 25, not 30, so the space left at the end of a wrapped line adds
    // nothing to the width.
    EXPECT_EQ(label->sizeThatFits({50, 0}), CGSizeMake(25, 36)); // "hello " / "world " / "again"
    // At 60 wide "hello world" fits with its 55 points and "again" follows, giving two lines of
    // 12. The limit of 2 passed here takes the place of the label's own zero.
    EXPECT_EQ(label->textRectForBounds(CGRectMake(0, 0, 60, 50), 2), CGRectMake(0, 0, 55, 24));
    label->setNumberOfLines(1);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.5);
    // The scale is the width offered over the width needed: 68 / 85 is 0.8. For 20 it would be
    // about 0.24, so the minimum of 0.5 holds.
    EXPECT_DOUBLE_EQ(label->fontScaleForWidth(68), 0.8);
    EXPECT_DOUBLE_EQ(label->fontScaleForWidth(20), 0.5);
    EXPECT_FALSE(label->textLayoutForSize({68, 50}).isTruncated());
    // Where shrunk text sits: the full-size line would be 12 high, top 19, baseline 29; the 0.8 line is 9.6 high.
    const CGRect narrow = CGRectMake(0, 0, 68, 50);
    EXPECT_EQ(label->baselineAdjustment(), UIBaselineAdjustment::alignBaselines);
    // The 8-pt font has an ascent of 8, so keeping the baseline at 29 puts the top at 21. Centring
    // the 9.6-high line gives 20.2 instead, and with no adjustment the top stays at 19.
    EXPECT_NEAR(label->textDrawingOrigin(narrow).y, 29 - 8, 1e-9);
    label->setBaselineAdjustment(UIBaselineAdjustment::alignCenters);
    EXPECT_NEAR(label->textDrawingOrigin(narrow).y, (50 - 9.6) / 2, 1e-9);
    label->setBaselineAdjustment(UIBaselineAdjustment::none);
    EXPECT_NEAR(label->textDrawingOrigin(narrow).y, 19, 1e-9);
    EXPECT_NEAR(label->textDrawingOrigin(CGRectMake(0, 0, 100, 50)).y, 19, 1e-9); // fits: centred
}

TEST_F(FixedText, ShrinkingLabelsFitTheirLinesAndHeight) {
    // "hello world again" at 10 pt: 5 pt a character, 12 pt a line; "hello world" alone is 55 pt wide.
    struct Case {
        const char* what;
        int lines;
        CGSize room;
        double minimum;
        double scale;
    };
    // The expected scale is the larger one that still fits. In a 50-pt width "hello world" must
    // come down from 55, and in a height of 20 two lines must come down from 24, which asks for
    // more shrinking. With no line limit, three full-size lines would need 36 of the 30 points, so
    // the text shrinks until two lines do.
    const Case cases[] = {
        {"single line", 1, {68, 50}, 0.5, 0.8},
        {"two lines, the width decides", 2, {50, 100}, 0.3, 50.0 / 55},
        {"two lines, the height decides", 2, {50, 20}, 0.3, 20.0 / 24},
        {"any number of lines within the height", 0, {50, 30}, 0.3, 50.0 / 55},
        {"fits already", 2, {100, 50}, 0.5, 1},
        {"minimum reached", 2, {20, 12}, 0.5, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto label = UILabel::create(CGRect{{0, 0}, c.room});
        label->setFont(UIFont::systemFontOfSize(10));
        label->setText("hello world again");
        label->setNumberOfLines(c.lines);
        label->setMinimumScaleFactor(c.minimum);
        // Reads the size actually laid out from the first character shown, so the test sees the
        // result of shrinking and not the label's font, which stays at 10.
        auto shownSize = [&] {
            const TextLayout layout = label->textLayoutForSize(c.room);
            return layout.lines().empty() ? 0.0 : layout.lines().front().content.attributesAtIndex(0).font->pointSize();
        };
        EXPECT_DOUBLE_EQ(shownSize(), 10) << "shrinking is off";
        label->setAdjustsFontSizeToFitWidth(true);
        EXPECT_NEAR(shownSize(), 10 * c.scale, 0.02);
        // Once shrunk the whole text shows, unless the minimum stopped it.
        const TextLayout layout = label->textLayoutForSize(c.room);
        // A row counts as stopped by the minimum when its two numbers are equal. A new row that
        // fits exactly at its minimum would therefore be expected to hide text and would fail.
        EXPECT_EQ(layout.hasHiddenText(), c.scale == c.minimum);
        if (c.scale != c.minimum) {
            EXPECT_LE(layout.usedSize().height, c.room.height + 0.01);
        }
    }
}

TEST_F(FixedText, LabelSizesFollowTextFontWidthLinesAndEngine) {
    // Sizes are kept by what decides them; every change below must read a fresh one, and going back the kept one.
    auto label = UILabel::create();
    label->setFont(UIFont::systemFontOfSize(10));
    label->setText("abcd");
    EXPECT_EQ(label->intrinsicContentSize(), CGSizeMake(20, 12));
    label->setText("abcdef");
    EXPECT_EQ(label->intrinsicContentSize(), CGSizeMake(30, 12));
    label->setFont(UIFont::systemFontOfSize(20));
    EXPECT_EQ(label->intrinsicContentSize(), CGSizeMake(60, 24));
    label->setFont(UIFont::systemFontOfSize(10));
    // Returns to the first text and font after both have changed; a size kept under too little
    // would show up as 30 or 60 wide.
    label->setText("abcd");
    EXPECT_EQ(label->intrinsicContentSize(), CGSizeMake(20, 12));
    // Another label with the same text and font reads the same size; attributed text is measured as it is.
    auto twin = UILabel::create();
    twin->setFont(UIFont::systemFontOfSize(10));
    twin->setText("abcd");
    EXPECT_EQ(twin->intrinsicContentSize(), CGSizeMake(20, 12));
    twin->setAttributedText(NSAttributedString("abcd", fontOf(20)));
    // The attributed text brings its own 20-pt font, which wins over the label's 10: four advances
    // of 10 and a line of 24.
    EXPECT_EQ(twin->intrinsicContentSize(), CGSizeMake(40, 24));
    // The width and the line count.
    label->setText("一二三四五六");
    label->setNumberOfLines(0);
    // Three ideographs a line give two lines, and two a line give three. With a limit of 2 the
    // same width of 20 loses the third line's 12 points.
    EXPECT_EQ(label->sizeThatFits({30, 0}), CGSizeMake(30, 24));
    EXPECT_EQ(label->sizeThatFits({20, 0}), CGSizeMake(20, 36));
    label->setNumberOfLines(2);
    EXPECT_EQ(label->sizeThatFits({20, 0}), CGSizeMake(20, 24));
    // Another engine measures again.
    const CGSize fixed = label->sizeThatFits({0, 0});
    ScopedTextEngine engine(TextEngine::pango());
    const CGSize used = label->textLayoutForSize({CGFLOAT_MAX_VALUE, CGFLOAT_MAX_VALUE}).usedSize();
    const CGSize shaped = label->sizeThatFits({0, 0});
    // The label rounds sizes up to whole points. Subtracting 1e-9 first keeps a width such as
    // 24.0000000001 from becoming 25 through floating-point noise.
    EXPECT_EQ(shaped, CGSizeMake(std::ceil(used.width - 1e-9), std::ceil(used.height - 1e-9)));
    EXPECT_NE(shaped, fixed);
}

TEST_F(FixedText, AttributedLabelKeepsWhatItBuiltUntilItChanges) {
    // The label keeps its built text and sizes: an attachment resized behind it, a new colour, a new font or
    // alignment must each be seen on the next ask.
    auto chip = NSTextAttachment::create(nullptr, {0, 0, 10, 10});
    NSAttributes withChip;
    withChip.attachment = chip;
    NSAttributedString text("ab", fontOf(10));
    // U+FFFC is the character that stands for an attachment in the text. Building it by hand gives
    // the label a string that shares chip, which the test then resizes.
    text.appendAttributedString(NSAttributedString::fromUtf16(u"\uFFFC", withChip));
    auto label = UILabel::create();
    label->setFont(UIFont::systemFontOfSize(10));
    label->setAttributedText(text);
    const CGSize small = label->sizeThatFits({0, 0});
    EXPECT_EQ(label->sizeThatFits({0, 0}), small);
    // The label gets no call about this change, since it reaches the attachment through the shared
    // pointer. A kept size has to be checked against the attachment's current bounds, or the width
    // would lack the extra 30.
    chip->bounds = {0, 0, 40, 10};
    EXPECT_EQ(label->sizeThatFits({0, 0}).width, small.width + 30);
    // Setting the label's colour reaches the runs of attributed text set earlier, so the text
    // built before it cannot be reused.
    label->setTextColor(UIColor::redColor());
    EXPECT_EQ(label->attributedText().runs().front().attributes.foregroundColor, UIColor::redColor());
    // Plain text replaces the attributed string together with its attachment, leaving four letters
    // at 5.
    label->setText("abcd");
    EXPECT_EQ(label->sizeThatFits({0, 0}), CGSizeMake(20, 12));
    label->setFont(UIFont::systemFontOfSize(20));
    EXPECT_EQ(label->sizeThatFits({0, 0}), CGSizeMake(40, 24));
    EXPECT_EQ(label->attributedText().runs().front().attributes.font, UIFont::systemFontOfSize(20));
}

TEST(PangoText, ATwoLineCaptionShrinksUntilBothLinesFitItsHeight) {
    // The recent-photo caption: 60 x 34 pt, two lines of 12-pt CJK text, whose two full-size lines are taller than
    // the label.
    ScopedTextEngine engine(TextEngine::pango());
    const CGSize room{60, 34};
    auto label = UILabel::create(CGRect{{0, 0}, room});
    label->setNumberOfLines(2);
    label->setFont(UIFont::systemFontOfSize(12));
    label->setText("您可能要发送的照片:");
    // The result depends on the installed font's metrics, so the test first makes sure that there
    // is something to shrink; if not, the checks below would prove nothing.
    ASSERT_TRUE(label->textLayoutForSize(room).hasHiddenText()) << "the caption would fit without shrinking";
    label->setAdjustsFontSizeToFitWidth(true);
    const TextLayout shown = label->textLayoutForSize(room);
    EXPECT_FALSE(shown.hasHiddenText());
    // Still two lines: shrinking must use the lines allowed and not go on until the caption fits
    // on one.
    EXPECT_EQ(shown.lines().size(), 2u);
    EXPECT_LE(shown.usedSize().height, room.height + 0.01);
    const double size = shown.lines().front().content.attributesAtIndex(0).font->pointSize();
    EXPECT_LT(size, 12);
    EXPECT_GT(size, 9) << "shrunk further than the two lines need";
}

TEST(PangoText, CjkWrapsAndEmojiMeasures) {
    ScopedTextEngine engine(TextEngine::pango());
    NSAttributes a = fontOf(16);
    NSAttributedString cjk("我们的师傅都很专业，装修质量有保证，欢迎来店里看看样板间和材料。", a);
    CGRect one =
        cjk.boundingRectWithSize({CGFLOAT_MAX_VALUE, CGFLOAT_MAX_VALUE}, NSStringDrawingUsesLineFragmentOrigin);
    CGRect wrapped = cjk.boundingRectWithSize({200, CGFLOAT_MAX_VALUE}, NSStringDrawingUsesLineFragmentOrigin);
    EXPECT_GT(one.size.width, 400); // about 31 ideographs of about 16 points
    EXPECT_LE(wrapped.size.width, 200);
    // About 496 points of text in a width of 200 need at least three lines.
    EXPECT_GE(wrapped.size.height, one.size.height * 3);
    CGSize emoji = NSAttributedString("😀", a).size();
    EXPECT_GT(emoji.width, 10);
    EXPECT_LT(emoji.width, 32);
    EXPECT_GT(UIFont::systemFontOfSize(16).lineHeight(), 16);
    // Index at a point agrees with the measured carets.
    TextLayoutOptions o;
    auto layout = TextLayout::make(NSAttributedString("ab😀c", a), o);
    const auto& line = layout.lines().at(0);
    // caretX is indexed by UTF-16 offset. The emoji starts at caret 2 and takes two units, so "c"
    // starts at caret 4; one point to the right of a caret lies inside the character that follows
    // it.
    EXPECT_EQ(layout.characterIndexAtPoint({line.caretX[2] + 1, 5}), 2u);
    EXPECT_EQ(layout.characterIndexAtPoint({line.caretX[4] + 1, 5}), 4u);
}

namespace {
// What a fresh thread's engine gives for a line: its measure and the bytes of it drawn at 2x.
struct ThreadText {
    LineMeasure measure;
    std::vector<unsigned char> pixels;
};

// Uses the Pango engine directly instead of the current one, so it can run on a new thread without
// a scope around it.
ThreadText measureAndDraw(const NSAttributedString& line) {
    ThreadText out;
    out.measure = TextEngine::pango().measureLine(line);
    auto ctx = CGContext::createBitmap(CGSizeMake(160, 24), 2);
    TextEngine::pango().drawLine(line, *ctx, CGPointMake(0, 18));
    cairo_surface_t* surface = cairo_get_target(ctx->cairo());
    // Cairo may still hold back drawing, so the surface is flushed before its memory is read.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Copies whole rows, stride included, because the bytes have to outlive the bitmap context.
    out.pixels.assign(data, data + cairo_image_surface_get_stride(surface) * cairo_image_surface_get_height(surface));
    return out;
}
} // namespace

TEST(PangoText, AStateMadeAheadMeasuresAndDrawsAsTheThreadsOwn) {
    NSAttributes bold;
    bold.font = UIFont::boldSystemFontOfSize(15);
    NSAttributedString line("明天上午 OK 09:30", fontOf(15));
    line.appendAttributedString(NSAttributedString(" 工地", bold));
    ThreadText own;
    // A new thread starts with no text state of its own, which makes this the reference. Joining
    // at once keeps the captured locals alive for the thread and ends it before its result is
    // read.
    std::thread([&] { own = measureAndDraw(line); }).join();
    ThreadText ahead;
    std::thread([&] {
        // Made ahead with other fonts and text than the line's, and taken over by the thread's first use.
        PangoTextEngine::prepareFontsAhead({UIFont::systemFontOfSize(12), UIFont::systemFontOfSize(15)}, "瓷砖 ab", 2);
        // The line also uses bold 15, which was not among the fonts prepared, so the state made
        // ahead has to serve fonts it has not seen with the same results.
        ahead = measureAndDraw(line);
    }).join();
    EXPECT_EQ(ahead.measure.width, own.measure.width);
    EXPECT_EQ(ahead.measure.ascent, own.measure.ascent);
    EXPECT_EQ(ahead.measure.caretX, own.measure.caretX);
    ASSERT_FALSE(own.pixels.empty());
    // Two blank bitmaps would compare equal, so some byte must differ from zero before the
    // comparison of pixels means anything.
    EXPECT_NE(std::count(own.pixels.begin(), own.pixels.end(), 0), std::ptrdiff_t(own.pixels.size()))
        << "nothing drawn";
    EXPECT_EQ(ahead.pixels, own.pixels);
}
