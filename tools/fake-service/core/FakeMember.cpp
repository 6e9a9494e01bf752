// A scripted member over the service client kit.
#include "fake-service/core/FakeMember.h"

#include "kits/imclient/IMClient.h"
#include "kits/imclient/ReqClient.h"
#include "kits/imclient/ServiceLink.h"

#include <chrono>

namespace fakeservice {

namespace {

// Plays a member over one shared link: signIn wires a Listener to both clients, logs in and blocks
// until the first connection state arrives. The clients' callbacks pass through Listener into
// state_, received_ and answers_, all guarded by mutex_, and each change notifies changed_. call,
// signIn and waitForReceived sleep on that condition with a predicate, so a result that came
// before the wait is not lost. sendText and markRead are built on call and accept an envelope
// whose code is zero.
bool isOk(const std::optional<nlohmann::json>& envelope) {
    if (!envelope || !envelope->is_object() || !envelope->contains("code"))
        return false;
    const nlohmann::json& code = (*envelope)["code"];
    // The code counts as success both as a number and as text, 0 or "0".
    return code == 0 || code == "0";
}

} // namespace

struct FakeMember::Listener : IMClientDelegate, ReqClientDelegate {
    FakeMember* owner = nullptr;
    std::mutex mutex; // guards owner against the member's destruction
    void onNetStat(unsigned state) override {
        std::lock_guard lock(mutex);
        if (!owner)
            return;
        // Lock order is the listener's mutex first, then the member's mutex_; taking them the
        // other way round could deadlock with a callback.
        std::lock_guard records(owner->mutex_);
        owner->state_ = state;
        owner->changed_.notify_all();
    }
    void onMessage(const std::string& packet) override {
        std::lock_guard lock(mutex);
        if (owner)
            owner->onPacket(packet);
    }
    void onOtherLogin(const std::string&) override {}
    void onResponce(std::uint32_t id, std::uint32_t code, std::string data) override {
        std::lock_guard lock(mutex);
        if (owner)
            owner->onAnswer(id, code, std::move(data));
    }
};

std::unique_ptr<FakeMember> FakeMember::signIn(std::uint16_t port, std::int64_t uid) {
    std::unique_ptr<FakeMember> member(new FakeMember);
    member->uid_ = uid;
    member->listener_ = std::make_shared<Listener>();
    // The owner and both delegates are set before login, so that the first state report finds a
    // member to record it.
    member->listener_->owner = member.get();
    imclient::ServiceSettings settings;
    settings.host = "127.0.0.1";
    settings.port = port;
    auto link = imclient::ServiceLink::create(settings);
    member->im_ = std::make_unique<IMClient>(link);
    member->req_ = std::make_unique<ReqClient>(link);
    member->im_->setDelegate(member->listener_);
    member->req_->setDelegate(member->listener_);
    member->im_->login(nlohmann::json{{"uid", uid}, {"token", "member-" + std::to_string(uid)}}.dump());
    std::unique_lock lock(member->mutex_);
    // The state is read only after the wait succeeded; on failure the lock, declared after member,
    // is released before the member is destroyed.
    if (!member->changed_.wait_for(lock, std::chrono::seconds(10), [&] { return member->state_.has_value(); }) ||
        *member->state_ != 0)
        return nullptr;
    return member;
}

FakeMember::~FakeMember() {
    if (listener_) {
        // Waits for a callback in progress, then cuts the link while the records still exist;
        // later callbacks find no owner and return.
        std::lock_guard lock(listener_->mutex);
        listener_->owner = nullptr;
    }
}

void FakeMember::onPacket(const std::string& packet) {
    nlohmann::json parsed = nlohmann::json::parse(packet, nullptr, false);
    // Packets that are not JSON objects are dropped, so they do not count towards waitForReceived.
    if (parsed.is_discarded() || !parsed.is_object())
        return;
    std::lock_guard lock(mutex_);
    received_.push_back(std::move(parsed));
    changed_.notify_all();
}

void FakeMember::onAnswer(std::uint32_t id, std::uint32_t code, std::string data) {
    std::optional<nlohmann::json> envelope;
    if (code == 0) {
        nlohmann::json parsed = nlohmann::json::parse(data, nullptr, false);
        if (!parsed.is_discarded())
            envelope = std::move(parsed);
    }
    std::lock_guard lock(mutex_);
    // An entry is stored even when the envelope is empty, so a failed or unreadable answer wakes
    // call at once instead of letting it run into its 10 s limit.
    answers_[id] = std::move(envelope);
    changed_.notify_all();
}

std::optional<nlohmann::json> FakeMember::call(const std::string& method, const nlohmann::json& params) {
    std::int32_t id;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
    }
    // Sent without mutex_ held, because onAnswer needs it. Each call has its own id, so a late
    // answer is not taken for a later call's.
    req_->requestWithId(id, method, params.dump());
    std::unique_lock lock(mutex_);
    const auto key = static_cast<std::uint32_t>(id);
    if (!changed_.wait_for(lock, std::chrono::seconds(10), [&] { return answers_.count(key) > 0; }))
        return std::nullopt;
    auto answer = std::move(answers_[key]);
    answers_.erase(key);
    return answer;
}

std::optional<nlohmann::json> FakeMember::sendText(const std::string& guid, const std::string& text) {
    // The content travels as JSON text inside the JSON parameters, hence the separate dump; textOf
    // undoes the same nesting.
    nlohmann::json content = {{"type", "0"}, {"content", text}};
    auto envelope = call("customer.visitor.msg.send", {{"content", content.dump()}, {"pro_msg_id", guid}});
    if (!isOk(envelope))
        return std::nullopt;
    return envelope->value("data", nlohmann::json());
}

bool FakeMember::markRead(const std::vector<std::int64_t>& msgids) {
    std::string joined;
    // The joined list keeps its trailing comma: ids 5 and 6 give "5,6,", and an empty vector gives
    // an empty text.
    for (auto id : msgids)
        joined += std::to_string(id) + ",";
    auto envelope = call("msg.member.msg.read", {{"msgid", joined}});
    return isOk(envelope);
}

std::vector<nlohmann::json> FakeMember::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

bool FakeMember::waitForReceived(std::size_t count, double seconds) const {
    std::unique_lock lock(mutex_);
    // The count covers all packets since sign-in, not new ones, so the wait returns at once when
    // enough have already arrived.
    return changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return received_.size() >= count; });
}

std::string FakeMember::textOf(const nlohmann::json& packet) {
    if (!packet.is_object())
        return {};
    nlohmann::json content = packet.value("content", nlohmann::json());
    // Content may be an object or JSON text holding one; text is parsed first, and anything that
    // does not end as an object yields "".
    if (content.is_string())
        content = nlohmann::json::parse(content.get<std::string>(), nullptr, false);
    if (!content.is_object())
        return {};
    auto text = content.find("content");
    return text != content.end() && text->is_string() ? text->get<std::string>() : std::string();
}

} // namespace fakeservice
