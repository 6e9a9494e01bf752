// The date line of the report cards.
#include "MainMudule/HomePageModule/Report/ATRecommendDateRow.h"

#include "Shared/ATDateHelper.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIFont+ATAdditions.h"
#include "packages/attributed/AttributedStringBuilder.h"
#include "uikit/drawing/UIScreen.h"

#include <algorithm>

ATRecommendDateRow ATRecommendDateRow::create() {
    ATRecommendDateRow row;
    row.dateLabel = UILabel::create();
    row.dateLabel->setAdjustsFontSizeToFitWidth(true);
    row.lastView = UIView::create();
    row.lastView->setBackgroundColor(UIColor_colorWithHexString("#FF7800", 0.06));
    row.lastView->layer().setCornerRadius(10);
    row.lastLabel = UILabel::create();
    row.lastLabel->setFont(UIFont::systemFontOfSize(12));
    row.lastLabel->setTextColor(UIColor_colorWithHexString("#FF7800", 1));
    row.lastView->addSubview(row.lastLabel);
    return row;
}

void ATRecommendDateRow::config(const ATRecommendListItem& report, const UIColor& textColour) const {
    dateLabel->setAttributedText(AttributedStringBuilder()
                                     .append("推荐时间:")
                                     .font(UIFont::systemFontOfSize(15))
                                     .append(ATDateHelper::commonDisplayTime(report.ctime, true))
                                     .font(UIFont_at_regularFontOrSystemOfSize(15))
                                     .all()
                                     .color(textColour)
                                     .build());
    lastView->setHidden(report.lastTime.empty());
    lastLabel->setText(report.lastTime);
}

void ATRecommendDateRow::layout(double x, double y) const {
    const double screenWidth = UIScreen::mainScreen().bounds().size.width;
    const double dateWidth = std::min(dateLabel->sizeThatFits(CGSizeMake(1000, 19)).width, screenWidth - 135);
    dateLabel->setFrame(CGRectMake(x, y, dateWidth, 19));
    const double lastWidth = lastLabel->sizeThatFits(CGSizeMake(1000, 20)).width;
    lastView->setFrame(CGRectMake(x + dateWidth + 8, y - 0.5, lastWidth + 16, 20));
    lastLabel->setFrame(CGRectMake(8, 0, lastWidth, 20));
}
