// ATHomePageBrandItem: The brand summary every brand list holds (home lists, categories, search, the picker, favourites, history).
// A caller with only an id makes one and sets `brandId`.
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

struct ATHomePageBrandItem {
    std::string dataId;
    std::string brandId;
    std::string brandName;
    std::string brandLogo;
    std::string keepRatio;
    std::string keepMinRatio;
    std::string keepMaxRatio;
    std::vector<std::string> priceList;
    std::string giveMoney;
    std::vector<std::string> tagList;
    std::string typeText;
    std::string styleText;
    std::string utime;
    // The first and the last entry of the price list (the same one for a list of one); none for an empty list.
    std::optional<std::string> pricePrice() const;
    std::optional<std::string> priceUnit() const;

    static const JsonMapper<ATHomePageBrandItem>& keyTable();
};
