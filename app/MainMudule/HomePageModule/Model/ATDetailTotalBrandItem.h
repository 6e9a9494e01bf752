// ATDetailTotalBrandItem: The answer of "qly.brand.getBrandInfo": the brand's sellers, introduction, favourite flag and pictures.
// Read by the key-table mapper: a missing or null key leaves its field empty; keys not listed are ignored. Plain
// record, shared between screens through std::shared_ptr; any thread.
#pragma once

#include "MainMudule/HomePageModule/Model/ATDetailBrandItem.h"
#include "foundation/JsonMapper.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct ATDetailTotalBrandItem {
    std::vector<std::shared_ptr<ATDetailBrandItem>> brandList;
    std::string detail;
    bool isCollected = false;
    std::vector<std::string> picList;

    static const JsonMapper<ATDetailTotalBrandItem>& keyTable();
};
