// The shared report texts.
#include "MainMudule/HomePageModule/Report/ATRecommendText.h"

#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIFont+ATAdditions.h"
#include "packages/attributed/AttributedStringBuilder.h"

namespace {

UIFont regular(double size) {
    return UIFont_at_regularFontOfSize(size).value_or(UIFont::systemFontOfSize(size));
}

NSAttributedString tag(const std::string& label, const std::string& figure) {
    return AttributedStringBuilder()
        .append(label)
        .font(UIFont::systemFontOfSize(13))
        .append(figure + "%")
        .font(regular(13))
        .all()
        .color(UIColor_colorWithHexString("#EC5132", 1))
        .build();
}

} // namespace

NSAttributedString ATRecommendNameText(const ATRecommendListItem& report) {
    return AttributedStringBuilder()
        .append(report.ownerName)
        .font(UIFont::boldSystemFontOfSize(17))
        .append("(" + report.ownerPhone + ")")
        .font(regular(17))
        .all()
        .color(UIColor_textBlackColor())
        .build();
}

NSAttributedString ATRecommendAmountsText(const ATRecommendListItem& report) {
    const UIColor blue = UIColor_colorWithHexString("#5B6A91", 1), red = UIColor_colorWithHexString("#EE4133", 1);
    return AttributedStringBuilder()
        .append("成交金额:")
        .font(UIFont::boldSystemFontOfSize(15))
        .color(blue)
        .append("￥" + report.dealAmount)
        .font(regular(15))
        .color(blue)
        .append("  |  ")
        .font(UIFont::boldSystemFontOfSize(15))
        .color(blue)
        .baselineOffset(1)
        .append("奖金:")
        .font(UIFont::boldSystemFontOfSize(15))
        .color(red)
        .append("￥" + report.reportAmount)
        .font(regular(15))
        .color(red)
        .build();
}

NSAttributedString ATRecommendEarnTagText(const ATRecommendListItem& report) {
    return tag("奖金:", report.keepMoneyRatio);
}

NSAttributedString ATRecommendKeepTagText(const ATRecommendListItem& report) {
    return tag("守约率:", report.keepRatio);
}
