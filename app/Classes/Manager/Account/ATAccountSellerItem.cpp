// Key table of the seller record.
#include "Classes/Manager/Account/ATAccountSellerItem.h"

const JsonMapper<ATAccountSellerItem>& ATAccountSellerItem::keyTable() {
    static const JsonMapper<ATAccountSellerItem> table{
        {&ATAccountSellerItem::sellerId, {"seller_id"}},
    };
    return table;
}
