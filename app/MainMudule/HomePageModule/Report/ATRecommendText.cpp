// The shared report texts.
#include "MainMudule/HomePageModule/Report/ATRecommendText.h"

#include "MainMudule/HomePageModule/ATSellerTextHelper.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIFont+ATAdditions.h"
#include "packages/attributed/AttributedStringBuilder.h"

// Builds the styled texts for a report by appending pieces and styling each right after it is
// added; the ratio tags are left to ATSellerTextHelper. Style calls apply to the latest piece, so
// their order matters, and all() widens the range to give the name and the phone one colour.
NSAttributedString ATRecommendNameText(const ATRecommendListItem& report) {
    return AttributedStringBuilder()
        .append(report.ownerName)
        .font(UIFont::boldSystemFontOfSize(17))
        .append("(" + report.ownerPhone + ")")
        .font(UIFont_at_regularFontOrSystemOfSize(17))
        .all()
        .color(UIColor_textBlackColor())
        .build();
}

NSAttributedString ATRecommendAmountsText(const ATRecommendListItem& report) {
    const UIColor blue = UIColor_colorWithHexString("#5B6A91", 1), red = UIColor_colorWithHexString("#EE4133", 1);
    // Each piece needs its own font and colour, as nothing carries over from the one before. The
    // separator is raised by 1 to sit level with the text.
    return AttributedStringBuilder()
        .append("成交金额:")
        .font(UIFont::boldSystemFontOfSize(15))
        .color(blue)
        .append("￥" + report.dealAmount)
        .font(UIFont_at_regularFontOrSystemOfSize(15))
        .color(blue)
        .append("  |  ")
        .font(UIFont::boldSystemFontOfSize(15))
        .color(blue)
        .baselineOffset(1)
        .append("奖金:")
        .font(UIFont::boldSystemFontOfSize(15))
        .color(red)
        .append("￥" + report.reportAmount)
        .font(UIFont_at_regularFontOrSystemOfSize(15))
        .color(red)
        .build();
}

// Reads keepMoneyRatio, while the tag below reads keepRatio; the names are easy to swap.
NSAttributedString ATRecommendEarnTagText(const ATRecommendListItem& report) {
    return ATSellerTextHelper::ratioTag("奖金:", report.keepMoneyRatio);
}

NSAttributedString ATRecommendKeepTagText(const ATRecommendListItem& report) {
    return ATSellerTextHelper::ratioTag("守约率:", report.keepRatio);
}
