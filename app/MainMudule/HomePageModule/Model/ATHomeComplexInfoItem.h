// ATHomeComplexInfoItem: The home content, from the "data" of "qly.advertising.getIndexContent"; every list may be absent.
// Read by the key-table mapper: a missing or null key leaves its field empty; keys not listed are ignored. Plain
// record, shared between screens through std::shared_ptr; any thread.
#pragma once

#include "MainMudule/HomePageModule/Model/ATHomeGridItem.h"
#include "MainMudule/HomePageModule/Model/ATHomeNewsInfoItem.h"
#include "MainMudule/HomePageModule/Model/ATRecommendListItem.h"
#include "foundation/JsonMapper.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct ATHomeComplexInfoItem {
    std::vector<std::string> indexSearchList;
    std::vector<std::string> searchSearchList;
    std::vector<ATHomeNewsInfoItem> goodNewsList;
    std::vector<ATHomeGridItem> gridList;
    std::vector<std::shared_ptr<ATRecommendListItem>> reportList;
    // The first suggested search word, none when the list is empty.
    std::optional<std::string> firstSearchWord() const;

    static const JsonMapper<ATHomeComplexInfoItem>& keyTable();
};
