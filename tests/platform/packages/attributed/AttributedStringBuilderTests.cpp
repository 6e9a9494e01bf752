// Runs styled one by one, the whole text restyled without losing earlier run attributes, and UTF-16 ranges.
#include "packages/attributed/AttributedStringBuilder.h"

#include <gtest/gtest.h>

// Builds a text in one chain of calls and reads the attributes back by UTF-16 index. The order of
// the calls matters: a style goes to the run appended last, until all() widens the target to the
// whole text.
TEST(AttributedStringBuilder, StylesRunsAndTheWholeText) {
    const auto red = UIColor::redColor(), grey = UIColor::grayColor();
    auto text = AttributedStringBuilder()
                    .append("[草稿] ")
                    .color(red)
                    .font(UIFont::systemFontOfSize(14))
                    .append("😀明天")
                    .color(grey)
                    .all()
                    .lineSpacing(8)
                    .alignment(NSTextAlignment::center)
                    .build();
    EXPECT_EQ(text.string(), "[草稿] 😀明天");
    EXPECT_EQ(text.attributesAtIndex(0).foregroundColor, red);
    EXPECT_DOUBLE_EQ(text.attributesAtIndex(4).font->pointSize(), 14);
    EXPECT_EQ(text.attributesAtIndex(5).foregroundColor, grey);
    EXPECT_FALSE(text.attributesAtIndex(5).font) << "a run keeps only what was set on it";
    EXPECT_EQ(text.attributesAtIndex(7).foregroundColor, grey) << "the emoji is two UTF-16 units";
    // The first run fills units 0 to 4, the emoji 5 and 6, and the last two characters 7 and 8.
    // These indices therefore cover the start of each run and the final unit.
    for (std::size_t i : {0u, 5u, 8u}) {
        ASSERT_TRUE(text.attributesAtIndex(i).paragraphStyle);
        EXPECT_DOUBLE_EQ(text.attributesAtIndex(i).paragraphStyle->lineSpacing, 8);
        EXPECT_EQ(text.attributesAtIndex(i).paragraphStyle->alignment, NSTextAlignment::center);
    }
    EXPECT_EQ(AttributedStringBuilder().color(red).build().length(), 0u) << "styling nothing is harmless";
    // Turning the underline off again leaves no underline attribute at all, while the
    // strikethrough set before it stays.
    auto struck = AttributedStringBuilder().append("x").strikethrough().underline().underline(false).build();
    EXPECT_EQ(struck.attributesAtIndex(0).strikethroughStyle, 1);
    EXPECT_FALSE(struck.attributesAtIndex(0).underlineStyle);
}
