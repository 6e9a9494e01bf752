// Brand pages, sellers and stores, favourites and browsing history, per member.
#include "fake-service/core/FakeBrandDetail.h"

#include "fake-service/core/FakeCatalogue.h"
#include "fake-service/core/FakeFixtures.h"
#include "fake-service/core/FakeService.h"
#include "foundation/Json.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace fakeservice {

namespace {

// Answers the qly.brand requests with JSON built from fixture data, the catalogue and each
// member's own state. Loading a fixture folder fills the shared sellers, detail text, picture
// counts and seed; a member's favourites and history are copied from that seed when the member is
// first touched, so the folder has to be loaded before then. mutex_ guards this data, helpers
// ending in Locked expect it to be held already, and brandSummary is called outside it. A handler
// reports failure by putting a "code" key in its result, which the constructor's wrapper turns
// into a bare envelope.
const char* const kColours[] = {"#5B8FD9", "#E0833D", "#3DAE8C", "#C05BD8", "#D9B13C", "#4C6FA8", "#D9465F"};

// A missing key, a value that is not a number and a NaN or infinity all come back as no
// coordinate, so callers need only one test before computing a distance.
std::optional<double> coordinateOf(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end())
        return std::nullopt;
    auto value = Json::toDouble(*it);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

// The search resumes after the inserted name, so a brand name that itself contains "{brand}" is
// not expanded again and the loop ends.
std::string replaced(std::string text, const std::string& brandName) {
    for (std::size_t at = text.find("{brand}"); at != std::string::npos; at = text.find("{brand}", at))
        text.replace(at, 7, brandName), at += brandName.size();
    return text;
}

// Kilometres between two positions on a sphere of the earth's mean radius.
double kilometres(double lat1, double lng1, double lat2, double lng2) {
    constexpr double rad = M_PI / 180;
    // Haversine formula: a is the squared half-chord between the points. One degree of latitude
    // along a meridian gives 6371 * pi / 180, about 111.2 km.
    const double a = std::pow(std::sin((lat2 - lat1) * rad / 2), 2) +
                     std::cos(lat1 * rad) * std::cos(lat2 * rad) * std::pow(std::sin((lng2 - lng1) * rad / 2), 2);
    return 6371.0 * 2 * std::atan2(std::sqrt(a), std::sqrt(1 - a));
}

// Rows `current` of a list in pages of `rowCount`, with the total.
nlohmann::json page(const std::vector<nlohmann::json>& rows, const nlohmann::json& params) {
    // A size outside 1 to 100 falls back to 20 and is not clamped, so 250 gives pages of 20.
    std::int64_t rowCount = Json::int64Field(params, "rowCount", 20);
    if (rowCount < 1 || rowCount > 100)
        rowCount = 20;
    const std::int64_t current = std::max<std::int64_t>(1, Json::int64Field(params, "current", 1));
    nlohmann::json list = nlohmann::json::array();
    // With 45 rows and pages of 20, page 3 starts at 40 and holds five rows. Page 4 would start at
    // 60, is cut to 45 and comes back as an empty list, still with total 45.
    const auto from = std::size_t(std::min<std::int64_t>((current - 1) * rowCount, std::int64_t(rows.size())));
    for (std::size_t i = from; i < rows.size() && i < from + std::size_t(rowCount); ++i)
        list.push_back(rows[i]);
    return {{"list", list}, {"total", rows.size()}};
}

// The "code" key makes the wrapper in the constructor send this as a failure.
nlohmann::json notFound(const std::string& what) {
    return {{"code", 404}, {"msg", what}};
}

// Records how to draw a picture, keyed by its path without the base URL. The colour comes from a
// hash of the path, so within one run a path keeps its colour however often it is noted.
void notePicture(std::map<std::string, nlohmann::json>& pictures, const std::string& path, const std::string& text,
                 const char* shape, int size) {
    pictures[path] = {{"text", text},
                      {"colour", kColours[std::hash<std::string>{}(path) % std::size(kColours)]},
                      {"shape", shape},
                      {"size", size}};
}

} // namespace

