// ATUdpNetwork: request ids, the pending map, the hop to the main thread and the envelope mapping.
#include "Classes/Network/ATUdpNetwork.h"

#include "Classes/Network/ATRequestSignature.h"
#include "Classes/Network/ATResponseEnvelope.h"
#include "Classes/Network/ATUdpConfig.h"
#include "foundation/Random.h"
#include "foundation/RunLoop.h"

#include <limits>

namespace {

constexpr const char* kLogEmptyInterface = "UDP_CommonReq_Interface = nil!!!";
constexpr const char* kLogOtherDevice = "UDP_CommonReq_接口请求异地登录";
constexpr const char* kDidBecomeActive = "UIApplicationDidBecomeActiveNotification";

std::string keyFor(std::int32_t requestId) {
    return std::to_string(requestId);
}

// The codes that end the session (the receiver of the error callback signs out): the completion is withheld, the
// sign-out resets the screens. 10002 and 110105 sign nobody out, so their calls complete as failures; withheld, the
// caller's screen would wait for them for ever.
bool isOtherDeviceCode(const std::string& code) {
    return code == "100010" || code == "110111";
}

ATUdpNetwork::Outcome failure(std::int32_t code, const char* message) {
    ATUdpNetwork::Outcome outcome;
    outcome.status = ATUdpNetwork::kStatusFailure;
    outcome.code = code;
    outcome.message = message;
    return outcome;
}

} // namespace

std::shared_ptr<ATUdpNetwork> ATUdpNetwork::shared() {
    static const std::shared_ptr<ATUdpNetwork> instance = create(std::make_unique<ReqClient>());
    return instance;
}

std::shared_ptr<ATUdpNetwork> ATUdpNetwork::create(std::unique_ptr<ReqClient> client) {
    std::shared_ptr<ATUdpNetwork> network(new ATUdpNetwork(std::move(client)));
    network->start();
    return network;
}

ATUdpNetwork::ATUdpNetwork(std::unique_ptr<ReqClient> client) : reqClient_(std::move(client)) {}

// Requests still pending never complete now; their tasks end their marks of outside work with the map.
ATUdpNetwork::~ATUdpNetwork() = default;

void ATUdpNetwork::start() {
    reqClient_->setDelegate(std::weak_ptr<ReqClientDelegate>(shared_from_this()));
    reqGuid_.store(static_cast<std::int32_t>(Random::next() % 100000000u));
    std::weak_ptr<ATUdpNetwork> weak = weak_from_this();
    NSNotificationCenter::defaultCenter().addObserver(std::weak_ptr<const void>(shared_from_this()), kDidBecomeActive,
                                                      [weak](const NSNotification&) {
                                                          if (auto self = weak.lock())
                                                              self->reqClient_->keepAlive();
                                                      });
}

std::int32_t ATUdpNetwork::reqWithInterface(const std::string& interface, const nlohmann::json& paramer,
                                            ATUdpCompletionHandler completionHandler) {
    if (interface.empty()) {
        outputLog(kLogEmptyInterface);
        return -1;
    }
    std::int32_t requestId = reqGuid_.fetch_add(1) + 1;

    // The task is registered before the request goes out, so the answer always finds it. The text is written here
    // and the client posts it to its I/O thread at once: one hop, and a cancel made right after this call still
    // reaches the client before the frame is written.
    std::string text = requestText(paramer);
    {
        std::lock_guard lock(lock_);
        mutableTaskDelegatesKeyedByGuid_[keyFor(requestId)] =
            ATUdpNetworkTask{requestId, std::move(completionHandler), ExternalWork()};
    }
    reqClient_->requestWithId(requestId, interface, std::move(text));
    return requestId;
}

std::string ATUdpNetwork::requestText(const nlohmann::json& paramer) const {
    // The signature covers the call's own parameters, before the common ones join them.
    std::optional<std::string> token;
    if (ATUdpConfig::currentApp() == 2)
        token = ATRequestSignature::sign(paramer.is_object() ? paramer : nlohmann::json::object());
    std::optional<nlohmann::json> common;
    if (auto delegate = callbackDelegate())
        common = delegate->udpNetworkPreParamer();
    const bool joined = token || (common && common->is_object() && !common->empty());
    if (!joined)
        return parameterText(paramer); // nothing joins the call's own parameters: written without a copy
    nlohmann::json merged = paramer.is_object() ? paramer : nlohmann::json::object();
    if (common && common->is_object()) {
        for (auto it = common->begin(); it != common->end(); ++it)
            merged[it.key()] = it.value();
    }
    if (token)
        merged["token"] = std::move(*token);
    return parameterText(merged);
}

void ATUdpNetwork::reqCancel(std::int32_t reqGuid) {
    reqClient_->cancel(reqGuid);
    removeTask(reqGuid, nullptr);
}

void ATUdpNetwork::setCallbackDelegate(std::weak_ptr<ATUdpNetworkCallbackDelegate> delegate) {
    std::lock_guard lock(delegateMutex_);
    callbackDelegate_ = std::move(delegate);
}

std::shared_ptr<ATUdpNetworkCallbackDelegate> ATUdpNetwork::callbackDelegate() const {
    std::lock_guard lock(delegateMutex_);
    return callbackDelegate_.lock();
}

