// ATAccountSellerItem: a seller record of the account, read from JSON. Plain value; no threading rules of its own.
// Nothing in the app fills one yet: the account manager's seller slot stays empty, and its readers find nothing.
#pragma once

#include <optional>
#include <string>

#include "foundation/JsonMapper.h"

struct ATAccountSellerItem {
    std::optional<std::string> sellerId;

    bool operator==(const ATAccountSellerItem&) const = default;

    // JSON keys: "seller_id" for `sellerId`.
    static const JsonMapper<ATAccountSellerItem>& keyTable();
};
