// The key table of ATBrandDetailSubPhotoItem.
#include "MainMudule/HomePageModule/Model/ATBrandDetailSubPhotoItem.h"

// Ties a gallery picture's id and address to their JSON keys; the table is built once, on first
// use.
const JsonMapper<ATBrandDetailSubPhotoItem>& ATBrandDetailSubPhotoItem::keyTable() {
    static const JsonMapper<ATBrandDetailSubPhotoItem> table{
        {&ATBrandDetailSubPhotoItem::mId, {"id"}},
        {&ATBrandDetailSubPhotoItem::picUrl, {"pic_url"}},
    };
    return table;
}
