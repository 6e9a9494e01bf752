// ATChainRequest: runs requests one after another; after each success its callback runs (and may add requests)
// before the next one starts. Reports once: finished after the last success, failed at the first failure.
//
// Main thread only. The chain becomes the delegate of its requests in place of their own blocks; while it runs,
// ATChainRequestAgent keeps it alive, and it leaves the registry whenever it ends. A chain runs once: a second
// start, or a start after stop, is refused.
#pragma once

#include "Classes/Network/ATRequestDelegate.h"

#include <functional>
#include <memory>
#include <vector>

class ATBaseRequest;
class ATChainRequestDelegate;

class ATChainRequest : public ATRequestDelegate, public std::enable_shared_from_this<ATChainRequest> {
public:
    using Callback = std::function<void(const std::shared_ptr<ATChainRequest>&, const std::shared_ptr<ATBaseRequest>&)>;

    static std::shared_ptr<ATChainRequest> create();

    std::weak_ptr<ATChainRequestDelegate> delegate;
    const std::vector<std::shared_ptr<ATBaseRequest>>& requestArray() const { return requestArray_; }

    // A missing callback is replaced by one that does nothing. A null request is ignored.
    void addRequest(std::shared_ptr<ATBaseRequest> request, Callback callback = nullptr);
    void start();
    void stop();
    // True when it started the next request.
    bool startNextRequest();

    void requestFinished(const std::shared_ptr<ATBaseRequest>& request) override;
    void requestFailed(const std::shared_ptr<ATBaseRequest>& request) override;

private:
    ATChainRequest() = default;

    std::vector<std::shared_ptr<ATBaseRequest>> requestArray_;
    std::vector<Callback> requestCallbackArray_;
    std::size_t nextRequestIndex_{0};
};
