// The key table of ATBrandCategoryItem.
#include "MainMudule/HomePageModule/Model/ATBrandCategoryItem.h"

// Ties the category's two fields to their JSON keys in one table, built on the first call and
// shared by later ones.
const JsonMapper<ATBrandCategoryItem>& ATBrandCategoryItem::keyTable() {
    static const JsonMapper<ATBrandCategoryItem> table{
        {&ATBrandCategoryItem::categoryId, {"cate_id"}},
        {&ATBrandCategoryItem::categoryName, {"cate_name"}},
    };
    return table;
}