// The registered lambdas capture this, so the object must stay at its address for as long as the
// service can call them.
FakeBrandDetail::FakeBrandDetail(FakeService& service, const FakeCatalogue& catalogue) : catalogue_(catalogue) {
    using Handler = nlohmann::json (FakeBrandDetail::*)(std::int64_t, const nlohmann::json&);
    const std::pair<const char*, Handler> methods[] = {
        {"qly.brand.getBrandInfo", &FakeBrandDetail::brandInfo},
        {"qly.brand.setUserCollect", &FakeBrandDetail::setCollect},
        {"qly.brand.getUserCollectList", &FakeBrandDetail::collectList},
        {"qly.brand.cancelCollect", &FakeBrandDetail::cancelCollect},
        {"qly.brand.getSellerStoreList", &FakeBrandDetail::storeList},
        {"qly.brand.getBrowsingList", &FakeBrandDetail::browsingList},
        {"qly.brand.delBrowsing", &FakeBrandDetail::delBrowsing},
    };
    for (const auto& [method, handler] : methods) {
        // The name and handler are copied into the lambda because the methods array ends with the
        // constructor.
        service.answerWith(method, [this, method = std::string(method), handler = handler](const FakeRequest& r) {
            // A planned failure is used up before the handler runs, so a failed request changes
            // neither favourites nor history.
            if (failures_.take(method))
                return FakeAnswer::envelope({{"code", 500}, {"msg", "服务繁忙"}});
            nlohmann::json answer = (this->*handler)(r.member, r.params());
            // Successful results must not have a top-level "code" key, or they would be sent as
            // failures.
            if (answer.contains("code"))
                return FakeAnswer::envelope(answer);
            return FakeAnswer::ok(answer);
        });
    }
    // Registered apart from the table because material() is const and takes no member, so it does
    // not fit the Handler type.
    service.answerWith("qly.brand.getBrandMaterial", [this](const FakeRequest& r) {
        if (failures_.take("qly.brand.getBrandMaterial"))
            return FakeAnswer::envelope({{"code", 500}, {"msg", "服务繁忙"}});
        return FakeAnswer::ok(material(r.params()));
    });
}

// Files add up: sellers are appended and picture counts merged by key, while the detail text and
// the seed are taken from the last file that has a brand_detail object. Members already set up
// keep their state until resetMember.
void FakeBrandDetail::loadFixtureFolder(const std::string& folder, std::vector<std::string>* errors,
                                        const std::string& baseUrl) {
    const auto files = fixtureFilesIn(folder);
    std::lock_guard lock(mutex_);
    baseUrl_ = baseUrl;
    for (const auto& path : files) {
        const nlohmann::json file = readFixtureFile(path);
        if (!file.is_object() || !file.contains("brand_detail"))
            continue;
        const nlohmann::json& d = file["brand_detail"];
        if (!d.is_object()) {
            if (errors)
                errors->push_back("brand_detail: not an object");
            continue;
        }
        detail_ = Json::textField(d, "detail");
        const nlohmann::json counts = d.value("pictures", nlohmann::json::object());
        // Counts are held to 0 to 500, and one that cannot be read as a number becomes 0, which
        // bounds the picture loops below.
        for (const auto& [key, count] : counts.items())
            pictureCounts_[key] = int(std::clamp<std::int64_t>(Json::toInt64(count).value_or(0), 0, 500));
        for (const auto& seller : d.value("sellers", nlohmann::json::array())) {
            if (!seller.is_object()) {
                if (errors)
                    errors->push_back("brand_detail: a seller is not an object");
                continue;
            }
            sellers_.push_back(seller);
            for (const auto& store : seller.value("store", nlohmann::json::array()))
                if (store.is_object())
                    notePicture(pictures_, "/catalogue/stores/" + Json::textField(store, "store_id") + ".png",
                                Json::textField(store, "store_name"), "photo", 240);
        }
        seed_ = d.value("seed", nlohmann::json::object());
    }
    // The pictures are noted after all files are read, so the loops see the merged counts.
    // Indexing the map creates a 0 for a missing key, which adds no pictures.
    for (int i = 1; i <= pictureCounts_["carousel"]; ++i)
        notePicture(pictures_, "/catalogue/carousel/" + std::to_string(i) + ".png", "", "photo", 750);
    for (const char* type : {"1", "2", "3"})
        for (int i = 1; i <= pictureCounts_[type]; ++i)
            notePicture(pictures_, std::string("/catalogue/material/") + type + "/" + std::to_string(i) + ".png", "",
                        "photo", 360);
}

// Returns a copy, so the caller can walk it without holding the lock.
std::map<std::string, nlohmann::json> FakeBrandDetail::pictures() const {
    std::lock_guard lock(mutex_);
    return pictures_;
}

void FakeBrandDetail::failNext(const std::string& method, int count) {
    failures_.add(method, count);
}

// The member is forgotten, not emptied: the next request seeds it again, with new ids because
// nextId_ is not wound back.
void FakeBrandDetail::resetMember(std::int64_t member) {
    std::lock_guard lock(mutex_);
    members_.erase(member);
}

