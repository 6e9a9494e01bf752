// FakeReportBook: the service's home-owner reports for tests and local runs, on top of a FakeService, answering
// per member (the connection's uid) from a state that the answers change.
//
// Methods answered:
//   "qly.report.getOwnerList"             the member's owners, newest first, paged by "current" / "rowCount"
//   "qly.report.saveReport"               a new report (process 0) after these checks: a name, a phone of 11 digits,
//                                         a brand and a seller of that brand ("门店与品牌不匹配"), a given
//                                         "owner_id" that is the member's, no report of the same phone to the same
//                                         seller yet ("该业主已推荐至该门店"); a new phone makes a new owner
//   "qly.report.myReportList"             the reports of list "type" (1 reported: codes 0-2 and 7 up; 2 deal made:
//                                         3, 4, 6; 3 lapsed: 5), newest first, paged, with "statistics"
//                                         {"total_1", "total_2", "total_3"}
//   "qly.report.confirmReportNoObjection" code 3 -> 4; any other code is refused
//   "qly.report.myReportDetail"           {"info": the report, "list": its progress records}; another member's
//                                         report is refused
//   "qly.report.saveReportObjection"      type "1"/"2" (with an amount above 0) or "3", a remark; moves the report
//                                         to 7 and adds a record carrying "remark" and the "pic" addresses
//   "qly.brand.getReportBrandStore"       the reportable stores of "brand_id" (catalogue brands; one brand has none)
// A saved report, a confirmation and an objection carry the time they were stored ("ctime", the record's "time").
// Every failure is an envelope {"code": 500.., "msg": ...}. A saved report also reaches the home content's report
// strip (FakeCatalogue::addReport).
//
// The seed (seed(), also run by reset()): member 10001 has 45 owners and reports at every progress code 0 to 8,
// whose progress records carry 0, 1, 3, 4 and 5 pictures served by the HTTP server (pictures()), one of them at
// brokenPicturePath(), which answers 500; every other member has nothing stored.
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
class FakeCatalogue;

class FakeReportBook {
public:
    static constexpr std::int64_t kSeededMember = 10001;
    static constexpr const char* kBrandWithoutStores = "112";

    // Installs the answers on `service`; `catalogue` (may be null) names the brands and gets new reports. Both must
    // outlive this object's use. `baseUrl` is the HTTP server's address, for the pictures.
    FakeReportBook(FakeService& service, FakeCatalogue* catalogue, std::string baseUrl);

    // Back to the seed: tests call it so one test's reports never reach the next.
    void reset();
    // The next `count` calls of the method get {"code": 500, "msg": "服务繁忙"}.
    void failNext(const std::string& method, int count);

    // Picture entries (FakePictures.h) by path, and the path that answers 500.
    std::map<std::string, nlohmann::json> pictures() const;
    static std::string brokenPicturePath() { return "/reports/pictures/broken.jpg"; }

    // The member's reports and owners as stored now.
    std::vector<nlohmann::json> reports(std::int64_t member) const;
    std::vector<nlohmann::json> owners(std::int64_t member) const;
    nlohmann::json report(const std::string& reportId) const;
    // The stores the book offers for a brand (each with "seller_id", "title", ratios).
    nlohmann::json storesOf(const std::string& brandId) const;

private:
    struct Report {
        std::int64_t member = 0;
        nlohmann::json object;             // the report as the lists send it
        std::vector<nlohmann::json> steps; // its progress records
    };
    void seed();
    nlohmann::json saveReport(std::int64_t member, const nlohmann::json& params);
    nlohmann::json reportList(std::int64_t member, const nlohmann::json& params) const;
    nlohmann::json confirm(std::int64_t member, const nlohmann::json& params);
    nlohmann::json detail(std::int64_t member, const nlohmann::json& params) const;
    nlohmann::json objection(std::int64_t member, const nlohmann::json& params);
    nlohmann::json ownerList(std::int64_t member, const nlohmann::json& params) const;
    nlohmann::json stepPictures(int count) const;
    // The time of an action stored now: the wall clock in seconds, later than every stamp given before (so the
    // progress records' ids stay distinct). Under mutex_.
    std::int64_t stampLocked();

    FakeCatalogue* catalogue_;
    std::string baseUrl_;
    mutable std::mutex mutex_;
    std::map<std::int64_t, std::vector<nlohmann::json>> owners_; // newest last
    std::vector<Report> reports_;                                // newest last
    std::int64_t nextId_ = 1;
    std::int64_t clock_ = 0;
    FakeFailures failures_;
};

} // namespace fakeservice
