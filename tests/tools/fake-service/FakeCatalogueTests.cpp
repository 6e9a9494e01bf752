// The fake catalogue over frames with the repository's catalogue.json: home content per member, the categories and
// their brand counts, paging, the three sorts, search, and a bad catalogue file.
#include "fake-service/core/FakeCatalogue.h"
#include "fake-service/core/FakeMember.h"
#include "fake-service/core/FakeService.h"

#include <gtest/gtest.h>

#include <cstdlib>

using fakeservice::FakeCatalogue;
using fakeservice::FakeMember;

namespace {

// Serves the repository's catalogue from a fake service and reads it back as one signed-in member.
// SetUp builds the service, then the catalogue on top of it, loads the fixtures and signs in;
// tests then ask by method name and compare counts, order and single fields. The expected numbers
// are those of the fixture file, so a change to its brands, categories or home sets has to be
// matched here. The last test stands apart and feeds a broken catalogue directly, without a
// member.
class Catalogue : public ::testing::Test {
protected:
    void SetUp() override {
        const char* source = std::getenv("QUILLORY_SOURCE_DIR");
        ASSERT_TRUE(source);
        service = fakeservice::FakeService::start();
        ASSERT_TRUE(service);
        catalogue = std::make_unique<FakeCatalogue>(*service);
        std::vector<std::string> errors;
        catalogue->loadFixtureFolder(std::string(source) + "/resources/fake-service", &errors, "http://pics");
        EXPECT_TRUE(errors.empty()) << errors.front();
        member = FakeMember::signIn(service->port(), 10001);
        ASSERT_TRUE(member);
    }
    // A missing answer and an envelope without data both become null JSON.
    nlohmann::json data(const std::string& method, const nlohmann::json& params = nlohmann::json::object()) {
        auto envelope = member->call(method, params);
        return envelope ? envelope->value("data", nlohmann::json()) : nlohmann::json();
    }
    // Keeps the order of the rows, so a comparison checks order as well as content. A row without
    // the key gives empty text; a value that is present must be a string, since value() throws on
    // another type.
    std::vector<std::string> field(const nlohmann::json& list, const char* key) {
        std::vector<std::string> out;
        for (const auto& row : list)
            out.push_back(row.value(key, ""));
        return out;
    }
    std::unique_ptr<fakeservice::FakeService> service;
    std::unique_ptr<FakeCatalogue> catalogue;
    std::unique_ptr<FakeMember> member;
};

TEST_F(Catalogue, HomeContentIsPerMemberWithTheLatestFourReports) {
    // The page sizes and sorts in the next test rest on this count.
    EXPECT_EQ(catalogue->brandCount(), 45u);
    const nlohmann::json home = data("qly.advertising.getIndexContent");
    EXPECT_EQ(home["search_info"]["index"].size(), 3u);
    EXPECT_EQ(home["good_news"].size(), 3u);
    EXPECT_EQ(home["ico_list"].size(), 5u);
    EXPECT_EQ(home["ico_list"][0]["pic"], "http://pics/catalogue/grid/1.png");
    // Comparing the whole list fixes the number of reports at four as well as their order.
    EXPECT_EQ(field(home["report_list"], "report_id"), (std::vector<std::string>{"3001", "3002", "3003", "3004"}));

    // The set is switched for a member who is already signed in, and the very next request shows
    // it. This set has seven icons and no reports.
    catalogue->setHomeSet(10001, "wide");
    const nlohmann::json wide = data("qly.advertising.getIndexContent");
    EXPECT_EQ(wide["ico_list"].size(), 7u);
    EXPECT_TRUE(wide["report_list"].empty());
    EXPECT_TRUE(catalogue->pictures().count("/catalogue/logos/101.png"));
    EXPECT_TRUE(catalogue->pictures().count("/catalogue/grid/7.png"));
}

TEST_F(Catalogue, CategoriesPagesSortsAndSearch) {
    EXPECT_EQ(data("qly.indexBrand.getTopCategory")["list"].size(), 8u);
    struct Case {
        std::string cate;
        std::size_t total;
    };
    // Rows and total can be compared with one number because each category fits in a page of 20. A
    // category that grows past 20 would still report its total but return fewer rows.
    for (const Case& c : {Case{"1", 20}, Case{"2", 19}, Case{"8", 0}}) {
        const nlohmann::json page = data("qly.indexBrand.getCateForBrand", {{"cate_id", c.cate}, {"rowCount", "20"}});
        EXPECT_EQ(page["total"], c.total) << c.cate;
        EXPECT_EQ(page["list"].size(), c.total) << c.cate;
        // The handler uses this field to sort brands into categories and must take it out of the
        // answer.
        for (const auto& row : page["list"])
            EXPECT_FALSE(row.contains("cate")) << "the catalogue's own field stays inside";
    }
    // Recommended: 45 brands in pages of 20, 20 and 5.
    for (const auto& [current, size] :
         std::vector<std::pair<std::string, std::size_t>>{{"1", 20}, {"2", 20}, {"3", 5}, {"4", 0}})
        EXPECT_EQ(data("qly.indexBrand.getRecommendBrand", {{"current", current}, {"rowCount", "20"}})["list"].size(),
                  size)
            << current;
    // "守约率" descending, then ascending; "门店数" ascending.
    auto figures = [&](const std::string& key, const std::string& order, const char* name) {
        std::vector<double> out;
        // 50 rows are more than the 45 brands, so one page holds the whole order.
        const auto list = data("qly.indexBrand.getRecommendBrand",
                               {{"rowCount", "50"}, {"sort_key", key}, {"sort_val", order}})["list"];
        // A figure may be a number or text; both are turned into doubles, since text would sort
        // "10" before "9".
        for (const auto& row : list)
            out.push_back(row[name].is_number() ? row[name].get<double>() : std::stod(row[name].get<std::string>()));
        return out;
    };
    // Key "2" sorts by keep ratio and "3" by store count; order "2" is descending and "1"
    // ascending. Descending is checked by walking the list backwards, and equal neighbours are
    // allowed both ways.
    auto kept = figures("2", "2", "keep_ratio");
    EXPECT_TRUE(std::is_sorted(kept.rbegin(), kept.rend()));
    kept = figures("2", "1", "keep_ratio");
    EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
    const auto stores = figures("3", "1", "store_count");
    EXPECT_TRUE(std::is_sorted(stores.begin(), stores.end()));

    // The search finds the title inside the name, at the end of both of these, and a title without
    // a match gives an empty list.
    EXPECT_EQ(field(data("qly.indexBrand.searchBrand", {{"title", "瓷砖"}, {"rowCount", "50"}})["list"], "brand_name"),
              (std::vector<std::string>{"皖韵瓷砖", "十五里河瓷砖"}));
    EXPECT_TRUE(data("qly.indexBrand.searchBrand", {{"title", "没有这个"}})["list"].empty());
}

TEST(CatalogueFixture, EntriesOfTheWrongShapeAreSkippedAndNamed) {
    std::vector<std::string> errors;
    auto service = fakeservice::FakeService::start();
    FakeCatalogue catalogue(*service);
    // One fault in each section: the home sets are a number, the categories an object, one brand a
    // bare number, and a member's reports a text. That makes four errors, while the brand with
    // nothing but an id is still kept.
    catalogue.loadFixture({{"catalogue",
                            {{"home", {{"sets", 3}}},
                             {"categories", {{"a", 1}}},
                             {"brands", {1, {{"brand_id", "9"}}}},
                             {"reports", {{"10001", "none"}}}}}},
                          &errors);
    EXPECT_EQ(errors.size(), 4u);
    EXPECT_EQ(catalogue.brandCount(), 1u);
}

} // namespace
