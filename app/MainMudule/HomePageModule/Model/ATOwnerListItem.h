// ATOwnerListItem: one home owner the member has reported before (an element of "qly.report.getOwnerList"'s
// "list"); the report form fills its rows from it and sends `ownerId` as "owner_id". The report screens build one
// from a report's owner fields to report the same owner again (fromReport).
// Read by the key-table mapper: a missing or null key leaves its field empty; keys not listed are ignored. Plain
// record, shared between screens through std::shared_ptr; any thread.
#pragma once

#include "MainMudule/HomePageModule/Model/ATRecommendListItem.h"
#include "foundation/JsonMapper.h"

#include <memory>
#include <string>

struct ATOwnerListItem {
    std::string ownerId;
    std::string name;
    std::string phone;
    std::string address;
    std::string floor;
    std::string lat;
    std::string lng;

    static const JsonMapper<ATOwnerListItem>& keyTable();
    // The owner of a report: id, name, phone, address, floor and coordinates.
    static std::shared_ptr<ATOwnerListItem> fromReport(const ATRecommendListItem& report);
};
