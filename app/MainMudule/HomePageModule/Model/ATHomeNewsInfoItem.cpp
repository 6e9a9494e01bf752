// The key table of ATHomeNewsInfoItem.
#include "MainMudule/HomePageModule/Model/ATHomeNewsInfoItem.h"

// Flattens the nested "jump_url" object into plain text fields through dotted key paths, so that
// only the title is read from the element's top level.
const JsonMapper<ATHomeNewsInfoItem>& ATHomeNewsInfoItem::keyTable() {
    static const JsonMapper<ATHomeNewsInfoItem> table{
        {&ATHomeNewsInfoItem::title, {"title"}},
        {&ATHomeNewsInfoItem::type, {"jump_url.type"}},
        {&ATHomeNewsInfoItem::userType, {"jump_url.user_type"}},
        {&ATHomeNewsInfoItem::url, {"jump_url.url"}},
        {&ATHomeNewsInfoItem::anchor, {"jump_url.anchor"}},
    };
    return table;
}
