// ATDetailStoreItem: One physical store of a seller.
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

struct ATDetailStoreItem {
    std::string storeId;
    std::string storeName;
    std::string storeAddr;
    std::string storeLogo;
    std::string distance;
    std::string lng;
    std::string lat;
    std::string businessTime;
    std::string businessStatus;

    static const JsonMapper<ATDetailStoreItem>& keyTable();
};
