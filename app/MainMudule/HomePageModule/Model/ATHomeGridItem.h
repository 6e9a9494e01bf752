// ATHomeGridItem: One entry of the home grid: a title, a picture address and the page-link dictionary the router takes.
// Read by the key-table mapper: a missing or null key leaves its field empty; keys not listed are ignored. Plain
// record, shared between screens through std::shared_ptr; any thread.
#pragma once

#include "foundation/JsonMapper.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct ATHomeGridItem {
    std::string title;
    std::string pic;
    nlohmann::json jumpDic;

    static const JsonMapper<ATHomeGridItem>& keyTable();
};
