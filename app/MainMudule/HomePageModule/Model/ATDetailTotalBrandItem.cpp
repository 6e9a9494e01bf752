// The key table of ATDetailTotalBrandItem.
#include "MainMudule/HomePageModule/Model/ATDetailTotalBrandItem.h"

// Ties the brand answer's fields to their JSON keys, in a table built once.
const JsonMapper<ATDetailTotalBrandItem>& ATDetailTotalBrandItem::keyTable() {
    // Despite its key, "store_list" fills brandList with sellers, each holding its own stores.
    static const JsonMapper<ATDetailTotalBrandItem> table{
        {&ATDetailTotalBrandItem::brandList, {"store_list"}},
        {&ATDetailTotalBrandItem::detail, {"detail"}},
        {&ATDetailTotalBrandItem::isCollected, {"collect"}},
        {&ATDetailTotalBrandItem::picList, {"pic"}},
    };
    return table;
}
