// ATRecommendDateRow: the date line the report row and the report detail header share: "推荐时间:<time>" and,
// 8 points to its right, the orange badge of the last follow-up time, hidden when the report has none. The owner adds
// the two views where its subview order wants them.
//
// Main thread only.
#pragma once

#include "MainMudule/HomePageModule/Model/ATRecommendListItem.h"
#include "uikit/controls/UILabel.h"
#include "uikit/drawing/UIColor.h"
#include "uikit/views/UIView.h"

#include <memory>

struct ATRecommendDateRow {
    std::shared_ptr<UILabel> dateLabel;
    std::shared_ptr<UIView> lastView; // holds lastLabel
    std::shared_ptr<UILabel> lastLabel;

    static ATRecommendDateRow create();
    // The texts of `report`, the date in `textColour`.
    void config(const ATRecommendListItem& report, const UIColor& textColour) const;
    // Places the line, 19 points high, at (`x`, `y`); the date keeps at most the screen's width less 135.
    void layout(double x, double y) const;
};
