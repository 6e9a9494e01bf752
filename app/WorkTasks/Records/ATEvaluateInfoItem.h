// ATEvaluateInfoItem: an evaluation that was given: the level and the picked tag titles joined with "#". The level
// is absent when the object carried none (or an unreadable one), so a screen shows no level rather than a default.
// Plain record read by the key-table mapper.
#pragma once

#include "foundation/JsonMapper.h"

#include <cstdint>
#include <optional>
#include <string>

struct ATEvaluateInfoItem {
    std::optional<std::int32_t> type;
    std::string evaluationTag;
    std::string uid;

    static const JsonMapper<ATEvaluateInfoItem>& keyTable();
};
