// The key table of ATRecommendListItem.
#include "MainMudule/HomePageModule/Model/ATRecommendListItem.h"

// Maps a home-owner report to its fields. The owner's name and address each list two keys, so
// differently shaped replies can fill the same record. Key names do not follow the field names
// throughout: floor comes from "owner_floor", status from "state" and processStatus from
// "process".
const JsonMapper<ATRecommendListItem>& ATRecommendListItem::keyTable() {
    // Built on the first call and reused afterwards; C++ runs this initialisation once even when
    // several threads arrive together.
    static const JsonMapper<ATRecommendListItem> table{
        {&ATRecommendListItem::reportId, {"report_id"}},
        {&ATRecommendListItem::ownerId, {"owner_id"}},
        {&ATRecommendListItem::ownerName, {"owner_name", "name"}},
        {&ATRecommendListItem::ownerPhone, {"owner_phone"}},
        {&ATRecommendListItem::ownerAddress, {"owner_address", "address"}},
        {&ATRecommendListItem::floor, {"owner_floor"}},
        {&ATRecommendListItem::lat, {"lat"}},
        {&ATRecommendListItem::lng, {"lng"}},
        {&ATRecommendListItem::ctime, {"ctime"}},
        {&ATRecommendListItem::brandId, {"brand_id"}},
        {&ATRecommendListItem::sellerId, {"seller_id"}},
        {&ATRecommendListItem::brandName, {"brand_name"}},
        {&ATRecommendListItem::brandLogo, {"brand_logo"}},
        {&ATRecommendListItem::keepRatio, {"keep_ratio"}},
        {&ATRecommendListItem::keepMoneyRatio, {"keep_money_ratio"}},
        {&ATRecommendListItem::dealAmount, {"deal_amount"}},
        {&ATRecommendListItem::reportAmount, {"report_amount"}},
        {&ATRecommendListItem::status, {"state"}},
        {&ATRecommendListItem::processStatus, {"process"}},
        {&ATRecommendListItem::processStr, {"process_str"}},
        {&ATRecommendListItem::lastTime, {"last_time"}},
    };
    return table;
}
