// The catalogue's answers: home content per member, categories, brand pages with sorts, search.
#include "fake-service/core/FakeCatalogue.h"

#include "fake-service/core/FakeFixtures.h"
#include "fake-service/core/FakeService.h"
#include "foundation/Json.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fakeservice {

namespace {

constexpr std::size_t kLatestReports = 4;
constexpr const char* kPicturePrefix = "${http}/catalogue/";

const char* const kColours[] = {"#E0533D", "#3C8CE7", "#2BAE66", "#F0A30A", "#8E5BD8", "#13A8A8", "#D9467F"};

// A picture entry for a path under "${http}/catalogue/", named after `text`.
void notePicture(std::map<std::string, nlohmann::json>& pictures, const nlohmann::json& address,
                 const std::string& text, const char* shape) {
    if (!address.is_string())
        return;
    const std::string& a = address.get_ref<const std::string&>();
    if (a.rfind(kPicturePrefix, 0) != 0)
        return;
    const std::string path = a.substr(std::string("${http}").size());
    pictures[path] = {{"text", text},
                      {"colour", kColours[std::hash<std::string>{}(path) % std::size(kColours)]},
                      {"shape", shape},
                      {"size", 120}};
}

} // namespace

FakeCatalogue::FakeCatalogue(FakeService& service) {
    service.answerWith("qly.advertising.getIndexContent", [this](const FakeRequest& r) {
        if (failures_.take("qly.advertising.getIndexContent"))
            return FakeAnswer::envelope({{"code", 500}, {"msg", "服务繁忙"}});
        return FakeAnswer::ok(homeContent(r.member));
    });
    service.answerWith("qly.indexBrand.getTopCategory", [this](const FakeRequest&) {
        if (failures_.take("qly.indexBrand.getTopCategory"))
            return FakeAnswer::envelope({{"code", 500}, {"msg", "服务繁忙"}});
        std::lock_guard lock(mutex_);
        return FakeAnswer::ok({{"list", categories_}});
    });
    for (const char* method :
         {"qly.indexBrand.getRecommendBrand", "qly.indexBrand.getCateForBrand", "qly.indexBrand.searchBrand"}) {
        service.answerWith(method, [this, method](const FakeRequest& r) {
            if (failures_.take(method))
                return FakeAnswer::envelope({{"code", 500}, {"msg", "服务繁忙"}});
            return FakeAnswer::ok(brandPage(r.params(), method));
        });
    }
}

nlohmann::json FakeCatalogue::makeBrand(const nlohmann::json& rule, int i) {
    static const char* const kUnits[] = {"平米", "套", "米", "樘"};
    static const char* const kTags[] = {"环保", "包安装", "送货上门", "十年质保", "免费设计"};
    static const char* const kTypes[] = {"瓷砖地砖", "定制橱柜", "木门", "卫浴洁具"};
    static const char* const kStyles[] = {"现代简约", "新中式", "北欧"};
    const nlohmann::json names = rule.value("names", nlohmann::json::array());
    const std::int64_t id = Json::int64Field(rule, "first_id", 1000) + i;
    std::string name = names.is_array() && !names.empty() && names[std::size_t(i) % names.size()].is_string()
                           ? names[std::size_t(i) % names.size()].get<std::string>()
                           : "品牌" + std::to_string(id);
    nlohmann::json tags = nlohmann::json::array();
    if (i % 3 != 0) {
        tags.push_back(kTags[i % 5]);
        tags.push_back(kTags[(i + 2) % 5]);
    }
    const int minRatio = 1 + i % 5;
    nlohmann::json cates = nlohmann::json::array();
    for (const auto& span : rule.value("spans", nlohmann::json::array()))
        if (span.is_object() && i >= Json::int64Field(span, "from", 0) && i < Json::int64Field(span, "to", 0))
            cates.push_back(Json::textField(span, "cate"));
    return {{"data_id", std::to_string(id)},
            {"brand_id", std::to_string(id)},
            {"brand_name", name},
            {"brand_logo", std::string(kPicturePrefix) + "logos/" + std::to_string(id) + ".png"},
            {"keep_ratio", std::to_string(70 + (i * 7) % 30)},
            {"keep_min_ratio", std::to_string(minRatio)},
            {"keep_max_ratio", std::to_string(minRatio + i % 3)},
            {"price", {std::to_string(50 + (i * 37) % 400), kUnits[i % 4]}},
            {"give_money", std::to_string(800 + i * 613) + ".00"},
            {"info", tags},
            {"pro_label", i % 2 ? "" : kTypes[i % 4]},
            {"style_label", i % 3 == 1 ? "" : kStyles[i % 3]},
            {"store_count", 1 + (i * 5) % 17},
            {"cate", cates}};
}

