// The key table of ATHomePageBrandItem.
#include "MainMudule/HomePageModule/Model/ATHomePageBrandItem.h"

// Maps a brand summary to its fields and reads the price list by position. The id has two accepted
// keys, and some fields are named differently from their keys, such as tagList from "info".
const JsonMapper<ATHomePageBrandItem>& ATHomePageBrandItem::keyTable() {
    static const JsonMapper<ATHomePageBrandItem> table{
        {&ATHomePageBrandItem::dataId, {"data_id", "id"}},
        {&ATHomePageBrandItem::brandId, {"brand_id"}},
        {&ATHomePageBrandItem::brandName, {"brand_name"}},
        {&ATHomePageBrandItem::brandLogo, {"brand_logo"}},
        {&ATHomePageBrandItem::keepRatio, {"keep_ratio"}},
        {&ATHomePageBrandItem::keepMinRatio, {"keep_min_ratio"}},
        {&ATHomePageBrandItem::keepMaxRatio, {"keep_max_ratio"}},
        {&ATHomePageBrandItem::priceList, {"price"}},
        {&ATHomePageBrandItem::giveMoney, {"give_money"}},
        {&ATHomePageBrandItem::tagList, {"info"}},
        {&ATHomePageBrandItem::typeText, {"pro_label"}},
        {&ATHomePageBrandItem::styleText, {"style_label"}},
        {&ATHomePageBrandItem::utime, {"utime"}},
    };
    return table;
}

// For a list of "100", "200", "yuan" this gives "100"; an empty list never reaches front().
std::optional<std::string> ATHomePageBrandItem::pricePrice() const {
    return priceList.empty() ? std::nullopt : std::optional<std::string>(priceList.front());
}

// For the same list this gives "yuan"; entries in between are not looked at.
std::optional<std::string> ATHomePageBrandItem::priceUnit() const {
    return priceList.empty() ? std::nullopt : std::optional<std::string>(priceList.back());
}
