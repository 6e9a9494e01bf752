// The key table of ATHomeGridItem.
#include "MainMudule/HomePageModule/Model/ATHomeGridItem.h"

// Maps a grid entry to its fields; the link dictionary stays raw JSON although its key is
// "jump_url".
const JsonMapper<ATHomeGridItem>& ATHomeGridItem::keyTable() {
    static const JsonMapper<ATHomeGridItem> table{
        {&ATHomeGridItem::title, {"title"}},
        {&ATHomeGridItem::pic, {"pic"}},
        {&ATHomeGridItem::jumpDic, {"jump_url"}},
    };
    return table;
}
