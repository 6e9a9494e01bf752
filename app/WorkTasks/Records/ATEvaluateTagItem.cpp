// The key table of an evaluation tag.
#include "WorkTasks/Records/ATEvaluateTagItem.h"

const JsonMapper<ATEvaluateTagItem>& ATEvaluateTagItem::keyTable() {
    static const JsonMapper<ATEvaluateTagItem> table{
        {&ATEvaluateTagItem::tagId, {"tag_id"}},
        {&ATEvaluateTagItem::title, {"title"}},
    };
    return table;
}
