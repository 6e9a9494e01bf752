// FakeMessaging: the service's IM side for tests and benchmarks, on top of a FakeService: a history of chat packets
// and notices served as "msg.member.msg.sync" pages (newer than "max_ver", a page size at a time, continued through
// "repull"), pushes of the same packets, and answers for "customer.visitor.msg.send" (increasing ids),
// "msg.member.msg.read", "msg.member.msg.arrive" and "msg.member.msg.arriveBatch", each of which can be made to fail
// a number of times.
//
// Thread contract: every member is safe from any thread (the answers run on the service's I/O thread).
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace fakeservice {

class FakeService;

class FakeMessaging {
public:
    // Installs the answers on `service`, which must outlive this object's use.
    explicit FakeMessaging(FakeService& service);

    // A chat packet (code 5) with the content as JSON text, as the service pushes and syncs it.
    static nlohmann::json chatPacket(std::int64_t gid, std::int64_t sender, const std::string& promsgid,
                                     std::int64_t msgid, std::int64_t version, const std::string& text);
    // A notice packet (code 2) of a notice group.
    static nlohmann::json noticePacket(std::int64_t msgid, std::int64_t version, std::int32_t group,
                                       const std::string& title);

    void addToHistory(const nlohmann::json& packet);
    // Adds to the history and pushes it to every open connection.
    void push(const nlohmann::json& packet);
    void setPageSize(std::size_t size);
    // Pages never carry "end" (a faulty server).
    void setNeverEnd(bool neverEnd);

    // The next `count` calls of the method get {"code": 500, "msg": "busy"}.
    void failNext(const std::string& method, int count);
    std::vector<nlohmann::json> sentContents() const; // "customer.visitor.msg.send" parameters, in order
    std::size_t syncRequests() const;

private:
    nlohmann::json syncPage(const nlohmann::json& params);
    bool takeFailure(const std::string& method);

    FakeService& service_;
    mutable std::mutex mutex_;
    std::vector<nlohmann::json> history_; // by version
    std::size_t pageSize_ = 20;
    bool neverEnd_ = false;
    std::int64_t nextMsgid_ = 1000000;
    std::vector<nlohmann::json> sent_;
    std::size_t syncRequests_ = 0;
    std::vector<std::pair<std::string, int>> failures_;
};

} // namespace fakeservice
