// The report records read from server JSON of every shape, the colour rule the progress rows use, and the row and
// grid rules that follow from a record (buttons by progress code, picture grid heights, row heights).
#include "MainMudule/HomePageModule/Model/ATOwnerListItem.h"
#include "MainMudule/HomePageModule/Model/ATRecommendDetailItem.h"
#include "MainMudule/HomePageModule/Model/ATRecommendListItem.h"
#include "MainMudule/HomePageModule/Report/ATRecommendDetailCell.h"
#include "MainMudule/HomePageModule/Report/ATRecommendDetailController.h"
#include "MainMudule/HomePageModule/Report/ATRecommendListCell.h"
#include "MainMudule/HomePageModule/Report/ATRecommendListController.h"
#include "Shared/UIColor+ATAdditions.h"
#include "platform/uikit/UikitTestSupport.h"

#include <gtest/gtest.h>

// Feeds the key tables values of the wrong kind. A bad field falls back to zero or empty text
// while the record itself is still built.
TEST(ReportRecords, ProgressCodesOwnerKeysAndProgressRecordsReadSafely) {
    struct Case {
        nlohmann::json process;
        std::uint64_t expected;
    };
    // Text with digits is parsed and 3.7 is cut to 3. The long number is 2^64, one more than the
    // unsigned 64-bit type can hold, and reads as 0 rather than wrapping. It is parsed from text
    // because no integer literal can express it.
    const Case cases[] = {
        {-1, 0},      {"3", 3}, {3.7, 3}, {"abc", 0}, {nlohmann::json::parse("18446744073709551616"), 0},
        {nullptr, 0}, {7, 7}};
    for (const Case& c : cases) {
        auto r = ATRecommendListItem::keyTable().fromJson({{"report_id", 9}, {"process", c.process}});
        ASSERT_TRUE(r);
        EXPECT_EQ(r->processStatus, c.expected) << c.process.dump();
        EXPECT_EQ(r->reportId, "9");
    }
    // Where both spellings are present, the one with the owner prefix wins: "owner_name" over
    // "name" and "owner_floor" over "floor". A lone "address" is still taken.
    auto both = ATRecommendListItem::keyTable().fromJson(
        {{"owner_name", "甲"}, {"name", "乙"}, {"address", "丙"}, {"owner_floor", "3栋"}, {"floor", "x"}});
    EXPECT_EQ(both->ownerName, "甲");
    EXPECT_EQ(both->ownerAddress, "丙");
    EXPECT_EQ(both->floor, "3栋");
    auto owner = ATOwnerListItem::fromReport(*both);
    EXPECT_EQ(owner->name, "甲");
    EXPECT_EQ(owner->floor, "3栋");
    // The report carried no coordinates, so the owner made from it has none, and a form filled
    // from such an owner sends none.
    EXPECT_TRUE(owner->lat.empty());
    // A plain "id" is not taken for the owner's id; "owner_id" is, and a number there becomes
    // text.
    EXPECT_TRUE(ATOwnerListItem::keyTable().fromJson({{"id", "5"}, {"name", "丁"}})->ownerId.empty());
    EXPECT_EQ(ATOwnerListItem::keyTable().fromJson({{"owner_id", 5}})->ownerId, "5");

    // The title is an object with its own text and colour. A string where the info object belongs
    // reads as empty, and in the picture list the null is dropped while the others keep their
    // order.
    auto step = ATRecommendDetailItem::keyTable().fromJson({{"title", {{"title", "提出异议"}, {"color", "#FF7800"}}},
                                                            {"info", "not an object"},
                                                            {"pic", {"a.png", 3, nullptr, "b.png"}},
                                                            {"time", 1766000000},
                                                            {"id", 7}});
    ASSERT_TRUE(step);
    EXPECT_EQ(step->title, "提出异议");
    EXPECT_EQ(step->titleColor, "#FF7800");
    EXPECT_TRUE(step->info.empty());
    EXPECT_EQ(step->time, "1766000000");
    EXPECT_EQ(step->mId, "7");
    EXPECT_EQ(step->picList, (std::vector<std::string>{"a.png", "3", "b.png"})) << "a number is taken as its text";
    EXPECT_TRUE(ATRecommendDetailItem::keyTable().fromJson({{"title", "plain"}})->title.empty());
}

TEST(ReportRecords, TitleColoursFollowTheColourRule) {
    struct Case {
        const char* text;
        bool colour;
    };
    // The prefix may be "#", "0x" in either case, or absent, and spaces around the text are
    // ignored. Three or six digits give a colour; five digits or none do not.
    const Case cases[] = {{"#FF7800", true}, {"ff7800", true}, {" 0Xff7800 ", true},
                          {"FFF", true},     {"12345", false}, {"", false}};
    const auto orange = UIColor_colorWithHexString("#FF7800");
    ASSERT_TRUE(orange);
    for (const Case& c : cases) {
        const auto colour = UIColor_colorWithHexString(c.text);
        EXPECT_EQ(colour.has_value(), c.colour) << c.text;
        // "FFF" is a valid colour but not this orange, so texts of three characters are left out
        // of the comparison.
        if (c.colour && std::string(c.text).size() > 3) {
            EXPECT_EQ(*colour, *orange) << c.text;
        }
    }
}

