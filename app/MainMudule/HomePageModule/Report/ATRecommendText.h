// The texts the report row and the report detail header share: the name line "<name>(<phone>)", the amounts line
// "成交金额:￥… | 奖金:￥…", and the two ratio tags "奖金:…%" and "守约率:…%".
// Main thread only (fonts).
#pragma once

#include "MainMudule/HomePageModule/Model/ATRecommendListItem.h"
#include "uikit/text/NSAttributedString.h"

NSAttributedString ATRecommendNameText(const ATRecommendListItem& report);
NSAttributedString ATRecommendAmountsText(const ATRecommendListItem& report);
NSAttributedString ATRecommendEarnTagText(const ATRecommendListItem& report);
NSAttributedString ATRecommendKeepTagText(const ATRecommendListItem& report);
