// The key table of a complaint reason.
#include "WorkTasks/Records/ATComplaintTagItem.h"

const JsonMapper<ATComplaintTagItem>& ATComplaintTagItem::keyTable() {
    static const JsonMapper<ATComplaintTagItem> table{
        {&ATComplaintTagItem::tagId, {"tag_id"}},
        {&ATComplaintTagItem::title, {"title"}},
        {&ATComplaintTagItem::type, {"type"}},
    };
    return table;
}
