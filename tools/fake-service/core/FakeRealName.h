// FakeRealName: the real-name review of the fake service. "qly.member.setUserRealName" checks the submission (an
// 18-character number of 17 digits and a digit or X, a start before the end, both card pictures and the face
// picture present) and refuses it with code 1 and a message, or puts the member under review (is_attestation 2)
// and, `approvalSeconds` later, approves it (1) and pushes the refresh command that tells the app a review has
// finished. The sign-in and profile answers of the fixtures carry the member's current state.
//
// The state every member starts with is the fixtures' own, unless QUILLORY_FAKE_AUTH_STATUS names one (0, 1 or 2);
// QUILLORY_FAKE_AUTH_APPROVAL_SECONDS changes the review's length (default 4 s).
//
// Threads: the frame service answers on its own thread; the state sits behind one mutex; the approval runs on a
// thread of this object that its destructor stops.
#pragma once

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fakeservice {

class FakeService;

class FakeRealName {
public:
    // `methods`: the fixtures' fixed answers, whose sign-in and profile envelopes are answered with the state.
    FakeRealName(FakeService& service, const std::map<std::string, nlohmann::json>& methods);
    ~FakeRealName();
    FakeRealName(const FakeRealName&) = delete;
    FakeRealName& operator=(const FakeRealName&) = delete;

    // The refusal text of a submission, or nothing for one the review takes.
    static std::optional<std::string> refusalOf(const nlohmann::json& params);
    std::optional<int> statusOf(std::int64_t member) const;
    double approvalSeconds = 4;

private:
    nlohmann::json withStatus(nlohmann::json envelope, std::int64_t member) const;
    void approveLater(std::int64_t member);

    FakeService& service_;
    std::optional<int> startStatus_;
    mutable std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::map<std::int64_t, int> status_;
    std::vector<std::thread> approvals_;
};

} // namespace fakeservice
