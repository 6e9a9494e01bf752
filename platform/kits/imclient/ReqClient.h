// ReqClient: sends server method calls with the caller's ids and hands each answer to one delegate.
//
// Thread contract: every operation may be called from any thread and returns at once. The delegate is called on
// the library's I/O thread, or on the main thread for a request made there whose answer the main loop read itself
// (ServiceLink.h). The delegate is held weakly: a destroyed delegate is simply not called.
// Lifetime: destroying the client drops its outstanding requests; no answer reaches a delegate afterwards.
#pragma once

#include "kits/imclient/ReqClientDelegate.h"

#include <cstdint>
#include <memory>
#include <string>

namespace imclient {
class ServiceLink;
}

class ReqClient {
public:
    // Uses the process-wide connection (imclient::ServiceLink::shared()).
    ReqClient();
    // Uses the given connection; for tests and benchmarks.
    explicit ReqClient(std::shared_ptr<imclient::ServiceLink> link);
    ~ReqClient();
    ReqClient(const ReqClient&) = delete;
    ReqClient& operator=(const ReqClient&) = delete;

    void setDelegate(std::weak_ptr<ReqClientDelegate> delegate);

    // Sends one request. Exactly one onResponce follows for `requestId`, unless it is cancelled first.
    void requestWithId(std::int32_t requestId, std::string cmd, std::string data);

    // No answer for `requestId` reaches the delegate afterwards. Unknown ids are ignored.
    void cancel(std::int32_t requestId);

    // Checks the connection now (reconnecting when it is down); called when the app becomes active.
    void keepAlive();

    struct Core;

private:
    std::shared_ptr<imclient::ServiceLink> link_;
    std::shared_ptr<Core> core_;
};
