// The short number text and text measuring.
#include "Shared/ATCalculateHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(ATCalculateHelper, FormatFloatDropsZeroDecimals) {
    // At most two decimals are shown and zeros at the end go: 2.5 keeps one, 2.25 both, and 1.234
    // is rounded to 1.23. A single-precision float holds 1e10 exactly, so its digits are exact
    // too.
    const std::pair<float, const char*> cases[] = {
        {3.0f, "3"},
        {2.5f, "2.5"},
        {2.25f, "2.25"},
        {1.234f, "1.23"},
        {0.0f, "0"},
        {-1.5f, "-1.5"},
        {0.1f, "0.1"}, // ten times 0.1f rounds to a whole 1 in single precision
        {1e10f, "10000000000"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(ATCalculateHelper::formatFloat(value), expected) << value;
    // NaN compares unequal even to itself, so no whole-number test can match it; it comes out as
    // text.
    EXPECT_EQ(ATCalculateHelper::formatFloat(std::numeric_limits<float>::quiet_NaN()), "nan");
}

TEST(ATCalculateHelper, TextSizeGrowsWithTextAndWrapsWithinTheLimit) {
    // Wide enough that the short texts stay on one line. No text engine is fixed here, so sizes
    // are compared with each other, not with set numbers.
    const CGSize wide{1000, 1000};
    const CGSize one = ATCalculateHelper::calculateTextSize("确定", wide, 14);
    const CGSize two = ATCalculateHelper::calculateTextSize("确定确定", wide, 14);
    EXPECT_GT(one.width, 0);
    EXPECT_GT(two.width, one.width);
    EXPECT_EQ(two.height, one.height);
    const CGSize narrow = ATCalculateHelper::calculateTextSize("确定确定确定确定", CGSize{40, 1000}, 14);
    EXPECT_LE(narrow.width, 40);
    EXPECT_GT(narrow.height, one.height); // wrapped onto more lines
    // Giving a point size or the system font of that size measures alike.
    EXPECT_EQ(ATCalculateHelper::calculateTextSize("确定", wide, UIFont::systemFontOfSize(14)).width, one.width);
    EXPECT_EQ(ATCalculateHelper::calculateTextSize("", wide, 14).width, 0);
}

} // namespace
