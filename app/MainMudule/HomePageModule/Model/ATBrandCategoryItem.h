// ATBrandCategoryItem: One top category of the brand catalogue, from an element of the "list" of "qly.indexBrand.getTopCategory".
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

struct ATBrandCategoryItem {
    std::string categoryId;
    std::string categoryName;
    // The tab title: the name, or "未命名" for a category sent without one (its tab keeps its place).
    std::string tabTitle() const { return categoryName.empty() ? "未命名" : categoryName; }

    static const JsonMapper<ATBrandCategoryItem>& keyTable();
};
