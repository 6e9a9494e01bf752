// ATContactListBranchItem: one contact group, stored in "ContactBranchTable" keyed by `branchId`; `contactList`
// holds its contacts in memory only. A shared record without a lock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/JsonMapper.h"
#include "packages/orm/Binding.h"

struct ATContactItem;

struct ATContactListBranchItem {
    std::int64_t branchId = 0;
    std::string branchName;
    std::int32_t sort = 0; // groups are listed by descending sort
    bool isSelected = false;

    // The group's contacts; not stored. The same list object on every call.
    std::vector<std::shared_ptr<ATContactItem>>& contactList() { return contactList_; }

    static const JsonMapper<ATContactListBranchItem>& keyTable();
    // Four columns, `branchId` the primary key.
    static const orm::Binding<ATContactListBranchItem>& binding();

private:
    std::vector<std::shared_ptr<ATContactItem>> contactList_;
};