TEST(ReportRecords, StatisticsMissingNegativeOrOfTheWrongKindReadZero) {
    using Totals = std::array<int, 3>;
    EXPECT_EQ(
        ATRecommendListController::statisticsOf({{"statistics", {{"total_1", 4}, {"total_2", "2"}, {"total_3", 1}}}}),
        (Totals{4, 2, 1}));
    EXPECT_EQ(ATRecommendListController::statisticsOf({{"list", nlohmann::json::array()}}), (Totals{0, 0, 0}));
    EXPECT_EQ(ATRecommendListController::statisticsOf({{"statistics", {{"total_1", -3}, {"total_2", "x"}}}}),
              (Totals{0, 0, 0}));
    // 1e12 is beyond what an int holds, about 2.1e9, and reads as zero instead of being clamped or
    // wrapped.
    EXPECT_EQ(ATRecommendListController::statisticsOf({{"statistics", {{"total_3", 1e12}}}}), (Totals{0, 0, 0}));
    EXPECT_EQ(ATRecommendListController::statisticsOf(nlohmann::json::array()), (Totals{0, 0, 0}));
}

// One cell goes through all the codes. The first has four buttons and the next two, so a button
// left from the previous record would appear in the titles.
TEST(ReportRows, ButtonsFollowTheProgressCodeAndAReusedRowRearranges) {
    ScopedScreen screen{ScreenProfile::phone(375, true)};
    auto cell = ATRecommendListCell::create("ATRecommendListCell", 1);
    struct Case {
        std::uint64_t process;
        std::vector<std::string> fromRight;
        bool amounts;
    };
    const Case cases[] = {
        {3, {"推荐至其他", "有异议", "确认无误", "联系客服"}, true},
        {0, {"推荐至其他", "联系客服"}, false},
        {2, {"推荐至其他", "有异议", "联系客服"}, false},
        {4, {"推荐至其他", "联系客服"}, true},
        {5, {"推荐至其他", "联系客服"}, false},
        {6, {"推荐至其他", "联系客服"}, true},
        {8, {"推荐至其他", "有异议", "联系客服"}, false},
    };
    for (const Case& c : cases) {
        auto report = std::make_shared<ATRecommendListItem>();
        report->processStatus = c.process;
        report->processStr = "门店跟进中";
        report->dealAmount = "28600.00";
        // The remaining time is filled in for code 2 alone, and its view must be hidden for the
        // other records.
        report->lastTime = c.process == 2 ? "剩余3天" : "";
        // Order matters: the record sets the content, the frame takes the height worked out for
        // that record, and layout places the buttons whose order from the right is read next.
        cell->configList(report);
        cell->setFrame(CGRectMake(0, 0, 375, ATRecommendListCell::heightFor(*report, 375)));
        cell->layoutIfNeeded();
        EXPECT_EQ(cell->buttonTitlesFromRight(), c.fromRight) << c.process;
        // Every record here has a deal amount, so it is the progress code that decides whether the
        // amount text appears.
        EXPECT_EQ(cell->moneyLabel()->text().find("成交金额") != std::string::npos, c.amounts) << c.process;
        EXPECT_EQ(cell->lastView()->isHidden(), c.process != 2);
    }
    // The detail screen lists its titles from the left, so for code 3 this is the list row's order
    // reversed.
    EXPECT_EQ(ATRecommendDetailController::bottomTitles(3),
              (std::vector<std::string>{"联系客服", "确认无误", "有异议", "推荐至其他"}));
    EXPECT_EQ(ATRecommendDetailController::bottomTitles(9).size(), 3u);
    EXPECT_EQ(ATRecommendDetailController::bottomTitles(6).size(), 2u);
}

TEST(ReportRows, PictureGridsAndProgressRowsTakeTheHeightsOfTheirParts) {
    ScopedScreen screen{ScreenProfile::phone(375, true)};
    struct Case {
        std::size_t pictures;
        double width, height;
    };
    // Rows are 78 high with gaps of 5, so n rows take n * 83 - 5, and no pictures take 0. Four
    // pictures need two rows at width 375, which gives 161, but fit in one at 414, which gives 78.
    const Case cases[] = {{0, 375, 0},   {1, 375, 78}, {3, 375, 78},         {4, 375, 161},
                          {5, 414, 161}, {4, 414, 78}, {9, 320, 3 * 83 - 5}, {2, 100, 78}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ATRecommendDetailCell::gridHeight(c.pictures, c.width), c.height)
            << c.pictures << " at " << c.width;
    ATRecommendDetailItem bare;
    bare.title = "推荐成功";
    EXPECT_DOUBLE_EQ(ATRecommendDetailCell::heightFor(bare, 375), 100);
    ATRecommendDetailItem full = bare;
    full.picList = {"a", "b", "c", "d"};
    // The bare row's 100, plus 161 for two rows of pictures, plus 10 of spacing: 271.
    EXPECT_DOUBLE_EQ(ATRecommendDetailCell::heightFor(full, 375), 100 + 161 + 10);
    full.info = "门店已跟进";
    // A lower bound, since the height of the text depends on the font: 271 plus a gap of 5 and a
    // line of at least 17.
    EXPECT_GE(ATRecommendDetailCell::heightFor(full, 375), 100 + 161 + 10 + 5 + 17);

    // A reused row drops the tag and the pictures of its previous record.
    auto cell = ATRecommendDetailCell::create("ATRecommendDetailCell");
    // The full record goes in first so that the bare one has a tag, text and pictures to clear
    // away.
    full.tag = "待确认";
    cell->configCell(full);
    EXPECT_FALSE(cell->tagView()->isHidden());
    EXPECT_EQ(cell->imageList().size(), 4u);
    cell->configCell(bare);
    EXPECT_TRUE(cell->tagView()->isHidden());
    EXPECT_TRUE(cell->imageCollectionView()->isHidden());
    EXPECT_TRUE(cell->infoLabel()->isHidden());
}
