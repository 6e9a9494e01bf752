// ATDetailBrandItem: One seller of a brand with its money figures, ratios, favourite flag and stores; the record handed between the
// brand detail, the store list, the favourite shops and the report form (the same object, so a flipped flag is seen
// by every holder).
// Read by the key-table mapper: a missing or null key leaves its field empty; keys not listed are ignored. Plain
// record, shared between screens through std::shared_ptr; any thread.
#pragma once

#include "MainMudule/HomePageModule/Model/ATDetailStoreItem.h"
#include "foundation/JsonMapper.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct ATDetailBrandItem {
    std::string dataId;
    std::string brandId;
    std::string sellerId;
    std::string title;
    std::string expendMoney;
    std::string surplus;
    std::string keepMoneyRatio;
    std::string keepRatio;
    std::string brandLogo;
    bool isCollected = false;
    std::int32_t storeTotal = 0;
    std::vector<ATDetailStoreItem> storeList;

    static const JsonMapper<ATDetailBrandItem>& keyTable();
};
