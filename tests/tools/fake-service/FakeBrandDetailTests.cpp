// The fake brand pages over frames with the repository's fixtures: a brand's three sellers with distances from the
// sent position, favourites and history per member, paging of galleries and history, and the errors.
#include "fake-service/core/FakeBrandDetail.h"
#include "fake-service/core/FakeCatalogue.h"
#include "fake-service/core/FakeMember.h"
#include "fake-service/core/FakeService.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <set>

using fakeservice::FakeBrandDetail;
using fakeservice::FakeCatalogue;
using fakeservice::FakeMember;

namespace {

// Starts a fake service with the catalogue and brand detail handlers on it, loads the repository's
// fixtures into both, and signs in two members who talk to it over frames. Tests send a method
// name with parameters and check the JSON that comes back, either its data or its code. Favourites
// and history live in the service for the length of one test, and since some calls change them,
// the order of calls within a test matters. The fixture is built anew for each test, so nothing
// carries over.
class BrandDetail : public ::testing::Test {
protected:
    void SetUp() override {
        const char* source = std::getenv("QUILLORY_SOURCE_DIR");
        // A fatal failure in SetUp keeps the test body from running, so the bodies can use the
        // members below without checking them.
        ASSERT_TRUE(source);
        service = fakeservice::FakeService::start();
        ASSERT_TRUE(service);
        catalogue = std::make_unique<FakeCatalogue>(*service);
        detail = std::make_unique<FakeBrandDetail>(*service, *catalogue);
        std::vector<std::string> errors;
        const std::string folder = std::string(source) + "/resources/fake-service";
        catalogue->loadFixtureFolder(folder, &errors, "http://pics");
        detail->loadFixtureFolder(folder, &errors, "http://pics");
        // The message is evaluated when the check fails, so front() is not reached on an empty
        // list.
        EXPECT_TRUE(errors.empty()) << errors.front();
        member = FakeMember::signIn(service->port(), 10001);
        other = FakeMember::signIn(service->port(), 10002);
        ASSERT_TRUE(member && other);
    }
    // No answer becomes null JSON. Reading a field from that with value() throws, and the test
    // then fails through the exception.
    static nlohmann::json call(FakeMember& who, const std::string& method, const nlohmann::json& params) {
        auto envelope = who.call(method, params);
        return envelope ? *envelope : nlohmann::json();
    }
    // The envelope's code as a number (the service writes success as "0").
    static int code(const nlohmann::json& envelope) {
        // value() returns a copy, and binding it to a const reference keeps that copy alive to the
        // end of the function. An envelope without a code counts as -1.
        const nlohmann::json& c = envelope.value("code", nlohmann::json(-1));
        return c.is_string() ? std::stoi(c.get<std::string>()) : c.get<int>();
    }
    nlohmann::json data(const std::string& method, const nlohmann::json& params) {
        return call(*member, method, params).value("data", nlohmann::json());
    }
    // The order matters: members are destroyed from the last to the first, so the clients go
    // before the handlers, and the detail handler before the catalogue and the service it was
    // built on.
    std::unique_ptr<fakeservice::FakeService> service;
    std::unique_ptr<FakeCatalogue> catalogue;
    std::unique_ptr<FakeBrandDetail> detail;
    std::unique_ptr<FakeMember> member, other;
};

TEST_F(BrandDetail, ABrandHasThreeSellersWithDistancesFromTheSentPosition) {
    // This request carries no position, so it is the baseline for the empty distance; the same
    // brand is asked for again below with one.
    const nlohmann::json far = data("qly.brand.getBrandInfo", {{"brand_id", "101"}});
    ASSERT_EQ(far["store_list"].size(), 3u);
    EXPECT_EQ(far["pic"].size(), 3u);
    EXPECT_EQ(far["pic"][0], "http://pics/catalogue/carousel/1.png");
    EXPECT_NE(far["detail"].get<std::string>().find("皖韵瓷砖"), std::string::npos);
    EXPECT_EQ(far["store_list"][0]["title"], "皖韵瓷砖政务区总代理");
    EXPECT_EQ(far["store_list"][0]["store"].size(), 3u);
    EXPECT_TRUE(far["store_list"][2]["store"].empty()) << "one seller without a store";
    EXPECT_EQ(far["store_list"][0]["store"][0]["distance"], "") << "no position, no distance";
    const nlohmann::json near =
        data("qly.brand.getBrandInfo", {{"brand_id", "101"}, {"lat", "31.820000"}, {"lng", "117.230000"}});
    // The distance is text with one decimal, and empty text, not zero, when no position was sent.
    EXPECT_EQ(near["store_list"][0]["store"][0]["distance"], "0.7");
    EXPECT_EQ(near["store_list"][0]["store"][0]["store_logo"], "http://pics/catalogue/stores/3001.png");
    EXPECT_EQ(code(call(*member, "qly.brand.getBrandInfo", {{"brand_id", "nope"}})), 404);
    EXPECT_TRUE(detail->pictures().count("/catalogue/material/3/23.png"));
    EXPECT_FALSE(detail->pictures().count("/catalogue/material/2/1.png"));
}

TEST_F(BrandDetail, FavouritesAndHistoryArePerMember) {
    // The seed: 12 brands, 3 shops and 25 visits; a look at a brand adds a visit at the front.
    EXPECT_EQ(data("qly.brand.getUserCollectList", {{"type", "1"}})["total"], 12);
    const nlohmann::json shops = data("qly.brand.getUserCollectList", {{"type", "2"}});
    ASSERT_EQ(shops["total"], 3);
    // Shops report collect as true or false, while getBrandInfo reports it as 1 or 0.
    EXPECT_EQ(shops["list"][0]["collect"], true);
    EXPECT_EQ(shops["list"][0]["brand_logo"], "http://pics/catalogue/logos/101.png");
    // 25 visits in pages of 20 leave 5 for the second page.
    EXPECT_EQ(data("qly.brand.getBrowsingList", {{"rowCount", "20"}, {"current", "2"}})["list"].size(), 5u);
    EXPECT_EQ(data("qly.brand.getBrandInfo", {{"brand_id", "120"}})["collect"], 0);
    // The look at brand 120 just above is the 26th visit, so these two calls cannot change places.
    EXPECT_EQ(data("qly.brand.getBrowsingList", {})["total"], 26);

    ASSERT_TRUE(
        data("qly.brand.setUserCollect", {{"type", "1"}, {"brand_id", "120"}, {"state", "1"}, {"city_code", "340100"}})
            .is_object());
    EXPECT_EQ(data("qly.brand.getBrandInfo", {{"brand_id", "120"}})["collect"], 1);
    const nlohmann::json brands = data("qly.brand.getUserCollectList", {{"type", "1"}});
    EXPECT_EQ(brands["total"], 13);
    // The newest favourite comes first, which is how the removal below finds its record.
    EXPECT_EQ(brands["list"][0]["brand_id"], "120");
    // The first member now has 13; the second still has the 12 of the seed.
    EXPECT_EQ(call(*other, "qly.brand.getUserCollectList", {{"type", "1"}})["data"]["total"], 12) << "per member";

    // Removed by its record id; a second removal is an error.
    const std::string record = brands["list"][0]["data_id"];
    EXPECT_EQ(code(call(*member, "qly.brand.cancelCollect", {{"data_id", record}})), 0);
    EXPECT_EQ(code(call(*member, "qly.brand.cancelCollect", {{"data_id", record}})), 404);
    EXPECT_EQ(data("qly.brand.getUserCollectList", {{"type", "1"}})["total"], 12);

    // A shop: on, then off again; a seller that does not exist.
    const nlohmann::json shop = {{"type", "2"}, {"brand_id", "105"}, {"seller_id", "203"}, {"state", "1"}};
    EXPECT_EQ(code(call(*member, "qly.brand.setUserCollect", shop)), 0);
    nlohmann::json stores = data("qly.brand.getSellerStoreList", {{"brand_id", "105"}, {"seller_id", "203"}});
    EXPECT_EQ(stores["collect"], true);
    // A seller without a store can still be a favourite.
    EXPECT_TRUE(stores["store"].empty());
    nlohmann::json off = shop;
    off["state"] = "0";
    EXPECT_EQ(code(call(*member, "qly.brand.setUserCollect", off)), 0);
    EXPECT_EQ(data("qly.brand.getSellerStoreList", {{"brand_id", "105"}, {"seller_id", "203"}})["collect"], false);
    nlohmann::json nobody = shop;
    nobody["seller_id"] = "999";
    EXPECT_EQ(code(call(*member, "qly.brand.setUserCollect", nobody)), 404);

    // A history record deleted by its id.
    const std::string first = data("qly.brand.getBrowsingList", {})["list"][0]["data_id"];
    // The first delete succeeds and the repeat answers 404, so an id is good for one removal.
    EXPECT_EQ(code(call(*member, "qly.brand.delBrowsing", {{"id", first}})), 0);
    EXPECT_EQ(code(call(*member, "qly.brand.delBrowsing", {{"id", first}})), 404);
}

TEST_F(BrandDetail, TheSeedHistorySpansFourDaysAcrossMidnight) {
    // Anchored at 10:00 local time on a fixed day: the visits fall on four calendar days, one at 23:30 the day
    // before and one at 00:30 of the day.
    std::tm noon{};
    // tm counts years from 1900 and months from 0, so this is 20 December 2026. An isdst of -1
    // leaves it to mktime to decide on daylight saving time.
    noon.tm_year = 2026 - 1900;
    noon.tm_mon = 11;
    noon.tm_mday = 20;
    noon.tm_hour = 10;
    noon.tm_isdst = -1;
    detail->setNow(std::mktime(&noon));
    // The reset has to follow setNow: it seeds the history again, this time counted from the fixed
    // moment. With the real clock the expected days and times would not hold.
    detail->resetMember(10001);
    const nlohmann::json list = data("qly.brand.getBrowsingList", {{"rowCount", "50"}});
    ASSERT_EQ(list["list"].size(), 25u);
    std::set<int> days;
    std::set<std::string> clock;
    for (const auto& row : list["list"]) {
        // The time arrives as text in seconds. It is turned back with the same local zone that
        // mktime used, so the result does not depend on the machine's zone.
        std::time_t t = std::stoll(row["utime"].get<std::string>());
        std::tm at{};
        localtime_r(&t, &at);
        days.insert(at.tm_mday);
        char hm[8];
        std::strftime(hm, sizeof hm, "%H:%M", &at);
        clock.insert(hm);
    }
    // No visit falls on the 17th; the gap belongs to the seed.
    EXPECT_EQ(days, (std::set<int>{16, 18, 19, 20}));
    EXPECT_TRUE(clock.count("23:30") && clock.count("00:30"));
}

TEST_F(BrandDetail, GalleriesPageInTwenties) {
    auto count = [&](const char* type, const char* current) {
        return data("qly.brand.getBrandMaterial",
                    {{"brand_id", "101"}, {"type", type}, {"rowCount", "20"}, {"current", current}})["list"]
            .size();
    };
    // Type 3 has 23 entries, so 20 and 3. Type 1 has exactly 20, and its second page is an empty
    // list, not an error.
    EXPECT_EQ(count("3", "1"), 20u);
    EXPECT_EQ(count("3", "2"), 3u);
    EXPECT_EQ(count("1", "1"), 20u);
    EXPECT_EQ(count("1", "2"), 0u);
    EXPECT_EQ(count("2", "1"), 0u);
    // One failure is planned and the next call uses it up. The request leaves out brand_id, yet
    // the answer is the planned 500.
    detail->failNext("qly.brand.getBrandMaterial", 1);
    EXPECT_EQ(code(call(*member, "qly.brand.getBrandMaterial", {{"type", "3"}})), 500);
}

} // namespace
