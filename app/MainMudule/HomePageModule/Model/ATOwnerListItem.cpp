// The key table of ATOwnerListItem and the owner of a report.
#include "MainMudule/HomePageModule/Model/ATOwnerListItem.h"

// Maps a stored home owner to its fields, and can also build the same record from a report, so the
// report form can be prefilled from either source.
const JsonMapper<ATOwnerListItem>& ATOwnerListItem::keyTable() {
    static const JsonMapper<ATOwnerListItem> table{
        {&ATOwnerListItem::ownerId, {"owner_id"}}, {&ATOwnerListItem::name, {"name"}},
        {&ATOwnerListItem::phone, {"phone"}},      {&ATOwnerListItem::address, {"address"}},
        {&ATOwnerListItem::floor, {"floor"}},      {&ATOwnerListItem::lat, {"lat"}},
        {&ATOwnerListItem::lng, {"lng"}},
    };
    return table;
}

// Copies the texts into a new record, so later changes to the report do not reach the owner.
std::shared_ptr<ATOwnerListItem> ATOwnerListItem::fromReport(const ATRecommendListItem& report) {
    auto owner = std::make_shared<ATOwnerListItem>();
    owner->ownerId = report.ownerId;
    owner->name = report.ownerName;
    owner->phone = report.ownerPhone;
    owner->address = report.ownerAddress;
    owner->floor = report.floor;
    owner->lat = report.lat;
    owner->lng = report.lng;
    return owner;
}
