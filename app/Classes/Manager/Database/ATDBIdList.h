// ATDBIdList: turns the comma-joined id and guid texts that callers pass into lists of bound values. Every piece is
// a value of its own (never SQL). A guid list keeps its empty pieces (they match a row whose guid is ""); in an id
// list an empty piece, like any piece that is not a decimal id, matches nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "packages/orm/Value.h"

class ATDBIdList {
public:
    ATDBIdList() = delete;
    // Every piece of "a,b,c" as a text, empty ones included ("" gives one empty guid).
    static std::vector<orm::Value> guids(const std::string& joined);
    // The pieces of "12,15," that are whole decimal numbers in the 64-bit range, as integers.
    static std::vector<orm::Value> ids(const std::string& joined);
    static std::vector<orm::Value> ids(const std::vector<std::int64_t>& ids);
};
