// The key table of a given evaluation.
#include "WorkTasks/Records/ATEvaluateInfoItem.h"

// Maps the JSON of a given evaluation to its record; the level comes from "evaluation" and lands
// in `type`.
const JsonMapper<ATEvaluateInfoItem>& ATEvaluateInfoItem::keyTable() {
    static const JsonMapper<ATEvaluateInfoItem> table{
        {&ATEvaluateInfoItem::type, {"evaluation"}},
        {&ATEvaluateInfoItem::evaluationTag, {"evaluation_tag"}},
        {&ATEvaluateInfoItem::uid, {"uid"}},
    };
    return table;
}
