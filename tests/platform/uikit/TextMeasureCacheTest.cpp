// The text engine's measure cache: least recently used eviction, a key that changes with every attribute that
// shapes text (and with nothing else), and Pango measures that follow a change of font or width.
#include "uikit/text/TextMeasureCache.h"
#include "uikit/text/NSAttributedString.h"
#include "uikit/text/TextEngine.h"

#include <gtest/gtest.h>

#include <string>

// With room for two entries, the third distinct key has to push one out. A successful find counts
// as a use, so the find of "a" decides the outcome: without it "a" would be the oldest entry and
// would go instead of "b".
TEST(TextMeasureCache, KeepsTheMostRecentlyUsedAndReplacesByKey) {
    TextMeasureCache<int> cache(2);
    cache.store("a", 1);
    cache.store("b", 2);
    ASSERT_NE(cache.find("a"), nullptr); // "a" is now the most recent
    cache.store("c", 3);                 // drops "b"
    EXPECT_EQ(cache.find("b"), nullptr);
    ASSERT_NE(cache.find("a"), nullptr);
    EXPECT_EQ(*cache.find("a"), 1);
    // Storing under a key already present replaces its value and returns the new one. The entry
    // keeps its single slot, so the size stays 2 and "a" is not pushed out.
    EXPECT_EQ(cache.store("c", 30), 30);
    EXPECT_EQ(*cache.find("c"), 30);
    EXPECT_EQ(cache.size(), 2u);
}

TEST(TextMeasureCache, KeyFollowsEveryShapingAttributeAndNoColour) {
    NSAttributes base;
    base.font = UIFont::systemFontOfSize(14);
    const std::string reference = textMeasureKey(NSAttributedString("瓷砖 tiles", base));
    struct Case {
        const char* what;
        NSAttributedString text;
        bool sameKey;
    };
    // Starts from a fresh copy of base, so a row made with it differs from the reference in one
    // attribute and a failure points at that attribute.
    auto with = [&](auto change) {
        NSAttributes a = base;
        change(a);
        return NSAttributedString("瓷砖 tiles", a);
    };
    const Case cases[] = {
        {"same text and font", NSAttributedString("瓷砖 tiles", base), true},
        {"colour only", with([](NSAttributes& a) { a.foregroundColor = UIColor::colorWithRed(1, 0, 0, 1); }), true},
        {"link only", with([](NSAttributes& a) { a.link = "https://example.invalid"; }), true},
        {"other text", NSAttributedString("瓷砖 tile", base), false},
        {"font size", with([](NSAttributes& a) { a.font = UIFont::systemFontOfSize(15); }), false},
        {"font weight", with([](NSAttributes& a) { a.font = UIFont::boldSystemFontOfSize(14); }), false},
        {"no font", NSAttributedString("瓷砖 tiles"), false},
        {"kern", with([](NSAttributes& a) { a.kern = 1.5; }), false},
        {"baseline offset", with([](NSAttributes& a) { a.baselineOffset = 2; }), false},
        {"attachment", with([](NSAttributes& a) {
             a.attachment = NSTextAttachment::create(nullptr, {0, 0, 9, 9});
         }),
         false},
    };
    // Comparing the equality with sameKey checks both directions in one loop: a false row catches
    // a key that misses an attribute, a true row one that changes needlessly and would cost extra
    // measures.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(textMeasureKey(c.text) == reference, c.sameKey);
    }
    // Two attachments that differ only in size shape differently.
    auto chip = [&](double width) {
        return textMeasureKey(with([&](NSAttributes& a) {
            a.attachment = NSTextAttachment::create(nullptr, {0, 0, width, 9});
        }));
    };
    // Both calls create their own attachment object, so equal keys show that the key follows the
    // bounds and not the identity of the object.
    EXPECT_EQ(chip(9), chip(9));
    EXPECT_NE(chip(9), chip(20));
}

TEST(TextMeasureCache, PangoMeasuresFollowFontAndWidthWhenAskedAgain) {
    ScopedTextEngine engine{TextEngine::pango()};
    TextEngine& pango = TextEngine::current();
    auto sized = [](double points) {
        NSAttributes a;
        a.font = UIFont::systemFontOfSize(points);
        return NSAttributedString("明天上午十点到工地看瓷砖 tiles and grout", a);
    };
    const double small = pango.measureLine(sized(14)).width;
    const double large = pango.measureLine(sized(20)).width;
    // The sizes differ by 20 / 14, about 1.43; asking for 1.3 leaves room for real font metrics
    // that do not scale exactly.
    EXPECT_GT(large, small * 1.3);
    // The small size is asked for again after the large one. A key that left out the font would
    // hand back the 20-pt width here.
    EXPECT_EQ(pango.measureLine(sized(14)).width, small);
    EXPECT_EQ(pango.measureLine(sized(20)).width, large);

    // The text and font stay the same and the width alone changes, so a result kept without its
    // width would give one line for 80 as well.
    const auto wide = pango.breakLines(sized(14), 1000, false);
    const auto narrow = pango.breakLines(sized(14), 80, false);
    EXPECT_EQ(wide.size(), 1u);
    EXPECT_GT(narrow.size(), 2u);
    EXPECT_EQ(pango.breakLines(sized(14), 1000, false).size(), wide.size());
    EXPECT_EQ(pango.breakLines(sized(14), 80, false).size(), narrow.size());
}
