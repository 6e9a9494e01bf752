// ATRecommendListItem: One home-owner report: who the owner is, the brand and store that received it, the amounts and its
// progress. Built from report lists, the report detail and the home content's "report_list"; a page link makes one
// with only `reportId`.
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

struct ATRecommendListItem {
    std::string reportId;
    std::string ownerId;
    std::string ownerName;
    std::string ownerPhone;
    std::string ownerAddress;
    std::string floor;
    std::string lat;
    std::string lng;
    std::string ctime;
    std::string brandId;
    std::string sellerId;
    std::string brandName;
    std::string brandLogo;
    std::string keepRatio;
    std::string keepMoneyRatio;
    std::string dealAmount;
    std::string reportAmount;
    std::uint64_t status = 0;
    std::uint64_t processStatus = 0;
    std::string processStr;
    std::string lastTime;

    static const JsonMapper<ATRecommendListItem>& keyTable();
};
