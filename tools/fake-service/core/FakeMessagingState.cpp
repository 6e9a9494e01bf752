// The relaying service's state, written out for a later service and read back.
#include "fake-service/core/FakeMessaging.h"

#include "fake-service/core/FakeService.h"
#include "foundation/Json.h"

#include <algorithm>

namespace fakeservice {

// Asks service_ for the role requests before taking mutex_, so the call into the service is never
// made with this object's lock held. Requests without a member (0) are left out.
nlohmann::json FakeMessaging::exportState() const {
    std::set<std::int64_t> chose;
    for (const FakeRequest& r : service_.requests("qly.member.setUserRole"))
        if (r.member != 0)
            chose.insert(r.member);
    std::lock_guard lock(mutex_);
    // Adds the members a previous import brought, so a role choice survives several rounds of
    // export and import.
    chose.insert(choseRole_.begin(), choseRole_.end());
    nlohmann::json history = nlohmann::json::array();
    for (const Entry& e : history_)
        history.push_back({{"packet", e.packet}, {"chat", e.chat}, {"revokedBy", e.revokedBy}});
    nlohmann::json answered = nlohmann::json::object();
    for (const auto& [guid, data] : answered_)
        answered[guid] = data;
    return {{"history", history},
            {"nextMsgid", nextMsgid_},
            {"peerSequence", peerSequence_},
            {"answered", answered},
            {"choseRole", nlohmann::json(chose)}};
}

// Everything is checked and copied into locals before the lock is taken; each `return false`
// therefore leaves the current state as it was.
bool FakeMessaging::importState(const nlohmann::json& state) {
    if (!state.is_object())
        return false;
    const auto history = state.find("history");
    const auto answered = state.find("answered");
    const auto chose = state.find("choseRole");
    if (history == state.end() || !history->is_array() || answered == state.end() || !answered->is_object() ||
        chose == state.end() || !chose->is_array())
        return false;
    std::vector<Entry> entries;
    for (const auto& e : *history) {
        if (!e.is_object() || !e.contains("packet") || !e["packet"].is_object())
            return false;
        entries.push_back({e["packet"], Json::int64Field(e, "chat"), Json::int64Field(e, "revokedBy")});
    }
    std::set<std::int64_t> members;
    for (const auto& m : *chose) {
        if (!m.is_number_integer())
            return false;
        members.insert(m.get<std::int64_t>());
    }
    std::lock_guard lock(mutex_);
    history_.clear();
    for (Entry& e : entries)
        insertLocked(std::move(e)); // kept in version order whatever the file's order
    answered_.clear();
    for (const auto& [guid, data] : answered->items())
        answered_[guid] = data;
    // Ids never go back: with 1000000 here and 1000037 in the state, the next id is 1000037, while
    // a service already past the state's number keeps its own. The same holds for peerSequence_.
    nextMsgid_ = std::max(nextMsgid_, Json::int64Field(state, "nextMsgid"));
    peerSequence_ = std::max(peerSequence_, Json::int64Field(state, "peerSequence"));
    choseRole_ = std::move(members);
    return true;
}

} // namespace fakeservice
