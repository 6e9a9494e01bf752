// Records per second read through the key-table mapper, against hand-written nlohmann access of the same fields
// with the same key order and coercions, both measured in this run; prints the mapper's cost as a ratio.
#include "foundation/JsonMapper.h"

#include <benchmark/benchmark.h>

#include <cstdio>

#include "../support/BenchRatio.h"

namespace {

// Both fields are optional, so a key that is missing or null can be told apart from one holding
// empty text.
struct Profession {
    std::optional<std::string> mId, roleId;
    // The table is a function-local static: the first call builds it and later calls return the
    // same object, so its construction is not repeated for each record.
    static const JsonMapper<Profession>& keyTable() {
        static const JsonMapper<Profession> table{
            {&Profession::mId, {"id"}},
            {&Profession::roleId, {"role_id"}},
        };
        return table;
    }
};

// An account-like record: top-level keys, two-source key paths, numbers, flags and a list of records.
struct Account {
    int32_t uid = 0;
    std::optional<std::string> sessionId, phone, nickName, avatarUrl, brokerage, cityCode, officialUid, officialName;
    uint64_t authStatus = 0;
    int32_t professionStatus = 0;
    bool isWorkOpen = false, isEmployee = false;
    std::optional<std::vector<Profession>> userProfessionList;

    // Where a field lists two paths, the one under user_info comes first and the top-level one
    // second. readByHand spells out the same order, so a change to an entry here needs the
    // matching change there, or the two benchmarks stop doing equal work.
    static const JsonMapper<Account>& keyTable() {
        static const JsonMapper<Account> table{
            {&Account::uid, {"uid"}},
            {&Account::sessionId, {"session_token"}},
            {&Account::phone, {"tel"}},
            {&Account::nickName, {"user_info.true_name", "true_name"}},
            {&Account::avatarUrl, {"user_info.avatar_url", "avatar_url"}},
            {&Account::authStatus, {"user_info.is_attestation", "is_attestation"}},
            {&Account::cityCode, {"user_info.city_code", "city_code"}},
            {&Account::professionStatus, {"user_info.profession_state", "profession_state"}},
            {&Account::isWorkOpen, {"user_info.work_task_state", "work_task_state"}},
            {&Account::brokerage, {"user_info.brokerage", "brokerage"}},
            {&Account::isEmployee, {"user_info.is_employee", "is_employee"}},
            {&Account::officialUid, {"user_info.official_kf.uid", "official_kf.uid"}},
            {&Account::officialName, {"user_info.official_kf.nickname", "official_kf.nickname"}},
            {&Account::userProfessionList, {"user_info.user_profession", "user_profession"}},
        };
        return table;
    }
};

// The values mix types on purpose of the coercions: tel is a number read into a text field,
// profession_state is the text "2" read into an integer, and the second profession's id is a
// number where the first one's is text. brokerage sits only at the top level, so its lookup under
// user_info misses and the second place is used.
nlohmann::json sampleRecords(int count) {
    nlohmann::json records = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        records.push_back({
            {"uid", 1000 + i},
            {"session_token", "token-" + std::to_string(i)},
            {"tel", 13800000000LL + i},
            {"brokerage", "12.50"},
            {"user_info",
             {{"true_name", "Name " + std::to_string(i)},
              {"avatar_url", "https://img.example/a/" + std::to_string(i) + ".png"},
              {"is_attestation", i % 3},
              {"city_code", "310100"},
              {"profession_state", "2"},
              {"work_task_state", 1},
              {"is_employee", "0"},
              {"official_kf", {{"uid", 1}, {"nickname", "Service"}}},
              {"user_profession", {{{"id", "1"}, {"role_id", "10"}}, {{"id", 2}, {"role_id", "11"}}}}}},
        });
    }
    return records;
}

// Built once on first use and shared by both benchmarks, so they read identical input. The count
// of 1000 is repeated as a literal in main's records-per-second figures and must change together
// with it.
const nlohmann::json& records() {
    static const nlohmann::json value = sampleRecords(1000);
    return value;
}

