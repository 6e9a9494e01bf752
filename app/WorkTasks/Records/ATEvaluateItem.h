// ATEvaluateItem: one evaluation level on offer (-1 not satisfied, 0 general, 1 satisfied) with the tags that may
// be picked with it; `isSelected` is the rating form's state. Plain record read by the key-table mapper.
#pragma once

#include "WorkTasks/Records/ATEvaluateTagItem.h"
#include "foundation/JsonMapper.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ATEvaluateItem {
    std::int32_t type = 0;
    std::string typeName;
    std::vector<std::shared_ptr<ATEvaluateTagItem>> tagList;
    bool isSelected = false;

    static const JsonMapper<ATEvaluateItem>& keyTable();
};
