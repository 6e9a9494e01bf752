// ATBrandChooseStoreListItem: A store that can receive a report (an element of "qly.brand.getReportBrandStore"'s "list").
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

struct ATBrandChooseStoreListItem {
    std::string sellerId;
    std::string title;
    std::string expendMoney;
    std::string surplus;
    std::string keepMoneyRatio;
    std::string keepRatio;

    static const JsonMapper<ATBrandChooseStoreListItem>& keyTable();
};
