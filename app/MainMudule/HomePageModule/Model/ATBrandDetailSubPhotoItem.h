// ATBrandDetailSubPhotoItem: one picture of a brand gallery ("qly.brand.getBrandMaterial" list element).
// Read by the key-table mapper: a missing or null key leaves its field empty; keys not listed are ignored. Plain
// record, shared between screens through std::shared_ptr; any thread.
#pragma once

#include "foundation/JsonMapper.h"

#include <string>

struct ATBrandDetailSubPhotoItem {
    std::string mId;
    std::string picUrl;

    static const JsonMapper<ATBrandDetailSubPhotoItem>& keyTable();
};
