// The report book's state and answers.
#include "fake-service/core/FakeReportBook.h"

#include "fake-service/core/FakeCatalogue.h"
#include "fake-service/core/FakeService.h"
#include "foundation/Json.h"

#include <algorithm>
#include <chrono>

namespace fakeservice {

namespace {

// Base of the seeded times: the report with progress code 2 gets 1766000000 + 2 * 3600 =
// 1766007200.
constexpr std::int64_t kFirstCtime = 1766000000;
// Indexed by the progress code, so the order is fixed: confirm() moves 3 to 4 and objection() sets
// 7.
const char* const kProcessTexts[] = {"待门店确认", "门店已接单", "门店跟进中", "待确认成交金额", "已确认成交",
                                     "推荐已过期", "奖金已结算", "异议处理中", "异议已处理"};
// One name for each of the three stores that storesOf makes; its loop and this array must keep the
// same length.
const char* const kStoreNames[] = {"包河店", "蜀山店", "政务区店"};
const char* const kSurnames[] = {"陈", "李", "王", "张", "刘", "杨", "赵", "黄", "周"};
// With nine surnames, owner i (1 to 45) takes surname i % 9 and given name i % 5: every name differs.
const char* const kGivenNames[] = {"丽华", "建国", "秀英", "志强", "静怡"};
const char* const kPlaces[] = {"滨湖世纪城", "万科森林公园", "绿地蓝海", "保利香槟国际", "融创玖樟台"};

// A missing key, a value without a text form and an `object` that is no JSON object all give empty
// text, so callers need only one check.
std::string textOf(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? std::string() : Json::toText(*it).value_or("");
}

// Carries no "data", unlike the answers made with FakeAnswer::ok.
FakeAnswer refusal(int code, const std::string& message) {
    return FakeAnswer::envelope({{"code", code}, {"msg", message}});
}

// A code outside 0 to 8 gets the general text instead of reading past the array.
std::string processText(std::int64_t code) {
    return code >= 0 && code < std::int64_t(std::size(kProcessTexts)) ? kProcessTexts[code] : "处理中";
}

// The list a progress code belongs to: 1 reported, 2 deal made, 3 lapsed.
int listOf(std::int64_t code) {
    // Codes not named here, 7 among them, count as list 1. An objection to a report at code 3
    // therefore moves it from list 2 back to list 1.
    if (code == 3 || code == 4 || code == 6)
        return 2;
    return code == 5 ? 3 : 1;
}

// Counts bytes and takes ASCII digits only, so a number written with spaces or a country prefix
// fails.
bool elevenDigits(const std::string& phone) {
    return phone.size() == 11 && std::all_of(phone.begin(), phone.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The id is the time itself, so two steps of one report need different times; stampLocked and the
// 60 s gap in seed() see to that.
nlohmann::json step(const std::string& title, const std::string& colour, std::int64_t time) {
    return {{"id", std::to_string(time)},
            {"type", "1"},
            {"time", std::to_string(time)},
            {"title", {{"title", title}, {"color", colour}}}};
}

// Pages count from 1. With 45 rows and a rowCount of 20, page 3 starts at row 40 and holds 5 rows;
// page 4 is empty. `params` must be a JSON object, as value() throws on other types.
nlohmann::json page(const std::vector<nlohmann::json>& rows, const nlohmann::json& params) {
    // Number or text is accepted. A size outside 1 to 100 falls back to 20 rather than to the
    // nearest limit.
    std::int64_t rowCount = Json::toInt64(params.value("rowCount", nlohmann::json("20"))).value_or(20);
    if (rowCount < 1 || rowCount > 100)
        rowCount = 20;
    const std::int64_t current =
        std::max<std::int64_t>(1, Json::toInt64(params.value("current", nlohmann::json("1"))).value_or(1));
    nlohmann::json list = nlohmann::json::array();
    // Capped at the number of rows, so a page past the end gives an empty list.
    const auto from = std::size_t(std::min<std::int64_t>((current - 1) * rowCount, std::int64_t(rows.size())));
    for (std::size_t i = from; i < rows.size() && i < from + std::size_t(rowCount); ++i)
        list.push_back(rows[i]);
    return list;
}

} // namespace

// `catalogue` may be null; brand names and logos are then made up or left empty. The handlers keep
// `this`, so the book must live as long as the service may call them.
FakeReportBook::FakeReportBook(FakeService& service, FakeCatalogue* catalogue, std::string baseUrl)
    : catalogue_(catalogue), baseUrl_(std::move(baseUrl)) {
    seed();
    using Handler = nlohmann::json (FakeReportBook::*)(std::int64_t, const nlohmann::json&);
    // Two tables are needed because pointers to const and non-const methods are different types;
    // the handling around them is the same.
    const std::pair<const char*, Handler> changing[] = {
        {"qly.report.saveReport", &FakeReportBook::saveReport},
        {"qly.report.confirmReportNoObjection", &FakeReportBook::confirm},
        {"qly.report.saveReportObjection", &FakeReportBook::objection},
    };
    for (const auto& [method, handler] : changing) {
        service.answerWith(method, [this, method = std::string(method), handler = handler](const FakeRequest& r) {
            // Checked before the handler runs, so a call that is made to fail changes nothing in
            // the book.
            if (failures_.take(method))
                return refusal(500, "服务繁忙");
            nlohmann::json outcome = (this->*handler)(r.member, r.params());
            // A "code" at the top level marks a refusal and is sent as the whole envelope;
            // anything else becomes the data of a successful answer. Success data of a handler
            // must therefore never have a "code" key of its own.
            return outcome.contains("code") ? FakeAnswer::envelope(outcome) : FakeAnswer::ok(outcome);
        });
    }
    using Reader = nlohmann::json (FakeReportBook::*)(std::int64_t, const nlohmann::json&) const;
    const std::pair<const char*, Reader> reading[] = {
        {"qly.report.getOwnerList", &FakeReportBook::ownerList},
        {"qly.report.myReportList", &FakeReportBook::reportList},
        {"qly.report.myReportDetail", &FakeReportBook::detail},
    };
    for (const auto& [method, reader] : reading) {
        service.answerWith(method, [this, method = std::string(method), reader = reader](const FakeRequest& r) {
            if (failures_.take(method))
                return refusal(500, "服务繁忙");
            nlohmann::json outcome = (this->*reader)(r.member, r.params());
            return outcome.contains("code") ? FakeAnswer::envelope(outcome) : FakeAnswer::ok(outcome);
        });
    }
    // A brand without stores is answered with success and an empty list, not with a refusal.
    service.answerWith("qly.brand.getReportBrandStore", [this](const FakeRequest& r) {
        if (failures_.take("qly.brand.getReportBrandStore"))
            return refusal(500, "服务繁忙");
        std::vector<nlohmann::json> rows;
        for (const auto& store : storesOf(textOf(r.params(), "brand_id")))
            rows.push_back(store);
        return FakeAnswer::ok({{"list", page(rows, r.params())}});
    });
}

// Nothing is stored: the same brand gives the same stores each time, which lets saveReport check a
// brand and store pair by building the list again. With a catalogue, an unknown brand has no
// stores; without one, any non-empty id gets them under a made-up name.
nlohmann::json FakeReportBook::storesOf(const std::string& brandId) const {
    nlohmann::json stores = nlohmann::json::array();
    const nlohmann::json brand = catalogue_ ? catalogue_->brandById(brandId) : nlohmann::json();
    if (brandId == kBrandWithoutStores || (catalogue_ && brand.is_null()) || brandId.empty())
        return stores;
    const std::string name = brand.is_object() ? textOf(brand, "brand_name") : "品牌" + brandId;
    // Store ids are the brand id times 10 plus 1 to 3: brand 101 has 1011, 1012 and 1013. seed()
    // relies on this for its "seller_id".
    const std::int64_t base = Json::toInt64(nlohmann::json(brandId)).value_or(0) * 10;
    // Store 2, for example, gets 2400.00, 3600.00, a keep_money_ratio of 5 and a keep_ratio of 93.
    for (int n = 1; n <= 3; ++n)
        stores.push_back({{"seller_id", std::to_string(base + n)},
                          {"title", name + "·" + kStoreNames[n - 1]},
                          {"expend_money", std::to_string(1200 * n) + ".00"},
                          {"surplus", std::to_string(5000 - 700 * n) + ".00"},
                          {"keep_money_ratio", std::to_string(3 + n)},
                          {"keep_ratio", std::to_string(99 - 3 * n)}});
    return stores;
}

// Call with mutex_ held. Stamps strictly increase: two in the same second T give T and T + 1,
// which keeps step ids distinct.
std::int64_t FakeReportBook::stampLocked() {
    const auto wall =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    clock_ = std::max<std::int64_t>(clock_ + 1, wall);
    return clock_;
}

// `count` must not exceed 5, the number of pictures that pictures() describes.
nlohmann::json FakeReportBook::stepPictures(int count) const {
    nlohmann::json pics = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        pics.push_back(baseUrl_ + "/reports/pictures/" + std::to_string(i + 1) + ".png");
    return pics;
}

// Takes mutex_ itself, so callers must not hold it. It drops the owners and reports of every
// member, not just the seeded one.
void FakeReportBook::seed() {
    std::lock_guard lock(mutex_);
    owners_.clear();
    reports_.clear();
    // New reports count from 5000, clear of the seeded report ids 3100 to 3108.
    nextId_ = 5000;
    clock_ = kFirstCtime;
    auto& owners = owners_[kSeededMember];
    // With the default size of 20, 45 owners fill two pages and part of a third. They are added
    // oldest first.
    for (int i = 1; i <= 45; ++i) {
        char phone[16];
        // "139" and eight digits make the eleven that elevenDigits asks for: owner 1 has
        // 13955000001.
        std::snprintf(phone, sizeof phone, "139%08d", 55000000 + i);
        owners.push_back({{"owner_id", std::to_string(4000 + i)},
                          {"name", std::string(kSurnames[i % 9]) + kGivenNames[i % 5]},
                          {"phone", phone},
                          {"address", kPlaces[i % 5]},
                          {"floor", std::to_string(1 + i % 12) + "栋" + std::to_string(100 + i) + "室"},
                          {"lat", "31.8206"},
                          {"lng", "117.2272"}});
    }
    // Indexed by progress code. Code 4 needs at least two pictures, because the second of them is
    // replaced further down.
    const int pictureCounts[] = {0, 1, 3, 4, 5, 0, 1, 3, 4};
    // One report for each progress code, on the first nine owners. That puts five reports in list
    // 1 (codes 0, 1, 2, 7, 8), three in list 2 (3, 4, 6) and one in list 3 (5).
    for (std::int64_t code = 0; code <= 8; ++code) {
        const nlohmann::json& owner = owners[std::size_t(code)];
        const std::string brandId = std::to_string(101 + code);
        const nlohmann::json brand = catalogue_ ? catalogue_->brandById(brandId) : nlohmann::json();
        // Only reports in the deal list carry amounts; 1430.00 is 5 % of 28600.00, matching the
        // keep_money_ratio of 5.
        const bool dealt = listOf(code) == 2;
        Report r;
        r.member = kSeededMember;
        r.object = {{"report_id", std::to_string(3100 + code)},
                    {"owner_id", owner["owner_id"]},
                    {"owner_name", owner["name"]},
                    {"owner_phone", owner["phone"]},
                    {"owner_address", owner["address"]},
                    {"owner_floor", owner["floor"]},
                    {"lat", owner["lat"]},
                    {"lng", owner["lng"]},
                    {"ctime", std::to_string(kFirstCtime + code * 3600)},
                    {"brand_id", brandId},
                    {"seller_id", std::to_string((101 + code) * 10 + 1)},
                    {"brand_name", brand.is_object() ? brand.value("brand_name", "") : ""},
                    {"brand_logo", brand.is_object() ? brand.value("brand_logo", "") : ""},
                    {"keep_ratio", "96"},
                    {"keep_money_ratio", "5"},
                    {"deal_amount", dealt ? "28600.00" : ""},
                    {"report_amount", dealt ? "1430.00" : ""},
                    {"state", 1},
                    {"process", code},
                    {"process_str", processText(code)},
                    {"last_time", code == 2 ? "剩余3天" : ""}};
        r.steps.push_back(step("推荐成功", "#141719", kFirstCtime + code * 3600));
        // A minute after the first step, so its id differs. Steps are kept oldest first and turned
        // round by detail().
        nlohmann::json s = step(processText(code), code == 5 ? "#999999" : "#FF7800", kFirstCtime + code * 3600 + 60);
        s["tag"] = code == 3 ? "待确认" : "";
        s["info"] = {{"title", "门店已跟进业主需求，量房时间已确认。"}, {"color", "#666666"}};
        s["pic"] = stepPictures(pictureCounts[code]);
        if (code == 4) // one picture that cannot be fetched
            s["pic"][1] = baseUrl_ + brokenPicturePath();
        s["remark"] = code % 2 ? "备注：业主希望周末联系" : "";
        r.steps.push_back(std::move(s));
        reports_.push_back(std::move(r));
    }
}

// seed() runs before the lock is taken here, as it locks mutex_ on its own.
void FakeReportBook::reset() {
    seed();
    std::lock_guard lock(mutex_);
    failures_.clear();
}

// `method` is the full method name. Each call of that method uses up one failure before its
// parameters are looked at.
void FakeReportBook::failNext(const std::string& method, int count) {
    failures_.add(method, count);
}

// Keyed by path without the base address; stepPictures puts baseUrl_ in front of the same paths.
std::map<std::string, nlohmann::json> FakeReportBook::pictures() const {
    std::map<std::string, nlohmann::json> out;
    const char* const colours[] = {"#3C8CE7", "#2BAE66", "#F0A30A", "#8E5BD8", "#D9467F"};
    for (int i = 1; i <= 5; ++i)
        out["/reports/pictures/" + std::to_string(i) + ".png"] = {
            {"text", "凭"}, {"colour", colours[i - 1]}, {"shape", "rounded"}, {"size", 234}};
    return out;
}

// Copies in the order they were saved, oldest first; reportList shows the reverse.
std::vector<nlohmann::json> FakeReportBook::reports(std::int64_t member) const {
    std::lock_guard lock(mutex_);
    std::vector<nlohmann::json> out;
    for (const auto& r : reports_)
        if (r.member == member)
            out.push_back(r.object);
    return out;
}

// Uses find, so asking for an unknown member adds no entry for it.
std::vector<nlohmann::json> FakeReportBook::owners(std::int64_t member) const {
    std::lock_guard lock(mutex_);
    auto it = owners_.find(member);
    return it == owners_.end() ? std::vector<nlohmann::json>{} : it->second;
}

// Looks through the reports of all members, without the ownership check of detail(); null when the
// id is unknown.
nlohmann::json FakeReportBook::report(const std::string& reportId) const {
    std::lock_guard lock(mutex_);
    for (const auto& r : reports_)
        if (textOf(r.object, "report_id") == reportId)
            return r.object;
    return nullptr;
}

// owners() locks and hands back a copy, so the reversing and paging need no lock. Newest comes
// first, and an owner that is updated keeps its place.
nlohmann::json FakeReportBook::ownerList(std::int64_t member, const nlohmann::json& params) const {
    std::vector<nlohmann::json> rows = owners(member);
    std::reverse(rows.begin(), rows.end());
    return {{"list", page(rows, params)}};
}

// The checks run in a fixed order and the first failure gives the code. No owner or report is
// added or changed until all of them have passed.
nlohmann::json FakeReportBook::saveReport(std::int64_t member, const nlohmann::json& params) {
    const std::string name = textOf(params, "name"), phone = textOf(params, "phone");
    const std::string brandId = textOf(params, "brand_id"), sellerId = textOf(params, "seller_id");
    if (member <= 0)
        return {{"code", 401}, {"msg", "请先登录"}};
    if (name.empty())
        return {{"code", 501}, {"msg", "请填写业主姓名"}};
    if (!elevenDigits(phone))
        return {{"code", 502}, {"msg", "请填写11位手机号"}};
    // Stays null unless the store is one of the brand's own; the two ratios of the report are
    // later taken from it.
    nlohmann::json store;
    for (const auto& s : storesOf(brandId))
        if (textOf(s, "seller_id") == sellerId)
            store = s;
    if (store.is_null())
        return {{"code", 503}, {"msg", "门店与品牌不匹配"}};
    const nlohmann::json brand = catalogue_ ? catalogue_->brandById(brandId) : nlohmann::json();
    nlohmann::json saved;
    {
        std::lock_guard lock(mutex_);
        auto& owners = owners_[member];
        const std::string ownerId = textOf(params, "owner_id");
        nlohmann::json* owner = nullptr;
        // A given "owner_id" is matched by id alone, so that owner's phone may change. Without
        // one, an owner with the same phone is reused instead of being added twice.
        for (auto& o : owners)
            if ((!ownerId.empty() && textOf(o, "owner_id") == ownerId) ||
                (ownerId.empty() && textOf(o, "phone") == phone))
                owner = &o;
        if (!ownerId.empty() && !owner)
            return {{"code", 504}, {"msg", "业主不存在"}};
        // The same phone may go to another store, and another member may report it to this one;
        // only the three together are a duplicate.
        for (const auto& r : reports_)
            if (r.member == member && textOf(r.object, "owner_phone") == phone &&
                textOf(r.object, "seller_id") == sellerId)
                return {{"code", 505}, {"msg", "该业主已推荐至该门店"}};
        // Taken after the last check, so a refused submission uses up neither an id nor a stamp.
        const std::int64_t id = nextId_++;
        const std::int64_t now = stampLocked();
        nlohmann::json fields = {{"name", name},
                                 {"phone", phone},
                                 {"address", textOf(params, "address")},
                                 {"floor", textOf(params, "floor")},
                                 {"lat", textOf(params, "lat")},
                                 {"lng", textOf(params, "lng")}};
        // All six fields are overwritten, with empty text for those the request leaves out.
        // "owner_id" survives because `fields` has none at this point.
        if (owner) {
            owner->update(fields);
        } else {
            // The first new report, 5000, gives owner 105000, well clear of the seeded owners 4001
            // to 4045.
            fields["owner_id"] = std::to_string(id + 100000);
            owners.push_back(fields);
            // push_back may move the elements, so the pointer is taken only afterwards.
            owner = &owners.back();
        }
        Report r;
        r.member = member;
        // The owner's data is copied into the report, so later changes to the owner leave it
        // alone. The duplicate check above compares this copied phone.
        r.object = {{"report_id", std::to_string(id)},
                    {"owner_id", (*owner)["owner_id"]},
                    {"owner_name", name},
                    {"owner_phone", phone},
                    {"owner_address", fields["address"]},
                    {"owner_floor", fields["floor"]},
                    {"lat", fields["lat"]},
                    {"lng", fields["lng"]},
                    {"ctime", std::to_string(now)},
                    {"brand_id", brandId},
                    {"seller_id", sellerId},
                    {"brand_name", brand.is_object() ? brand.value("brand_name", "") : ""},
                    {"brand_logo", brand.is_object() ? brand.value("brand_logo", "") : ""},
                    {"keep_ratio", store["keep_ratio"]},
                    {"keep_money_ratio", store["keep_money_ratio"]},
                    {"deal_amount", ""},
                    {"report_amount", ""},
                    {"state", 1},
                    {"process", 0},
                    {"process_str", processText(0)},
                    {"last_time", ""}};
        r.steps.push_back(step("推荐成功", "#141719", now));
        if (!textOf(params, "remark").empty())
            r.steps.back()["remark"] = textOf(params, "remark");
        // Copied before the move, for the catalogue call that follows once the lock is released.
        saved = r.object;
        reports_.push_back(std::move(r));
    }
    if (catalogue_)
        catalogue_->addReport(member, saved);
    // An empty object has no "code", so it is answered as success.
    return nlohmann::json::object();
}

// A `type` other than 1 to 3 gives an empty list, but the totals are still filled in.
nlohmann::json FakeReportBook::reportList(std::int64_t member, const nlohmann::json& params) const {
    const std::int64_t type = Json::toInt64(params.value("type", nlohmann::json("1"))).value_or(1);
    std::vector<nlohmann::json> rows;
    // Indexed by list number, so slot 0 stays at zero.
    int totals[4] = {0, 0, 0, 0};
    {
        std::lock_guard lock(mutex_);
        // Walked backwards to give the newest first. Totals count every report of the member,
        // whatever list or page is asked for; right after seeding they are 5, 3 and 1.
        for (auto it = reports_.rbegin(); it != reports_.rend(); ++it) {
            if (it->member != member)
                continue;
            const int list = listOf(Json::toInt64(it->object["process"]).value_or(0));
            ++totals[list];
            if (list == type)
                rows.push_back(it->object);
        }
    }
    return {{"list", page(rows, params)},
            {"statistics", {{"total_1", totals[1]}, {"total_2", totals[2]}, {"total_3", totals[3]}}}};
}

// Only code 3 can be confirmed, so a second confirmation meets code 4 and gets 506. Another
// member's report is answered as not found here, while detail() and objection() answer 403.
nlohmann::json FakeReportBook::confirm(std::int64_t member, const nlohmann::json& params) {
    std::lock_guard lock(mutex_);
    for (auto& r : reports_) {
        if (r.member != member || textOf(r.object, "report_id") != textOf(params, "report_id"))
            continue;
        if (Json::toInt64(r.object["process"]).value_or(0) != 3)
            return {{"code", 506}, {"msg", "当前状态不可确认"}};
        r.object["process"] = 4;
        r.object["process_str"] = processText(4);
        r.steps.push_back(step("已确认成交金额", "#2BAE66", stampLocked()));
        return nlohmann::json::object();
    }
    return {{"code", 404}, {"msg", "推荐不存在"}};
}

// Tells an unknown report (404) from one of another member (403). The steps are listed newest
// first.
nlohmann::json FakeReportBook::detail(std::int64_t member, const nlohmann::json& params) const {
    std::lock_guard lock(mutex_);
    for (const auto& r : reports_) {
        if (textOf(r.object, "report_id") != textOf(params, "report_id"))
            continue;
        if (r.member != member)
            return {{"code", 403}, {"msg", "无权查看该推荐"}};
        nlohmann::json list = nlohmann::json::array();
        for (auto it = r.steps.rbegin(); it != r.steps.rend(); ++it)
            list.push_back(*it);
        return {{"info", r.object}, {"list", list}};
    }
    return {{"code", 404}, {"msg", "推荐不存在"}};
}

// Types 1 and 2 need an amount above zero, type 3 does not. Parameters are checked first, so a bad
// type is reported even when the report id is unknown.
nlohmann::json FakeReportBook::objection(std::int64_t member, const nlohmann::json& params) {
    const std::string type = textOf(params, "type"), remark = textOf(params, "remark");
    if (type != "1" && type != "2" && type != "3")
        return {{"code", 507}, {"msg", "异议类型错误"}};
    if (remark.empty())
        return {{"code", 508}, {"msg", "请填写备注信息"}};
    // Text that is no number counts as 0 and is then refused for types 1 and 2.
    const double amount = Json::toDouble(params.value("amount", nlohmann::json("0"))).value_or(0);
    if (type != "3" && !(amount > 0))
        return {{"code", 509}, {"msg", "请填写实际成交金额"}};
    std::lock_guard lock(mutex_);
    for (auto& r : reports_) {
        if (textOf(r.object, "report_id") != textOf(params, "report_id"))
            continue;
        if (r.member != member)
            return {{"code", 403}, {"msg", "无权操作该推荐"}};
        // The progress code is set to 7 from whatever it was, while "deal_amount" keeps its value;
        // the disputed amount appears only in the new step.
        r.object["process"] = 7;
        r.object["process_str"] = processText(7);
        nlohmann::json s = step("提出异议", "#FF7800", stampLocked());
        s["tag"] = type == "3" ? "其他" : "金额";
        if (type != "3")
            s["info"] = {{"title", "实际成交金额" + textOf(params, "amount") + "元"}, {"color", "#5B6A91"}};
        nlohmann::json pics = nlohmann::json::array();
        const std::string joined = textOf(params, "pic");
        // Splits at commas: "a,b" gives "a" and "b", then `from` is 4, past the size of 3, and the
        // loop ends. A trailing comma adds an empty last entry. The test for empty text is needed
        // because the loop would otherwise add one empty picture.
        for (std::size_t from = 0; !joined.empty() && from <= joined.size();) {
            // find gives npos after the last comma; min turns that into the end of the text.
            const std::size_t comma = std::min(joined.find(',', from), joined.size());
            pics.push_back(joined.substr(from, comma - from));
            from = comma + 1;
        }
        s["pic"] = pics;
        s["remark"] = remark;
        r.steps.push_back(std::move(s));
        return nlohmann::json::object();
    }
    return {{"code", 404}, {"msg", "推荐不存在"}};
}

} // namespace fakeservice
