// The key table of ATDetailStoreItem.
#include "MainMudule/HomePageModule/Model/ATDetailStoreItem.h"

// Ties a store's fields to their JSON keys, in a table built on first use and shared afterwards.
const JsonMapper<ATDetailStoreItem>& ATDetailStoreItem::keyTable() {
    // Distance and coordinates stay text; ATSellerTextHelper::addressLine reads the distance as a
    // number when it needs one.
    static const JsonMapper<ATDetailStoreItem> table{
        {&ATDetailStoreItem::storeId, {"store_id"}},
        {&ATDetailStoreItem::storeName, {"store_name"}},
        {&ATDetailStoreItem::storeAddr, {"store_addr"}},
        {&ATDetailStoreItem::storeLogo, {"store_logo"}},
        {&ATDetailStoreItem::distance, {"distance"}},
        {&ATDetailStoreItem::lng, {"lng"}},
        {&ATDetailStoreItem::lat, {"lat"}},
        {&ATDetailStoreItem::businessTime, {"business_time"}},
        {&ATDetailStoreItem::businessStatus, {"business_status"}},
    };
    return table;
}
