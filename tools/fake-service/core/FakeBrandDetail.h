// FakeBrandDetail: the service's brand pages, sellers and stores, favourites and browsing history, on top of a
// FakeService and the brands of a FakeCatalogue, with state per member (the connection's uid) that starts from the
// fixture's seed the first time a member asks.
//
// Methods answered:
//   "qly.brand.getBrandInfo"        brand_id (lat, lng): the brand's sellers with their stores (distances from the
//                                   sent position, "" without one), intro, favourite flag and carousel pictures;
//                                   records a browse at the front of the member's history
//   "qly.brand.setUserCollect"      type "1" brand_id / type "2" brand_id + seller_id, state "1" add or "0" remove
//   "qly.brand.getUserCollectList"  type "1" brand summaries / "2" sellers, paged, with "total"
//   "qly.brand.cancelCollect"       data_id of a favourite brand record
//   "qly.brand.getBrandMaterial"    brand_id, type ("1" product, "2" style, "3" case photos), paged
//   "qly.brand.getSellerStoreList"  brand_id, seller_id (lat, lng): the seller with its stores
//   "qly.brand.getBrowsingList"     the member's history, newest first, paged, each record's "utime" in Unix seconds
//   "qly.brand.delBrowsing"         id of a history record
// Unknown brands, sellers and records answer {"code": 404, "msg": ...}; paging reads "current" (below 1 counts as 1)
// and "rowCount" (outside 1..100 counts as 20).
//
// The fixture is the "brand_detail" object of a file of the fixture folder (resources/fake-service/brand-detail.json):
//   "detail":   the intro text, "{brand}" standing for the brand's name
//   "pictures": {"carousel": n, "1": n, "2": n, "3": n}: how many carousel and gallery photos
//   "sellers":  the sellers every brand has (ATDetailBrandItem keys, "{brand}" in "title"), with their "store" lists
//   "seed":     {"brands": [brand ids], "shops": [[brand id, seller id]], "history": [{"brand_id", "days_ago",
//               "time": "HH:MM"}]}: each member's favourites and history at first sight, the history's times taken
//               in the service's local time zone, days before today
// Pictures are served under "${http}/catalogue/" (carousel/, material/<type>/, stores/), listed by pictures().
//
// Thread contract: every member is safe from any thread (the answers run on the service's I/O thread).
#pragma once

#include "fake-service/core/FakeFailures.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace fakeservice {

class FakeCatalogue;
class FakeService;

class FakeBrandDetail {
public:
    // Installs the answers on `service`; both must outlive this object's use.
    FakeBrandDetail(FakeService& service, const FakeCatalogue& catalogue);

    void loadFixtureFolder(const std::string& folder, std::vector<std::string>* errors = nullptr,
                           const std::string& baseUrl = {});
    std::map<std::string, nlohmann::json> pictures() const;

    // Scripting: the next `count` calls of the method get {"code": 500, "msg": "服务繁忙"}; a member's state back to
    // the seed; the seed's history anchored to another day than today (tests of day sections).
    void failNext(const std::string& method, int count);
    void resetMember(std::int64_t member);
    void setNow(std::time_t now);
    // The member's state as the service holds it (brand ids of the favourites; history record ids).
    std::vector<std::string> favouriteBrands(std::int64_t member);
    std::vector<std::string> historyIds(std::int64_t member);
    // How many favourites (brands and shops) and visits the member's lists hold now.
    struct Tally {
        std::size_t favourites = 0, visits = 0;
    };
    Tally tally(std::int64_t member);

private:
    struct Favourite {
        std::string dataId;
        std::string brandId;
        std::string sellerId; // empty for a brand
    };
    struct Visit {
        std::string dataId;
        std::string brandId;
        std::int64_t utime = 0;
    };
    struct Member {
        std::vector<Favourite> brands;
        std::vector<Favourite> shops;
        std::vector<Visit> history;
    };

    Member& memberLocked(std::int64_t member);
    std::string nextIdLocked();
    std::time_t nowLocked() const;
    nlohmann::json sellerLocked(const nlohmann::json& brand, const nlohmann::json& seller, const Member& state,
                                const nlohmann::json& params) const;
    const nlohmann::json* sellerNamed(const std::string& sellerId) const;

    nlohmann::json brandInfo(std::int64_t member, const nlohmann::json& params);
    nlohmann::json setCollect(std::int64_t member, const nlohmann::json& params);
    nlohmann::json collectList(std::int64_t member, const nlohmann::json& params);
    nlohmann::json cancelCollect(std::int64_t member, const nlohmann::json& params);
    nlohmann::json material(const nlohmann::json& params) const;
    nlohmann::json storeList(std::int64_t member, const nlohmann::json& params);
    nlohmann::json browsingList(std::int64_t member, const nlohmann::json& params);
    nlohmann::json delBrowsing(std::int64_t member, const nlohmann::json& params);

    const FakeCatalogue& catalogue_;
    mutable std::mutex mutex_;
    std::string baseUrl_;
    std::string detail_;
    std::map<std::string, int> pictureCounts_;
    std::vector<nlohmann::json> sellers_;
    nlohmann::json seed_ = nlohmann::json::object();
    std::map<std::int64_t, Member> members_;
    std::map<std::string, nlohmann::json> pictures_;
    FakeFailures failures_;
    std::uint64_t nextId_ = 50000;
    std::time_t now_ = 0; // 0: the real clock
};

} // namespace fakeservice
