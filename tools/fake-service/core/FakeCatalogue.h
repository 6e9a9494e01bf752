// FakeCatalogue: the service's brand catalogue and home content for tests, benchmarks and local runs, on top of a
// FakeService, answering per member like FakeMessaging (the member is the connection's uid).
//
// Methods answered:
//   "qly.advertising.getIndexContent"   the home content of the member's set (search words, ticker lines, grid
//                                       entries) with "report_list" set to the member's 4 latest reports
//   "qly.indexBrand.getTopCategory"     {"list": the categories}
//   "qly.indexBrand.getRecommendBrand"  every brand, paged by "current" / "rowCount"
//   "qly.indexBrand.getCateForBrand"    the brands of "cate_id", paged
//   "qly.indexBrand.searchBrand"        the brands whose name holds "title", paged ("rowCount" up to 50)
// Brand lists sort by "sort_key" ("1" the highest bonus rate, "2" the kept rate, "3" the store count) in the order of
// "sort_val" ("2" descending, else ascending); without a key they keep the catalogue's order. Page numbers below 1
// count as 1; row counts outside 1..100 as 20.
//
// The data comes from the "catalogue" object of a fixture file (resources/fake-service/catalogue.json):
//   "home":        {"sets": {"<name>": <data of getIndexContent>}, "members": {"<uid>": "<name>"}, "default": "<name>"}
//   "reports":     {"<uid>": [report objects with "ctime"]}
//   "categories":  [{"cate_id", "cate_name"}]
//   "brands":      [brand objects, each with "cate" (the cate_ids it belongs to) and "store_count"]
//   "generated":   {"count", "first_id", "names", "cates", ...}: more brands made by a fixed rule (makeBrand)
// Texts may hold "${http}" for the HTTP server's address; every brand logo and grid picture named under "${http}"
// is listed by pictures() for the HTTP server to draw.
//
// Thread contract: every member is safe from any thread (the answers run on the service's I/O thread).
#pragma once

#include "fake-service/core/FakeFailures.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace fakeservice {

class FakeService;
struct FakeRequest;

class FakeCatalogue {
public:
    // Installs the answers on `service`, which must outlive this object's use.
    explicit FakeCatalogue(FakeService& service);

    // Reads a fixture file's "catalogue" object (nothing when it has none); entries of the wrong shape are skipped
    // and named in `errors`. `baseUrl` takes the place of "${http}".
    void loadFixture(const nlohmann::json& object, std::vector<std::string>* errors = nullptr,
                     const std::string& baseUrl = {});
    void loadFixtureFolder(const std::string& folder, std::vector<std::string>* errors = nullptr,
                           const std::string& baseUrl = {});

    // Reads the folder as loadFixtureFolder does, without a service, for a check of the files.
    static void checkFolder(const std::string& folder, std::vector<std::string>* errors);

    // The picture entries (FakePictures.h) to serve, by path on the HTTP server.
    std::map<std::string, nlohmann::json> pictures() const;

    // Scripting.
    void setHomeSet(std::int64_t member, const std::string& set);
    void addReport(std::int64_t member, const nlohmann::json& report);
    // The next `count` calls of the method get {"code": 500, "msg": "服务繁忙"}.
    void failNext(const std::string& method, int count);

    std::size_t brandCount() const;
    // The summary of the brand with that "brand_id" as the brand lists give it; null when there is none.
    nlohmann::json brandSummary(const std::string& brandId) const;
    // The brand object with that "brand_id" (as the lists send it), or null.
    nlohmann::json brandById(const std::string& brandId) const;
    // Generated brand `index` (from 0) of the rule: a name from `names`, figures that vary with the index.
    static nlohmann::json makeBrand(const nlohmann::json& rule, int index);

private:
    FakeCatalogue() = default; // data only (checkFolder)
    nlohmann::json homeContent(std::int64_t member) const;
    nlohmann::json brandPage(const nlohmann::json& params, const std::string& method) const;

    mutable std::mutex mutex_;
    nlohmann::json sets_ = nlohmann::json::object();
    std::map<std::int64_t, std::string> memberSets_;
    std::string defaultSet_;
    std::map<std::int64_t, std::vector<nlohmann::json>> reports_;
    nlohmann::json categories_ = nlohmann::json::array();
    std::vector<nlohmann::json> brands_;
    std::map<std::string, nlohmann::json> pictures_;
    FakeFailures failures_;
};

} // namespace fakeservice
