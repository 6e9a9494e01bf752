// The key table of ATBrandChooseStoreListItem.
#include "MainMudule/HomePageModule/Model/ATBrandChooseStoreListItem.h"

// Ties the fields of a store that can take a report to their JSON keys, in a table built once.
const JsonMapper<ATBrandChooseStoreListItem>& ATBrandChooseStoreListItem::keyTable() {
    // The money and ratio keys are the same as in ATDetailBrandItem's table, but the two tables
    // are separate.
    static const JsonMapper<ATBrandChooseStoreListItem> table{
        {&ATBrandChooseStoreListItem::sellerId, {"seller_id"}},
        {&ATBrandChooseStoreListItem::title, {"title"}},
        {&ATBrandChooseStoreListItem::expendMoney, {"expend_money"}},
        {&ATBrandChooseStoreListItem::surplus, {"surplus"}},
        {&ATBrandChooseStoreListItem::keepMoneyRatio, {"keep_money_ratio"}},
        {&ATBrandChooseStoreListItem::keepRatio, {"keep_ratio"}},
    };
    return table;
}
