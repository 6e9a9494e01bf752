// ATUdpNetwork: the request channel through which nearly every server method is called.
//
// One process-wide instance (`shared`). A caller names a method, passes a parameter dictionary and a completion; the
// channel gives the call an id, keeps the completion under that id, writes the parameters as JSON text on the
// calling thread and hands id, method and text to the service client (a call made on the main thread is written by
// the main loop's next turn while the link is open; others go to its I/O thread in one hop). The answer to a call
// made on the main thread is usually read by the main loop itself and mapped at once; any other answer arrives on
// the client's thread and moves to the main thread in one post. It is read as the envelope {"code", "msg",
// "data"}; the completion runs there, at most once. An answer the main loop drops unrun (its posted work cleared)
// ends the request without a completion.
//
// Threads: reqWithInterface and reqCancel from any thread; completions and the error callback on the main thread.
// The lock "com.morvane.common.networking.manager.lock" guards the map of pending requests; no callback runs under
// it. A cancelled request never completes: a cancel that lands after the answer was looked up on the client's
// thread is still honoured, because the main thread looks the request up again before completing it.
#pragma once

#include "Classes/Network/ATUdpNetworkCallbackDelegate.h"
#include "Classes/Network/ATUdpNetworkTask.h"
#include "foundation/Dispatch.h"
#include "foundation/NSLock.h"
#include "foundation/NSNotificationCenter.h"
#include "kits/imclient/ReqClient.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class ATUdpNetwork : public ReqClientDelegate, public std::enable_shared_from_this<ATUdpNetwork> {
public:
    static constexpr unsigned kStatusSuccess = 0;
    static constexpr unsigned kStatusFailure = 3;

    // The outcome of one answer, as the completion and the error callback receive it.
    struct Outcome {
        unsigned status = kStatusFailure;
        std::int32_t code = 0;
        std::optional<std::string> message;
        std::optional<nlohmann::json> data;
        std::optional<std::string> errorCode; // handed to udpNetworkCommonReqErrorCallback when set
        bool withheld = false;                // the other-device codes 100010 and 110111: no completion
    };

    static std::shared_ptr<ATUdpNetwork> shared();
    // A channel of its own over `client` (tests and benchmarks); `shared` uses the process-wide connection.
    static std::shared_ptr<ATUdpNetwork> create(std::unique_ptr<ReqClient> client);
    ~ATUdpNetwork() override;

    // Sends `interface` with `paramer` (a JSON object of the call's parameters; null for none). Returns the request
    // id, or -1 for an empty method name (nothing is sent, the completion is never called). Never calls the
    // completion before it returns.
    std::int32_t reqWithInterface(const std::string& interface, const nlohmann::json& paramer,
                                  ATUdpCompletionHandler completionHandler);

    // The request's completion is never called afterwards.
    void reqCancel(std::int32_t reqGuid);

    void setCallbackDelegate(std::weak_ptr<ATUdpNetworkCallbackDelegate> delegate);
    std::shared_ptr<ATUdpNetworkCallbackDelegate> callbackDelegate() const;

    // The service client's answer, on its thread (or the main thread, which maps it at once).
    void onResponce(std::uint32_t requestId, std::uint32_t code, std::string data) override;

    // How an answer maps to an outcome, row by row: transport code 1, other transport failures, an empty body, a
    // body that is not a JSON object with a "code" of number or text, code "0", the other-device codes, the rest.
    static Outcome mapAnswer(std::uint32_t transportCode, const std::string& body);
    // The parameters as the JSON text sent to the service: empty for none, else indented JSON.
    static std::string parameterText(const nlohmann::json& params);
    // The leading decimal number of a code text (sign and leading blanks allowed), 0 when there is none; clamped.
    static std::int32_t leadingInteger(const std::string& text);

    // Pending requests (tests).
    std::size_t pendingCount() const;

private:
    explicit ATUdpNetwork(std::unique_ptr<ReqClient> client);
    void start();
    // The JSON text sent for `paramer`: the call's own parameters, joined by the delegate's common parameters and,
    // for app type 2, the signature of the call's own parameters as "token".
    std::string requestText(const nlohmann::json& paramer) const;
    void finishOnMain(std::int32_t requestId, std::uint32_t code, const std::string& body);
    bool removeTask(std::int32_t requestId, ATUdpNetworkTask* taken);
    void outputLog(const std::string& line);

    std::unique_ptr<ReqClient> reqClient_;
    std::map<std::string, ATUdpNetworkTask> mutableTaskDelegatesKeyedByGuid_;
    mutable NSLock lock_{"com.morvane.common.networking.manager.lock"};
    std::atomic<std::int32_t> reqGuid_{0};
    mutable std::mutex delegateMutex_;
    std::weak_ptr<ATUdpNetworkCallbackDelegate> callbackDelegate_;
};
