// The key table of ATDetailBrandItem.
#include "MainMudule/HomePageModule/Model/ATDetailBrandItem.h"

// Ties a seller's fields to their JSON keys, in a table built once; the stores under "store" are
// ATDetailStoreItem records, which have a key table of their own.
const JsonMapper<ATDetailBrandItem>& ATDetailBrandItem::keyTable() {
    // storeTotal has its own key and is not counted from storeList, so the two can differ.
    static const JsonMapper<ATDetailBrandItem> table{
        {&ATDetailBrandItem::dataId, {"data_id"}},
        {&ATDetailBrandItem::brandId, {"brand_id"}},
        {&ATDetailBrandItem::sellerId, {"seller_id"}},
        {&ATDetailBrandItem::title, {"title"}},
        {&ATDetailBrandItem::expendMoney, {"expend_money"}},
        {&ATDetailBrandItem::surplus, {"surplus"}},
        {&ATDetailBrandItem::keepMoneyRatio, {"keep_money_ratio"}},
        {&ATDetailBrandItem::keepRatio, {"keep_ratio"}},
        {&ATDetailBrandItem::brandLogo, {"brand_logo"}},
        {&ATDetailBrandItem::isCollected, {"collect"}},
        {&ATDetailBrandItem::storeTotal, {"store_total"}},
        {&ATDetailBrandItem::storeList, {"store"}},
    };
    return table;
}