// The same reading written out by hand: each field's two places, then the same coercions.
const nlohmann::json* present(const nlohmann::json& data, const char* inner, const char* key,
                              const char* innerKey = nullptr) {
    // Returns a pointer into the document, not a copy, so it is valid only while the document
    // lives. A null value counts as missing, which lets the search go on to the next place.
    auto lookIn = [&](const nlohmann::json& object) -> const nlohmann::json* {
        auto it = object.find(key);
        if (it == object.end())
            return nullptr;
        // With an inner key the lookup goes one level deeper, as for official_kf and then uid; a
        // value there that is not an object counts as missing.
        if (innerKey) {
            if (!it->is_object())
                return nullptr;
            auto jt = it->find(innerKey);
            if (jt == it->end() || jt->is_null())
                return nullptr;
            return &*jt;
        }
        return it->is_null() ? nullptr : &*it;
    };
    // A usable value under inner wins. If inner is absent, is not an object or lacks the key, the
    // top level is tried.
    if (inner) {
        auto info = data.find(inner);
        if (info != data.end() && info->is_object()) {
            if (const nlohmann::json* v = lookIn(*info))
                return v;
        }
    }
    return lookIn(data);
}

// Takes the pointer straight from present. On null or a failed conversion the target keeps its
// value, which for a fresh record means it stays empty.
void text(const nlohmann::json* v, std::optional<std::string>& out) {
    if (!v)
        return;
    if (auto t = Json::toText(*v))
        out = std::move(*t);
}

Account readByHand(const nlohmann::json& data) {
    Account a;
    if (auto v = present(data, nullptr, "uid"))
        a.uid = Json::toInt32(*v).value_or(0);
    text(present(data, nullptr, "session_token"), a.sessionId);
    text(present(data, nullptr, "tel"), a.phone);
    text(present(data, "user_info", "true_name"), a.nickName);
    text(present(data, "user_info", "avatar_url"), a.avatarUrl);
    if (auto v = present(data, "user_info", "is_attestation"))
        a.authStatus = Json::toUInt64(*v).value_or(0);
    text(present(data, "user_info", "city_code"), a.cityCode);
    if (auto v = present(data, "user_info", "profession_state"))
        a.professionStatus = Json::toInt32(*v).value_or(0);
    if (auto v = present(data, "user_info", "work_task_state"))
        a.isWorkOpen = Json::toBool(*v).value_or(false);
    text(present(data, "user_info", "brokerage"), a.brokerage);
    if (auto v = present(data, "user_info", "is_employee"))
        a.isEmployee = Json::toBool(*v).value_or(false);
    text(present(data, "user_info", "official_kf", "uid"), a.officialUid);
    text(present(data, "user_info", "official_kf", "nickname"), a.officialName);
    // A missing or non-array value leaves the list unset, while an empty array gives a list that
    // is set but has no elements.
    if (auto v = present(data, "user_info", "user_profession"); v && v->is_array()) {
        std::vector<Profession> list;
        for (const auto& element : *v) {
            // Elements that are not objects are dropped, so the list can be shorter than the
            // array.
            if (!element.is_object())
                continue;
            Profession p;
            text(present(element, nullptr, "id"), p.mId);
            text(present(element, nullptr, "role_id"), p.roleId);
            list.push_back(std::move(p));
        }
        a.userProfessionList = std::move(list);
    }
    return a;
}

void BM_Mapper(benchmark::State& state) {
    // Fetched before the timed loop, so generating the records is not measured.
    const auto& data = records();
    for (auto _ : state) {
        for (const auto& record : data)
            benchmark::DoNotOptimize(Account::keyTable().fromJson(record));
    }
    // One iteration reads the whole set, so the item count is iterations times records.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_Mapper);

void BM_HandWritten(benchmark::State& state) {
    const auto& data = records();
    for (auto _ : state) {
        for (const auto& record : data)
            benchmark::DoNotOptimize(readByHand(record));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_HandWritten);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The lookup is by registered benchmark name, so renaming a benchmark function means changing
    // the string here too.
    const double mapper = reporter.secondsPerIteration("BM_Mapper");
    const double byHand = reporter.secondsPerIteration("BM_HandWritten");
    // Both times must be positive before either is used as a divisor; otherwise no summary is
    // printed.
    if (mapper > 0 && byHand > 0) {
        // Times are per iteration of 1000 records: 0.002 s for the mapper gives 500000 records/s,
        // and against 0.001 s by hand the ratio prints as 2.00x.
        std::printf("mapper: %.0f records/s, hand-written: %.0f records/s, mapper takes %.2fx the hand-written time\n",
                    1000 / mapper, 1000 / byHand, mapper / byHand);
    }
    return 0;
}
