// The seller rows' texts and the store position rule over bad input: distances, coordinates, store counts.
#include "MainMudule/HomePageModule/ATBrandDetailCell.h"
#include "MainMudule/HomePageModule/ATBrowseRecordSections.h"
#include "MainMudule/HomePageModule/ATSellerTextHelper.h"

#include <gtest/gtest.h>

// The services deliver numbers as text, so the helpers must cope with empty, negative and
// non-numeric values by leaving the part out or using 0.
TEST(BrandTexts, AddressLinesPositionsAndStoreCountsFromBadInput) {
    struct Distance {
        const char* distance;
        const char* line;
    };
    // A readable, positive distance is not enough: 0.6 is left out just like an empty or negative
    // one, while 3.5 is shown.
    for (const Distance& c : {Distance{"3.5", "3.5km | 路1号"}, Distance{"0.6", "路1号"}, Distance{"", "路1号"},
                              Distance{"-2", "路1号"}, Distance{"abc", "路1号"}}) {
        ATDetailStoreItem store;
        store.distance = c.distance;
        store.storeAddr = "路1号";
        EXPECT_EQ(ATSellerTextHelper::addressLine(store), c.line) << c.distance;
    }
    struct Position {
        const char* lat;
        const char* lng;
        bool readable;
    };
    // 0,0 is taken as no position although it lies on the map. A latitude of 95 is beyond 90, and
    // "inf" is rejected for not being a finite coordinate.
    for (const Position& c :
         {Position{"31.8265", "117.2289", true}, Position{"abc", "117.2", false}, Position{"", "", false},
          Position{"0", "0", false}, Position{"95", "117", false}, Position{"31.8", "inf", false}}) {
        ATDetailStoreItem store;
        store.lat = c.lat;
        store.lng = c.lng;
        EXPECT_EQ(ATBrandDetailCell::positionOf(store).has_value(), c.readable) << c.lat << "," << c.lng;
    }
    EXPECT_FALSE(ATBrandDetailCell::storePosition(ATDetailBrandItem{})) << "no store";
    // 1099511627776 is 2 to the power of 40 and doesn't fit a 32-bit count, so it reads as 0, like
    // a word or a missing key.
    for (const auto& [json, total] :
         std::vector<std::pair<nlohmann::json, int>>{{{{"store_total", "5"}}, 5},
                                                     {{{"store_total", "abc"}}, 0},
                                                     {{{"store_total", 1099511627776.0}}, 0},
                                                     {nlohmann::json::object(), 0}}) {
        const auto seller = ATDetailBrandItem::keyTable().fromJson(json).value_or(ATDetailBrandItem{});
        EXPECT_EQ(ATSellerTextHelper::recommendTitle(seller), "一键推荐至该" + std::to_string(total) + "家门店")
            << json.dump();
    }
}

// Unreadable or too large times become 0, while -1 is kept as a valid number. 0 can therefore mean
// either the epoch or a time that could not be read.
TEST(BrandTexts, HistoryTimesReadAsThirtyTwoBitSeconds) {
    EXPECT_EQ(ATBrowseRecordSections::viewedAt("1700000000"), 1700000000);
    EXPECT_EQ(ATBrowseRecordSections::viewedAt("abc"), 0);
    EXPECT_EQ(ATBrowseRecordSections::viewedAt("-1"), -1);
    EXPECT_EQ(ATBrowseRecordSections::viewedAt("99999999999"), 0) << "outside 32 bits";
    // A duplicate record id across pages is taken once.
    ATBrowseRecordSections sections;
    auto record = [](const char* id, const char* utime) {
        auto r = std::make_shared<ATHomePageBrandItem>();
        r->dataId = id;
        r->utime = utime;
        return r;
    };
    // append returns how many records were new: 2 here, then 1 from the next page, because record
    // 2 is already known.
    EXPECT_EQ(sections.append({record("1", "1700000000"), record("2", "1700000100")}), 2u);
    EXPECT_EQ(sections.append({record("2", "1700000100"), record("3", "abc")}), 1u);
    EXPECT_EQ(sections.recordCount(), 3u);
    // Records 1 and 2 lie 100 seconds apart and share a section; "abc" reads as 0 and lands in a
    // section of its own.
    EXPECT_EQ(sections.sections().size(), 2u);
    // Record 3 was alone in its section, so the section goes with it and no empty heading is left.
    EXPECT_TRUE(sections.remove("3"));
    EXPECT_EQ(sections.sections().size(), 1u);
    // Removing an id that is no longer there is harmless and answers false.
    EXPECT_FALSE(sections.remove("3"));
}
