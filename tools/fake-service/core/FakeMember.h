// FakeMember: a member played by a script over the service client kit, for tests and local runs: one connection of
// its own, signed in to IM with its uid, that sends messages and read receipts as the app's send line and read
// manager do and keeps every packet pushed to it.
//
// Thread contract: every operation may be called from any thread; the kit answers on its I/O thread and the
// records sit behind one mutex. Waits block the caller (real time), so call them off the main loop's turn only
// when nothing on the main thread must run meanwhile.
#pragma once

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class IMClient;
class ReqClient;

namespace fakeservice {

class FakeMember {
public:
    // Connects to 127.0.0.1:`port` and signs in as `uid`; null when the sign-in did not succeed in 10 s.
    static std::unique_ptr<FakeMember> signIn(std::uint16_t port, std::int64_t uid);
    ~FakeMember();
    FakeMember(const FakeMember&) = delete;
    FakeMember& operator=(const FakeMember&) = delete;

    std::int64_t uid() const { return uid_; }

    // One method call; the envelope, or nothing when the transport failed or 10 s passed.
    std::optional<nlohmann::json> call(const std::string& method, const nlohmann::json& params);
    // "customer.visitor.msg.send" of a text, as the send line writes it; the answer's data, or nothing.
    std::optional<nlohmann::json> sendText(const std::string& guid, const std::string& text);
    // "msg.member.msg.read" for these server ids.
    bool markRead(const std::vector<std::int64_t>& msgids);

    // Every chat packet pushed so far, parsed, oldest first.
    std::vector<nlohmann::json> received() const;
    // Waits until `count` packets have been pushed; false after `seconds` of real time.
    bool waitForReceived(std::size_t count, double seconds = 10) const;
    // The text of a chat packet's content ("" when it has none).
    static std::string textOf(const nlohmann::json& packet);

    struct Listener;

private:
    FakeMember() = default;
    void onPacket(const std::string& packet);
    void onAnswer(std::uint32_t id, std::uint32_t code, std::string data);

    std::int64_t uid_ = 0;
    std::shared_ptr<Listener> listener_;
    std::unique_ptr<IMClient> im_;
    std::unique_ptr<ReqClient> req_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::optional<unsigned> state_;
    std::vector<nlohmann::json> received_;
    std::map<std::uint32_t, std::optional<nlohmann::json>> answers_;
    std::int32_t nextId_ = 1;
};

} // namespace fakeservice
