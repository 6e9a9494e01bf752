// ATComplaintTagItem: one row of the complaint screen: a reason from the server (tagType 0), the "其他" row (1) or
// the rules row (2) that the screen appends; `isSelected` is the screen's choice. Plain record read by the mapper.
#pragma once

#include "foundation/JsonMapper.h"

#include <cstdint>
#include <string>

struct ATComplaintTagItem {
    std::string tagId;
    std::string title;
    std::string type;
    std::uint64_t tagType = 0;
    bool isSelected = false;

    static const JsonMapper<ATComplaintTagItem>& keyTable();
};