void FakeCatalogue::loadFixture(const nlohmann::json& object, std::vector<std::string>* errors,
                                const std::string& baseUrl) {
    auto it = object.find("catalogue");
    if (it == object.end())
        return;
    auto fail = [&](const std::string& what) {
        if (errors)
            errors->push_back("catalogue: " + what);
    };
    if (!it->is_object())
        return fail("not an object");
    const nlohmann::json& c = *it;
    std::lock_guard lock(mutex_);
    auto finish = [&](nlohmann::json value) {
        useBaseUrlIn(value, baseUrl);
        return value;
    };
    if (auto home = c.find("home"); home != c.end()) {
        if (!home->is_object() || !home->value("sets", nlohmann::json()).is_object()) {
            fail("\"home\" has no \"sets\" object");
        } else {
            for (auto set = (*home)["sets"].begin(); set != (*home)["sets"].end(); ++set) {
                if (!set->is_object()) {
                    fail("home set \"" + set.key() + "\" is not an object");
                    continue;
                }
                for (const auto& grid : set->value("ico_list", nlohmann::json::array()))
                    if (grid.is_object())
                        notePicture(pictures_, grid.value("pic", nlohmann::json()), Json::textField(grid, "title"),
                                    "circle");
                sets_[set.key()] = finish(*set);
            }
            if (auto members = home->find("members"); members != home->end() && members->is_object())
                for (auto m = members->begin(); m != members->end(); ++m)
                    if (m->is_string())
                        memberSets_[std::strtoll(m.key().c_str(), nullptr, 10)] = m->get<std::string>();
            defaultSet_ = Json::textField(*home, "default");
        }
    }
    if (auto reports = c.find("reports"); reports != c.end() && reports->is_object()) {
        for (auto m = reports->begin(); m != reports->end(); ++m) {
            if (!m->is_array()) {
                fail("reports of \"" + m.key() + "\" are not a list");
                continue;
            }
            for (const auto& report : *m)
                if (report.is_object())
                    reports_[std::strtoll(m.key().c_str(), nullptr, 10)].push_back(finish(report));
        }
    }
    if (auto categories = c.find("categories"); categories != c.end()) {
        if (categories->is_array())
            categories_ = *categories;
        else
            fail("\"categories\" is not a list");
    }
    auto addBrand = [&](nlohmann::json brand) {
        notePicture(pictures_, brand.value("brand_logo", nlohmann::json()), Json::textField(brand, "brand_name"),
                    "rounded");
        brands_.push_back(finish(std::move(brand)));
    };
    for (const auto& brand : c.value("brands", nlohmann::json::array())) {
        if (brand.is_object())
            addBrand(brand);
        else
            fail("a brand is not an object");
    }
    if (auto rule = c.find("generated"); rule != c.end() && rule->is_object()) {
        const std::int64_t count = std::clamp<std::int64_t>(Json::int64Field(*rule, "count", 0), 0, 10000);
        for (int i = 0; i < count; ++i)
            addBrand(makeBrand(*rule, i));
    }
}

void FakeCatalogue::loadFixtureFolder(const std::string& folder, std::vector<std::string>* errors,
                                      const std::string& baseUrl) {
    for (const auto& path : fixtureFilesIn(folder))
        if (const nlohmann::json file = readFixtureFile(path); file.is_object())
            loadFixture(file, errors, baseUrl);
}

void FakeCatalogue::checkFolder(const std::string& folder, std::vector<std::string>* errors) {
    FakeCatalogue catalogue;
    catalogue.loadFixtureFolder(folder, errors);
}

std::map<std::string, nlohmann::json> FakeCatalogue::pictures() const {
    std::lock_guard lock(mutex_);
    return pictures_;
}

