// The service's IM methods, scripted from a history of packets.
#include "fake-service/core/FakeMessaging.h"

#include "fake-service/core/FakeService.h"

#include <algorithm>

namespace fakeservice {

namespace {

std::int64_t numberOf(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end())
        return 0;
    if (it->is_number_integer())
        return it->get<std::int64_t>();
    if (it->is_string())
        return std::strtoll(it->get<std::string>().c_str(), nullptr, 10);
    return 0;
}

FakeAnswer busy() {
    return FakeAnswer::envelope({{"code", 500}, {"msg", "busy"}});
}

} // namespace

FakeMessaging::FakeMessaging(FakeService& service) : service_(service) {
    service_.answerWith("msg.member.msg.sync", [this](const FakeRequest& r) {
        if (takeFailure("msg.member.msg.sync"))
            return busy();
        return FakeAnswer::ok(syncPage(r.params()));
    });
    service_.answerWith("customer.visitor.msg.send", [this](const FakeRequest& r) {
        std::lock_guard lock(mutex_);
        sent_.push_back(r.params());
        for (auto& [method, count] : failures_) {
            if (method == "customer.visitor.msg.send" && count > 0) {
                --count;
                return busy();
            }
        }
        std::int64_t id = nextMsgid_++;
        return FakeAnswer::ok(
            {{"time", std::to_string(1700000000 + id % 1000)}, {"msgid", std::to_string(id)}, {"recordid", id + 7}});
    });
    for (const char* method : {"msg.member.msg.read", "msg.member.msg.arrive"}) {
        std::string name = method;
        service_.answerWith(name, [this, name](const FakeRequest&) {
            if (takeFailure(name))
                return busy();
            return FakeAnswer::ok(nullptr);
        });
    }
    service_.answerWith("msg.member.msg.arriveBatch", [this](const FakeRequest& r) {
        if (takeFailure("msg.member.msg.arriveBatch"))
            return busy();
        auto msgs = nlohmann::json::parse(r.params().value("msgs", std::string("[]")), nullptr, false);
        return FakeAnswer::ok(msgs.is_array() ? msgs : nlohmann::json::array());
    });
}

nlohmann::json FakeMessaging::chatPacket(std::int64_t gid, std::int64_t sender, const std::string& promsgid,
                                         std::int64_t msgid, std::int64_t version, const std::string& text) {
    nlohmann::json content = {{"type", "0"}, {"content", text}};
    return {{"code", 5},          {"gid", gid},         {"guid", sender}, {"promsgid", promsgid},     {"msgid", msgid},
            {"time", 1700000000}, {"version", version}, {"state", 0},     {"content", content.dump()}};
}

nlohmann::json FakeMessaging::noticePacket(std::int64_t msgid, std::int64_t version, std::int32_t group,
                                           const std::string& title) {
    nlohmann::json content = {{"tpl_id", "1"}, {"title", title}, {"msg_type", group}, {"time", 1700000000}};
    return {{"code", 2}, {"msgid", msgid}, {"version", version}, {"content", content.dump()}};
}

void FakeMessaging::addToHistory(const nlohmann::json& packet) {
    std::lock_guard lock(mutex_);
    auto version = numberOf(packet, "version");
    auto at = std::upper_bound(history_.begin(), history_.end(), version,
                               [](std::int64_t v, const nlohmann::json& p) { return v < numberOf(p, "version"); });
    history_.insert(at, packet);
}

void FakeMessaging::push(const nlohmann::json& packet) {
    addToHistory(packet);
    service_.pushMessage(packet.dump());
}

void FakeMessaging::setPageSize(std::size_t size) {
    std::lock_guard lock(mutex_);
    pageSize_ = size == 0 ? 1 : size;
}

void FakeMessaging::setNeverEnd(bool neverEnd) {
    std::lock_guard lock(mutex_);
    neverEnd_ = neverEnd;
}

void FakeMessaging::failNext(const std::string& method, int count) {
    std::lock_guard lock(mutex_);
    failures_.emplace_back(method, count);
}

bool FakeMessaging::takeFailure(const std::string& method) {
    std::lock_guard lock(mutex_);
    for (auto& [m, count] : failures_) {
        if (m == method && count > 0) {
            --count;
            return true;
        }
    }
    return false;
}

std::vector<nlohmann::json> FakeMessaging::sentContents() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

std::size_t FakeMessaging::syncRequests() const {
    std::lock_guard lock(mutex_);
    return syncRequests_;
}

nlohmann::json FakeMessaging::syncPage(const nlohmann::json& params) {
    std::lock_guard lock(mutex_);
    ++syncRequests_;
    // "repull" carries "<version>:<offset>" of the run; the first page names the version in "max_ver".
    std::int64_t version = 0;
    std::size_t offset = 0;
    std::string repull = params.value("repull", std::string());
    if (auto colon = repull.find(':'); colon != std::string::npos) {
        version = std::strtoll(repull.substr(0, colon).c_str(), nullptr, 10);
        offset = std::strtoull(repull.substr(colon + 1).c_str(), nullptr, 10);
    } else {
        version = std::strtoll(params.value("max_ver", std::string("0")).c_str(), nullptr, 10);
    }
    auto first = std::upper_bound(history_.begin(), history_.end(), version,
                                  [](std::int64_t v, const nlohmann::json& p) { return v < numberOf(p, "version"); });
    std::size_t available = static_cast<std::size_t>(history_.end() - first);
    nlohmann::json list = nlohmann::json::array();
    for (std::size_t i = offset; i < available && i < offset + pageSize_; ++i)
        list.push_back(*(first + static_cast<std::ptrdiff_t>(i)));
    std::size_t next = offset + list.size();
    bool end = next >= available && !neverEnd_;
    nlohmann::json page = {{"clear", 0}, {"end", end ? 1 : 0}, {"list", list}};
    if (!end)
        page["repull"] = std::to_string(version) + ":" + std::to_string(next);
    return page;
}

} // namespace fakeservice
