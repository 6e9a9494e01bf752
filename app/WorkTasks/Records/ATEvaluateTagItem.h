// ATEvaluateTagItem: one tag that may be picked with an evaluation level; `isSelected` is the rating form's state.
// Plain record read by the key-table mapper; shared between the level that offers it and the form; main thread
// once a screen holds it.
#pragma once

#include "foundation/JsonMapper.h"

#include <string>

struct ATEvaluateTagItem {
    std::string tagId;
    std::string title;
    bool isSelected = false;

    static const JsonMapper<ATEvaluateTagItem>& keyTable();
};
