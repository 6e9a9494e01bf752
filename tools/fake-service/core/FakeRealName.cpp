/*
 * Wraps the sign-in and profile answers so that they carry a review state per member, and runs the
 * review itself. An accepted submission sets the member to 2, then a thread waits, sets 1 and
 * pushes a command to that member. The answering handlers and those threads share the status map
 * under one mutex, which is released before anything is pushed. Handlers to be wrapped must be on
 * the service before this object is built, since they are looked up once, in the constructor.
 */
#include "fake-service/core/FakeRealName.h"

#include "fake-service/core/FakeService.h"

#include <chrono>
#include <cstdlib>

namespace fakeservice {

using AnswerHandler = FakeService::AnswerHandler;

namespace {

// A number is turned into its JSON text, so a time may come as 1700000000 or "1700000000". Missing
// keys and other types give empty text, which the callers treat as not filled in.
std::string textOf(const nlohmann::json& params, const char* key) {
    if (!params.contains(key))
        return {};
    const auto& v = params[key];
    return v.is_string() ? v.get<std::string>() : v.is_number() ? v.dump() : std::string();
}

// Checks the shape alone: X is taken only as the 18th character and only in upper case.
bool isCardNumber(const std::string& number) {
    if (number.size() != 18)
        return false;
    for (std::size_t i = 0; i < 18; ++i) {
        const char c = number[i];
        if (!((c >= '0' && c <= '9') || (i == 17 && c == 'X')))
            return false;
    }
    return true;
}

// Digits only and at most 12 of them, so std::stoll can neither throw nor overflow; a sign, a
// space or a decimal point gives nothing.
std::optional<long long> secondsOf(const std::string& text) {
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoll(text);
}

} // namespace

FakeRealName::FakeRealName(FakeService& service, const std::map<std::string, nlohmann::json>& methods)
    : service_(service) {
    // Only a single character 0, 1 or 2 counts; with any other value startStatus_ stays empty and
    // the fixtures' own state is served.
    if (const char* s = std::getenv("QUILLORY_FAKE_AUTH_STATUS"); s && (*s == '0' || *s == '1' || *s == '2') && !s[1])
        startStatus_ = *s - '0';
    if (const char* s = std::getenv("QUILLORY_FAKE_AUTH_APPROVAL_SECONDS"); s && *s)
        approvalSeconds = std::max(0.0, std::atof(s));
    for (const char* method : {"qly.login.userApp", "qly.member.getUserInfo"}) {
        // The answer of the service installed before (the members' own), else the fixed one, with the state.
        AnswerHandler inner = service_.answerHandler(method);
        if (!inner) {
            auto it = methods.find(method);
            if (it == methods.end())
                continue;
            const FakeAnswer fixed = FakeAnswer::envelope(it->second);
            // Captured by value, so `methods` need not outlive the constructor.
            inner = [fixed](const FakeRequest&) { return fixed; };
        }
        // The handler keeps `this`, so this object must live as long as the service may call it.
        // Refusals and bodies that are not JSON pass through unchanged.
        service_.answerWith(method, [this, inner](const FakeRequest& r) {
            FakeAnswer answer = inner(r);
            if (answer.code != 0)
                return answer;
            auto envelope = nlohmann::json::parse(answer.body, nullptr, false);
            if (envelope.is_discarded())
                return answer;
            return FakeAnswer::envelope(withStatus(std::move(envelope), r.member));
        });
    }
    service_.answerWith("qly.member.setUserRealName", [this](const FakeRequest& r) {
        if (auto refusal = refusalOf(r.params()))
            return FakeAnswer::envelope({{"code", "1"}, {"msg", *refusal}, {"data", nullptr}});
        {
            // The lock ends with this block because approveLater takes the same mutex.
            std::lock_guard lock(mutex_);
            status_[r.member] = 2;
        }
        approveLater(r.member);
        return FakeAnswer::ok(nullptr, "提交成功");
    });
}

// Once stopping_ is set under the mutex, approveLater adds no more threads, so approvals_ can be
// walked without the lock. Joining with the lock held would deadlock, as a waiting thread needs it
// to wake up.
FakeRealName::~FakeRealName() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stop_.notify_all();
    for (auto& t : approvals_)
        t.join();
}

// The first failing check decides the message. A start equal to the end is refused too.
std::optional<std::string> FakeRealName::refusalOf(const nlohmann::json& params) {
    if (!params.is_object())
        return "参数错误";
    if (textOf(params, "name").empty())
        return "请填写姓名";
    if (!isCardNumber(textOf(params, "card_no")))
        return "身份证号码格式不正确";
    auto start = secondsOf(textOf(params, "stime")), end = secondsOf(textOf(params, "etime"));
    if (!start || !end || *start >= *end)
        return "身份证有效期不正确";
    if (textOf(params, "card_front_pic").empty() || textOf(params, "card_reverse_pic").empty())
        return "请上传身份证照片";
    if (textOf(params, "face_info").empty())
        return "缺少人脸信息";
    return std::nullopt;
}

// The member's own state wins over startStatus_; an empty result means the answer is to be left as
// the fixture has it.
std::optional<int> FakeRealName::statusOf(std::int64_t member) const {
    std::lock_guard lock(mutex_);
    auto it = status_.find(member);
    if (it != status_.end())
        return it->second;
    return startStatus_;
}

nlohmann::json FakeRealName::withStatus(nlohmann::json envelope, std::int64_t member) const {
    if (!envelope.contains("data") || !envelope["data"].is_object())
        return envelope;
    auto& data = envelope["data"];
    // A sign-in comes before the connection has a member: the answer names it.
    if (member == 0 && data.contains("uid") && data["uid"].is_number_integer())
        member = data["uid"].get<std::int64_t>();
    std::optional<int> status = statusOf(member);
    if (!status)
        return envelope;
    // The state goes into "user_info" where the answer has one, else straight into "data".
    if (data.contains("user_info") && data["user_info"].is_object())
        data["user_info"]["is_attestation"] = *status;
    else
        data["is_attestation"] = *status;
    return envelope;
}

// Call without mutex_ held. The delay is copied into the thread, so a later change of
// approvalSeconds affects only later submissions.
void FakeRealName::approveLater(std::int64_t member) {
    std::lock_guard lock(mutex_);
    if (stopping_)
        return;
    approvals_.emplace_back([this, member, seconds = approvalSeconds] {
        std::unique_lock lock(mutex_);
        // True means the destructor asked to stop, and the member stays under review; false means
        // the time is up.
        if (stop_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_; }))
            return;
        status_[member] = 1;
        // Released before the push, so answers that need statusOf are not held up by it.
        lock.unlock();
        service_.pushMessageToMember(member, R"({"code": 1, "content": {"type": 1, "command": {"page": 2}}})");
    });
}

} // namespace fakeservice