// Passing 0 returns to the real clock, since nowLocked() reads 0 as not set.
void FakeBrandDetail::setNow(std::time_t now) {
    std::lock_guard lock(mutex_);
    now_ = now;
}

std::time_t FakeBrandDetail::nowLocked() const {
    return now_ ? now_ : std::time(nullptr);
}

// One counter serves favourites and visits of all members, so a data id is not shared between any
// two of them.
std::string FakeBrandDetail::nextIdLocked() {
    return std::to_string(++nextId_);
}

// Returns the member's state, building it from the seed on first use. Even a read such as tally()
// therefore creates the member. Use the reference only while mutex_ is held, because resetMember
// can erase the entry.
FakeBrandDetail::Member& FakeBrandDetail::memberLocked(std::int64_t member) {
    auto it = members_.find(member);
    if (it != members_.end())
        return it->second;
    Member& state = members_[member];
    for (const auto& brand : seed_.value("brands", nlohmann::json::array()))
        state.brands.push_back({nextIdLocked(), Json::toText(brand).value_or(""), ""});
    // Each shop is a pair of brand id and seller id; entries of any other shape are skipped.
    for (const auto& shop : seed_.value("shops", nlohmann::json::array()))
        if (shop.is_array() && shop.size() == 2)
            state.shops.push_back(
                {nextIdLocked(), Json::toText(shop[0]).value_or(""), Json::toText(shop[1]).value_or("")});
    // The seed's days count back from today's local midnight.
    std::time_t now = nowLocked();
    std::tm day{};
    localtime_r(&now, &day);
    // Visits keep the order of the seed and are not sorted by time. New visits go in at the front,
    // so the seed should list the newest first for the history to read newest to oldest.
    for (const auto& visit : seed_.value("history", nlohmann::json::array())) {
        if (!visit.is_object())
            continue;
        const std::string time = Json::textField(visit, "time");
        std::tm at = day;
        // The day may drop to zero or below; mktime carries it into the month before. On 3 March,
        // five days ago gives day -2, which is 26 February in a common year.
        at.tm_mday -= int(Json::int64Field(visit, "days_ago", 0));
        // Only a five-character time is split: "08:30" gives hour 8 and minute 30. Any other
        // length means 12:00.
        at.tm_hour = time.size() == 5 ? std::atoi(time.substr(0, 2).c_str()) : 12;
        at.tm_min = time.size() == 5 ? std::atoi(time.substr(3, 2).c_str()) : 0;
        at.tm_sec = 0;
        // -1 lets mktime work out daylight saving for that date, so the hour stays as written even
        // if today's offset differs.
        at.tm_isdst = -1;
        state.history.push_back({nextIdLocked(), Json::textField(visit, "brand_id"), std::int64_t(std::mktime(&at))});
    }
    return state;
}

// The pointer leads into sellers_, so the caller must hold mutex_ for as long as it uses it;
// loading another folder may move the elements. With duplicate ids the first seller wins.
const nlohmann::json* FakeBrandDetail::sellerNamed(const std::string& sellerId) const {
    for (const auto& seller : sellers_)
        if (Json::textField(seller, "seller_id") == sellerId)
            return &seller;
    return nullptr;
}

// Builds the seller as one brand shows it: a copy of the fixture entry with the brand's name, logo
// and the member's favourite mark added. Fixture sellers belong to no brand, so the same seller
// appears under each brand asked for.
nlohmann::json FakeBrandDetail::sellerLocked(const nlohmann::json& brand, const nlohmann::json& seller,
                                             const Member& state, const nlohmann::json& params) const {
    const std::string brandId = Json::textField(brand, "brand_id"), sellerId = Json::textField(seller, "seller_id");
    nlohmann::json out = seller;
    // Brand 12 and seller 3 give "12-3". collectList replaces this with the id of the favourite.
    out["data_id"] = brandId + "-" + sellerId;
    out["brand_id"] = brandId;
    out["title"] = replaced(Json::textField(seller, "title"), Json::textField(brand, "brand_name"));
    out["brand_logo"] = brand.value("brand_logo", "");
    out["collect"] = std::any_of(state.shops.begin(), state.shops.end(),
                                 [&](const Favourite& f) { return f.brandId == brandId && f.sellerId == sellerId; });
    const auto lat = coordinateOf(params, "lat"), lng = coordinateOf(params, "lng");
    nlohmann::json stores = nlohmann::json::array();
    for (auto store : seller.value("store", nlohmann::json::array())) {
        if (!store.is_object())
            continue;
        store["store_logo"] = baseUrl_ + "/catalogue/stores/" + Json::textField(store, "store_id") + ".png";
        const auto storeLat = coordinateOf(store, "lat"), storeLng = coordinateOf(store, "lng");
        // Stays an empty string unless both the request and the store have a full position;
        // otherwise it is kilometres with one decimal, such as "111.2".
        char distance[32] = "";
        if (lat && lng && storeLat && storeLng)
            std::snprintf(distance, sizeof distance, "%.1f", kilometres(*lat, *lng, *storeLat, *storeLng));
        store["distance"] = distance;
        stores.push_back(std::move(store));
    }
    out["store"] = stores;
    return out;
}

