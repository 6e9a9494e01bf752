// The member book's state, written out for a later service and read back.
#include "fake-service/core/FakeMemberBook.h"

#include "foundation/Json.h"

namespace fakeservice {

namespace {

// The uid is passed in because it is the key of entries_ and not a field of Entry. The key names
// here must match those read in entryOf and importState, so a new field needs a line on both
// sides.
nlohmann::json entryJson(std::int64_t uid, const FakeMemberBook::Entry& e) {
    return {{"uid", uid},
            {"totalCents", e.totalCents},
            {"withdrawnCents", e.withdrawnCents},
            {"availableCents", e.availableCents},
            {"payoutName", e.payoutName},
            {"payoutAccount", e.payoutAccount},
            {"inviterUid", e.inviterUid},
            {"inviteCode", e.inviteCode},
            {"regTime", e.regTime},
            {"employee", e.employee},
            {"attestation", e.attestation},
            {"collectTotal", e.collectTotal},
            {"browsingTotal", e.browsingTotal},
            {"recommendTotal", e.recommendTotal},
            {"withdrawals", e.withdrawals},
            {"rewards", e.rewards},
            {"overrides", e.overrides}};
}

// Refuses only a value that is no object. Missing or mistyped texts and lists come back empty, so
// a state without some of the keys still loads. The uid is left to importState, which needs it as
// the map key.
std::optional<FakeMemberBook::Entry> entryOf(const nlohmann::json& j) {
    if (!j.is_object())
        return std::nullopt;
    auto text = [&](const char* key) { return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : ""; };
    auto list = [&](const char* key) {
        std::vector<nlohmann::json> out;
        if (j.contains(key) && j[key].is_array())
            out.assign(j[key].begin(), j[key].end());
        return out;
    };
    FakeMemberBook::Entry e;
    e.totalCents = Json::int64Field(j, "totalCents");
    e.withdrawnCents = Json::int64Field(j, "withdrawnCents");
    e.availableCents = Json::int64Field(j, "availableCents");
    e.payoutName = text("payoutName");
    e.payoutAccount = text("payoutAccount");
    e.inviterUid = Json::int64Field(j, "inviterUid");
    e.inviteCode = text("inviteCode");
    e.regTime = Json::int64Field(j, "regTime");
    e.employee = j.contains("employee") && j["employee"].is_boolean() && j["employee"].get<bool>();
    e.attestation = static_cast<int>(Json::int64Field(j, "attestation"));
    e.collectTotal = text("collectTotal");
    e.browsingTotal = text("browsingTotal");
    e.recommendTotal = text("recommendTotal");
    e.withdrawals = list("withdrawals");
    e.rewards = list("rewards");
    // Anything but an object is passed over, and overrides keeps the value a new Entry starts
    // with.
    if (j.contains("overrides") && j["overrides"].is_object())
        e.overrides = j["overrides"];
    return e;
}

} // namespace

nlohmann::json FakeMemberBook::exportState() const {
    // One lock covers both parts, so entries and feedback belong to the same moment.
    std::lock_guard lock(mutex_);
    nlohmann::json entries = nlohmann::json::array();
    for (const auto& [uid, e] : entries_)
        entries.push_back(entryJson(uid, e));
    return {{"entries", entries}, {"feedback", feedback_}};
}

bool FakeMemberBook::importState(const nlohmann::json& state) {
    if (!state.is_object() || !state.contains("entries") || !state["entries"].is_array())
        return false;
    // Entries are gathered in a local map first. One bad entry returns false before entries_ or
    // feedback_ is touched, so a refused state leaves the book as it was.
    std::map<std::int64_t, Entry> entries;
    for (const auto& j : state["entries"]) {
        auto e = entryOf(j);
        const std::int64_t uid = j.is_object() ? Json::int64Field(j, "uid") : 0;
        if (!e || uid == 0)
            return false;
        // When a uid occurs twice, the later entry replaces the earlier one.
        entries[uid] = std::move(*e);
    }
    std::lock_guard lock(mutex_);
    entries_ = std::move(entries);
    // Feedback is replaced too: a state without a "feedback" list leaves it empty.
    feedback_.clear();
    if (state.contains("feedback") && state["feedback"].is_array())
        feedback_.assign(state["feedback"].begin(), state["feedback"].end());
    return true;
}

} // namespace fakeservice
