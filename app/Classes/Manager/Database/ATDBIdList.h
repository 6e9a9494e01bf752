// ATDBIdList: turns the comma-joined id and guid texts that callers pass into lists of bound values. Every piece is
// a value of its own (never SQL); an empty piece, and a piece that is not a decimal id, matches nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "packages/orm/Value.h"

class ATDBIdList {
public:
    ATDBIdList() = delete;
    // The non-empty pieces of "a,b,c" as texts.
    static std::vector<orm::Value> guids(const std::string& joined);
    // The pieces of "12,15," that are whole decimal numbers in the 64-bit range, as integers.
    static std::vector<orm::Value> ids(const std::string& joined);
    static std::vector<orm::Value> ids(const std::vector<std::int64_t>& ids);
};