nlohmann::json FakeBrandDetail::brandInfo(std::int64_t member, const nlohmann::json& params) {
    const std::string brandId = Json::textField(params, "brand_id");
    // The brand is checked before the member is touched, so an unknown id leaves no visit in the
    // history.
    const nlohmann::json brand = catalogue_.brandSummary(brandId);
    if (brand.is_null())
        return notFound("品牌不存在");
    std::lock_guard lock(mutex_);
    Member& state = memberLocked(member);
    // Opening a page is what records the visit, newest first. Opening the same brand twice gives
    // two entries, each with its own id.
    state.history.insert(state.history.begin(), Visit{nextIdLocked(), brandId, std::int64_t(nowLocked())});
    nlohmann::json sellers = nlohmann::json::array();
    for (const auto& seller : sellers_)
        sellers.push_back(sellerLocked(brand, seller, state, params));
    nlohmann::json pictures = nlohmann::json::array();
    for (int i = 1; i <= pictureCounts_["carousel"]; ++i)
        pictures.push_back(baseUrl_ + "/catalogue/carousel/" + std::to_string(i) + ".png");
    // This looks at brand favourites only; each seller's own "collect" comes from the shop
    // favourites in sellerLocked.
    const bool collected =
        std::any_of(state.brands.begin(), state.brands.end(), [&](const Favourite& f) { return f.brandId == brandId; });
    return {{"store_list", sellers},
            {"detail", replaced(detail_, Json::textField(brand, "brand_name"))},
            {"collect", collected ? 1 : 0},
            {"pic", pictures}};
}

// Type "1" is a brand favourite and "2" a shop favourite; state "1" adds and "0" removes. All
// checks come before the first change, so a refused request leaves the lists alone.
nlohmann::json FakeBrandDetail::setCollect(std::int64_t member, const nlohmann::json& params) {
    const std::string type = Json::textField(params, "type"), brandId = Json::textField(params, "brand_id"),
                      sellerId = Json::textField(params, "seller_id"), stateText = Json::textField(params, "state");
    if (catalogue_.brandSummary(brandId).is_null())
        return notFound("品牌不存在");
    if ((type != "1" && type != "2") || (stateText != "0" && stateText != "1"))
        return {{"code", 400}, {"msg", "参数错误"}};
    std::lock_guard lock(mutex_);
    if (type == "2" && !sellerNamed(sellerId))
        return notFound("商家不存在");
    Member& state = memberLocked(member);
    auto& list = type == "1" ? state.brands : state.shops;
    // Brand favourites are stored with an empty seller id, so one comparison works for both lists,
    // and a seller_id sent with type "1" is ignored.
    const std::string seller = type == "1" ? std::string() : sellerId;
    // Removing first keeps a pair from appearing twice. Adding it again moves it to the front with
    // a new id, and removing one that is not there still succeeds.
    std::erase_if(list, [&](const Favourite& f) { return f.brandId == brandId && f.sellerId == seller; });
    if (stateText == "1")
        list.insert(list.begin(), Favourite{nextIdLocked(), brandId, seller});
    return nlohmann::json::object();
}

// Works on a copy of the list so that the catalogue is asked without mutex_ held. Favourites whose
// brand or seller cannot be found are left out before paging, so the total does not count them.
nlohmann::json FakeBrandDetail::collectList(std::int64_t member, const nlohmann::json& params) {
    const bool shops = Json::textField(params, "type") == "2";
    std::vector<nlohmann::json> rows;
    std::vector<Favourite> list;
    {
        std::lock_guard lock(mutex_);
        Member& state = memberLocked(member);
        list = shops ? state.shops : state.brands;
    }
    for (const auto& favourite : list) {
        nlohmann::json brand = catalogue_.brandSummary(favourite.brandId);
        if (brand.is_null())
            continue;
        if (shops) {
            std::lock_guard lock(mutex_);
            const nlohmann::json* seller = sellerNamed(favourite.sellerId);
            if (!seller)
                continue;
            // The empty parameters carry no position, so the stores in this list have an empty
            // distance.
            nlohmann::json row = sellerLocked(brand, *seller, members_[member], nlohmann::json::object());
            row["data_id"] = favourite.dataId;
            rows.push_back(std::move(row));
        } else {
            brand["data_id"] = favourite.dataId;
            rows.push_back(std::move(brand));
        }
    }
    return page(rows, params);
}