void FakeCatalogue::setHomeSet(std::int64_t member, const std::string& set) {
    std::lock_guard lock(mutex_);
    memberSets_[member] = set;
}

void FakeCatalogue::addReport(std::int64_t member, const nlohmann::json& report) {
    std::lock_guard lock(mutex_);
    reports_[member].push_back(report);
}

void FakeCatalogue::failNext(const std::string& method, int count) {
    failures_.add(method, count);
}

std::size_t FakeCatalogue::brandCount() const {
    std::lock_guard lock(mutex_);
    return brands_.size();
}

nlohmann::json FakeCatalogue::brandSummary(const std::string& brandId) const {
    std::lock_guard lock(mutex_);
    for (const auto& brand : brands_) {
        if (Json::textField(brand, "brand_id") == brandId) {
            nlohmann::json summary = brand;
            summary.erase("cate");
            return summary;
        }
    }
    return nullptr;
}

nlohmann::json FakeCatalogue::brandById(const std::string& brandId) const {
    std::lock_guard lock(mutex_);
    for (const auto& brand : brands_)
        if (Json::textField(brand, "brand_id") == brandId)
            return brand;
    return nullptr;
}

nlohmann::json FakeCatalogue::homeContent(std::int64_t member) const {
    std::lock_guard lock(mutex_);
    auto named = memberSets_.find(member);
    const std::string set = named != memberSets_.end() ? named->second : defaultSet_;
    nlohmann::json data = sets_.contains(set) ? sets_[set] : nlohmann::json::object();
    if (!data.contains("report_list")) {
        // The member's latest reports, newest first.
        std::vector<nlohmann::json> mine;
        if (auto it = reports_.find(member); it != reports_.end())
            mine = it->second;
        std::stable_sort(mine.begin(), mine.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
            return Json::int64Field(a, "ctime", 0) > Json::int64Field(b, "ctime", 0);
        });
        if (mine.size() > kLatestReports)
            mine.resize(kLatestReports);
        data["report_list"] = mine;
    }
    return data;
}

nlohmann::json FakeCatalogue::brandPage(const nlohmann::json& params, const std::string& method) const {
    std::vector<nlohmann::json> rows;
    {
        std::lock_guard lock(mutex_);
        const std::string cate = Json::textField(params, "cate_id");
        const std::string title = Json::textField(params, "title");
        for (const auto& brand : brands_) {
            if (method == "qly.indexBrand.getCateForBrand") {
                const auto cates = brand.value("cate", nlohmann::json::array());
                if (std::find(cates.begin(), cates.end(), nlohmann::json(cate)) == cates.end())
                    continue;
            } else if (method == "qly.indexBrand.searchBrand") {
                if (Json::textField(brand, "brand_name").find(title) == std::string::npos)
                    continue;
            }
            rows.push_back(brand);
        }
    }
    static const char* const kSortFields[] = {"keep_max_ratio", "keep_ratio", "store_count"};
    const std::int64_t key = Json::int64Field(params, "sort_key", 0);
    if (key >= 1 && key <= 3) {
        const char* field = kSortFields[key - 1];
        const bool descending = Json::textField(params, "sort_val") == "2";
        std::stable_sort(rows.begin(), rows.end(), [&](const nlohmann::json& a, const nlohmann::json& b) {
            return descending ? Json::doubleField(a, field) > Json::doubleField(b, field)
                              : Json::doubleField(a, field) < Json::doubleField(b, field);
        });
    }
    std::int64_t rowCount = Json::int64Field(params, "rowCount", 20);
    if (rowCount < 1 || rowCount > 100)
        rowCount = 20;
    const std::int64_t current = std::max<std::int64_t>(1, Json::int64Field(params, "current", 1));
    nlohmann::json list = nlohmann::json::array();
    const std::size_t from = std::size_t(std::min<std::int64_t>((current - 1) * rowCount, std::int64_t(rows.size())));
    for (std::size_t i = from; i < rows.size() && i < from + std::size_t(rowCount); ++i) {
        nlohmann::json brand = rows[i];
        brand.erase("cate");
        list.push_back(std::move(brand));
    }
    return {{"list", list}, {"total", rows.size()}};
}

} // namespace fakeservice