void ATUdpNetwork::onResponce(std::uint32_t requestId, std::uint32_t code, std::string data) {
    auto id = static_cast<std::int32_t>(requestId);
    if (RunLoop::isMainThread()) {
        finishOnMain(id, code, data); // which looks the request up itself
        return;
    }
    {
        std::lock_guard lock(lock_);
        if (!mutableTaskDelegatesKeyedByGuid_.count(keyFor(id)))
            return; // cancelled, or an id this channel never gave out
    }
    // Should the main loop drop the posted answer unrun (a test's loop is cleared between cases), the task still
    // leaves the map, so its mark of outside work does not outlive it.
    struct Delivery {
        Delivery(std::weak_ptr<ATUdpNetwork> c, std::int32_t i) : channel(std::move(c)), id(i) {}
        Delivery(const Delivery&) = delete;
        Delivery& operator=(const Delivery&) = delete;
        std::weak_ptr<ATUdpNetwork> channel;
        std::int32_t id;
        bool done = false;
        ~Delivery() {
            if (auto self = channel.lock(); self && !done)
                self->removeTask(id, nullptr);
        }
    };
    auto delivery = std::make_shared<Delivery>(weak_from_this(), id);
    dispatch_async(dispatch_get_main_queue(), [delivery, code, data = std::move(data)] {
        delivery->done = true;
        if (auto self = delivery->channel.lock())
            self->finishOnMain(delivery->id, code, data);
    });
}

void ATUdpNetwork::finishOnMain(std::int32_t requestId, std::uint32_t code, const std::string& body) {
    // Looked up again here: a cancel may have come in while the answer travelled to the main thread.
    ATUdpNetworkTask task;
    if (!removeTask(requestId, &task))
        return;
    task.inFlight.end(); // the answer is here: nothing is outside any more
    Outcome outcome = mapAnswer(code, body);
    if (outcome.errorCode) {
        if (auto delegate = callbackDelegate())
            delegate->udpNetworkCommonReqErrorCallback(*outcome.errorCode);
    }
    if (outcome.withheld) {
        outputLog(kLogOtherDevice);
        return;
    }
    if (task.completionHandler)
        task.completionHandler(outcome.status, outcome.code, outcome.message, outcome.data);
}

bool ATUdpNetwork::removeTask(std::int32_t requestId, ATUdpNetworkTask* taken) {
    {
        std::lock_guard lock(lock_);
        auto it = mutableTaskDelegatesKeyedByGuid_.find(keyFor(requestId));
        if (it == mutableTaskDelegatesKeyedByGuid_.end())
            return false;
        if (taken)
            *taken = std::move(it->second);
        mutableTaskDelegatesKeyedByGuid_.erase(it);
    }
    return true;
}

void ATUdpNetwork::outputLog(const std::string& line) {
    std::size_t first = line.find_first_not_of("\r\n");
    std::size_t last = line.find_last_not_of("\r\n");
    std::string trimmed = first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
    if (auto delegate = callbackDelegate())
        delegate->udpNetworkOutputLog(trimmed);
}

ATUdpNetwork::Outcome ATUdpNetwork::mapAnswer(std::uint32_t transportCode, const std::string& body) {
    if (transportCode == 1)
        return failure(-1, "参数错误");
    if (transportCode != 0)
        return failure(-1, "请求超时，请稍后重试");
    if (body.empty())
        return failure(-1, "请求失败，请稍后重试");
    // A body that is JSON but not an object, or an object whose "code" is missing or neither number nor text, has
    // no envelope to read: it is unreadable like a body that is not JSON at all.
    auto envelope = ATResponseEnvelope::read(body);
    if (!envelope || !envelope->codeText)
        return failure(-2, "Json解析错误");
    const std::optional<std::string>& code = envelope->codeText;

    Outcome outcome;
    outcome.message = std::move(envelope->message);
    outcome.data = std::move(envelope->data);
    if (*code == "0") {
        outcome.status = kStatusSuccess;
        outcome.code = 0;
        return outcome;
    }
    outcome.errorCode = *code;
    if (isOtherDeviceCode(*code)) {
        outcome.withheld = true;
        outcome.code = leadingInteger(*code);
        return outcome;
    }
    outcome.status = kStatusFailure;
    outcome.code = leadingInteger(*code);
    return outcome;
}

std::string ATUdpNetwork::parameterText(const nlohmann::json& params) {
    if (!params.is_object() || params.empty())
        return {};
    return params.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::int32_t ATUdpNetwork::leadingInteger(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    constexpr long long kLimit = static_cast<long long>(std::numeric_limits<std::int32_t>::max()) + 1;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = std::min(kLimit, value * 10 + (text[i] - '0'));
        ++i;
    }
    if (negative)
        return static_cast<std::int32_t>(
            std::max(-value, static_cast<long long>(std::numeric_limits<std::int32_t>::min())));
    return static_cast<std::int32_t>(std::min(value, static_cast<long long>(std::numeric_limits<std::int32_t>::max())));
}

std::size_t ATUdpNetwork::pendingCount() const {
    std::lock_guard lock(lock_);
    return mutableTaskDelegatesKeyedByGuid_.size();
}