nlohmann::json FakeBrandDetail::cancelCollect(std::int64_t member, const nlohmann::json& params) {
    const std::string dataId = Json::textField(params, "data_id");
    std::lock_guard lock(mutex_);
    Member& state = memberLocked(member);
    // An empty data_id matches nothing and ends in the 404 answer.
    const auto removed =
        std::erase_if(state.brands, [&](const Favourite& f) { return !dataId.empty() && f.dataId == dataId; });
    return removed ? nlohmann::json::object() : notFound("收藏不存在");
}

nlohmann::json FakeBrandDetail::material(const nlohmann::json& params) const {
    const std::string type = Json::textField(params, "type");
    std::vector<nlohmann::json> rows;
    std::lock_guard lock(mutex_);
    // The map also holds the carousel count, which is kept out here because it is not a material
    // type. An unknown type gives an empty page, not an error.
    const auto count = pictureCounts_.find(type);
    if (type != "carousel" && count != pictureCounts_.end())
        for (int i = 1; i <= count->second; ++i)
            rows.push_back({{"id", type + "-" + std::to_string(i)},
                            {"pic_url", baseUrl_ + "/catalogue/material/" + type + "/" + std::to_string(i) + ".png"}});
    return page(rows, params);
}

// Gives the same seller object as the brand page, with distances from the position in params, but
// records no visit.
nlohmann::json FakeBrandDetail::storeList(std::int64_t member, const nlohmann::json& params) {
    const nlohmann::json brand = catalogue_.brandSummary(Json::textField(params, "brand_id"));
    if (brand.is_null())
        return notFound("品牌不存在");
    std::lock_guard lock(mutex_);
    const nlohmann::json* seller = sellerNamed(Json::textField(params, "seller_id"));
    if (!seller)
        return notFound("商家不存在");
    return sellerLocked(brand, *seller, memberLocked(member), params);
}

nlohmann::json FakeBrandDetail::browsingList(std::int64_t member, const nlohmann::json& params) {
    std::vector<Visit> visits;
    {
        std::lock_guard lock(mutex_);
        // Copied under the lock so that the catalogue lookups below run without it.
        visits = memberLocked(member).history;
    }
    std::vector<nlohmann::json> rows;
    for (const auto& visit : visits) {
        nlohmann::json brand = catalogue_.brandSummary(visit.brandId);
        if (brand.is_null())
            continue;
        brand["data_id"] = visit.dataId;
        // Seconds since the epoch, sent as text.
        brand["utime"] = std::to_string(visit.utime);
        rows.push_back(std::move(brand));
    }
    return page(rows, params);
}

nlohmann::json FakeBrandDetail::delBrowsing(std::int64_t member, const nlohmann::json& params) {
    const std::string id = Json::textField(params, "id");
    std::lock_guard lock(mutex_);
    // An id only matches within this member's own history, so another member's id gives the 404
    // answer.
    const auto removed =
        std::erase_if(memberLocked(member).history, [&](const Visit& v) { return !id.empty() && v.dataId == id; });
    return removed ? nlohmann::json::object() : notFound("记录不存在");
}

// In list order, with the latest added first. A member not seen before is seeded here, so the
// seed's brands are included.
std::vector<std::string> FakeBrandDetail::favouriteBrands(std::int64_t member) {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& f : memberLocked(member).brands)
        out.push_back(f.brandId);
    return out;
}

std::vector<std::string> FakeBrandDetail::historyIds(std::int64_t member) {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& v : memberLocked(member).history)
        out.push_back(v.dataId);
    return out;
}

// The first number adds brand and shop favourites together; the second counts visits, repeats
// included.
FakeBrandDetail::Tally FakeBrandDetail::tally(std::int64_t member) {
    std::lock_guard lock(mutex_);
    const Member& state = memberLocked(member);
    return {state.brands.size() + state.shops.size(), state.history.size()};
}

} // namespace fakeservice
