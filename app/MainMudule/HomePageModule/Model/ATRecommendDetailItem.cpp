// The key table of ATRecommendDetailItem.
#include "MainMudule/HomePageModule/Model/ATRecommendDetailItem.h"

// Maps a progress record to its fields. In the reply "title" and "info" are objects that pair a
// text with its colour, and dotted paths split each into two plain fields; the remaining keys are
// read from the top level.
const JsonMapper<ATRecommendDetailItem>& ATRecommendDetailItem::keyTable() {
    static const JsonMapper<ATRecommendDetailItem> table{
        {&ATRecommendDetailItem::title, {"title.title"}},
        {&ATRecommendDetailItem::titleColor, {"title.color"}},
        {&ATRecommendDetailItem::tag, {"tag"}},
        {&ATRecommendDetailItem::info, {"info.title"}},
        {&ATRecommendDetailItem::infoColor, {"info.color"}},
        {&ATRecommendDetailItem::picList, {"pic"}},
        {&ATRecommendDetailItem::remark, {"remark"}},
        {&ATRecommendDetailItem::time, {"time"}},
        {&ATRecommendDetailItem::type, {"type"}},
        {&ATRecommendDetailItem::mId, {"id"}},
    };
    return table;
}
