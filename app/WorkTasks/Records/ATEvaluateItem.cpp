// The key table of an evaluation level.
#include "WorkTasks/Records/ATEvaluateItem.h"

const JsonMapper<ATEvaluateItem>& ATEvaluateItem::keyTable() {
    static const JsonMapper<ATEvaluateItem> table{
        {&ATEvaluateItem::type, {"type"}},
        {&ATEvaluateItem::typeName, {"type_name"}},
        {&ATEvaluateItem::tagList, {"tag_list"}},
    };
    return table;
}
