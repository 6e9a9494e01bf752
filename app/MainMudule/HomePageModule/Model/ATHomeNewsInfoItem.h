// ATHomeNewsInfoItem: One news line of the home ticker.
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

struct ATHomeNewsInfoItem {
    std::string title;
    std::string type;
    std::string userType;
    std::string url;
    std::string anchor;

    static const JsonMapper<ATHomeNewsInfoItem>& keyTable();
};
