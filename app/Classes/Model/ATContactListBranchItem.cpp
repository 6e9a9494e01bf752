// Key table and column binding of the contact group record.
#include "Classes/Model/ATContactListBranchItem.h"

// Maps a contact group to JSON keys and to table columns, each mapping a function-local static
// built on the first call and shared afterwards. isSelected has a column but no JSON key, so it
// survives in storage while reading JSON leaves it alone.
const JsonMapper<ATContactListBranchItem>& ATContactListBranchItem::keyTable() {
    using B = ATContactListBranchItem;
    static const JsonMapper<ATContactListBranchItem> table{
        {&B::branchId, {"sg_id"}},
        {&B::branchName, {"gname"}},
        {&B::sort, {"sort"}},
    };
    return table;
}

const orm::Binding<ATContactListBranchItem>& ATContactListBranchItem::binding() {
    using B = ATContactListBranchItem;
    static const auto b = orm::Binding<ATContactListBranchItem>()
                              .column("branchId", &B::branchId)
                              .primaryKey()
                              .column("branchName", &B::branchName)
                              .column("sort", &B::sort)
                              .column("isSelected", &B::isSelected);
    return b;
}
