// ATSellerTextHelper: the texts every seller row shows (the brand detail row, the store list's header, the favourite
// shop row), built once here: the money line "已累计发放奖金:¥… | 剩余悬赏金:¥…" in text black, the two ratio
// tags "奖金:…%" and "守约率:…%" in "#EC5132" (labels in the system font, figures in the app's regular font, 13 pt),
// the recommend title "一键推荐至该%d家门店" and a store's address line. Class-level operations only; main thread
// (fonts).
#pragma once

#include "MainMudule/HomePageModule/Model/ATDetailBrandItem.h"
#include "uikit/text/NSAttributedString.h"

#include <string>

class ATSellerTextHelper {
public:
    static NSAttributedString moneyLine(const ATDetailBrandItem& seller);
    static NSAttributedString bonusTag(const ATDetailBrandItem& seller);
    static NSAttributedString keepTag(const ATDetailBrandItem& seller);
    // A ratio tag "<label><figure>%" in that look; the report cards show theirs the same way.
    static NSAttributedString ratioTag(const std::string& label, const std::string& figure);
    static std::string recommendTitle(const ATDetailBrandItem& seller);
    // "%@km | %@" with the distance text and the address when the distance read as a whole number is above 0
    // ("0.6", "", "-2", "abc" show the address alone); the address alone otherwise.
    static std::string addressLine(const ATDetailStoreItem& store);
};
