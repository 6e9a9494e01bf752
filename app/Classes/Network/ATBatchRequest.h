// ATBatchRequest: starts a group of requests at once and reports once — when every one has succeeded, or as soon as
// one fails (the others are then stopped).
//
// Main thread only. The batch becomes the delegate of its requests in place of their own blocks; while it runs,
// ATBatchRequestAgent keeps it alive. A batch runs once: a second start is refused. Released, it stops whatever of
// it still runs.
#pragma once

#include "Classes/Network/ATRequestDelegate.h"

#include <functional>
#include <memory>
#include <vector>

class ATBaseRequest;
class ATBatchRequestDelegate;

class ATBatchRequest : public ATRequestDelegate, public std::enable_shared_from_this<ATBatchRequest> {
public:
    using CompletionBlock = std::function<void(const std::shared_ptr<ATBatchRequest>&)>;

    // Null when the list holds a null request.
    static std::shared_ptr<ATBatchRequest>
    initWithRequestArray(const std::vector<std::shared_ptr<ATBaseRequest>>& requestArray);
    ~ATBatchRequest() override;

    const std::vector<std::shared_ptr<ATBaseRequest>>& requestArray() const { return requestArray_; }
    std::weak_ptr<ATBatchRequestDelegate> delegate;
    CompletionBlock successCompletionBlock;
    CompletionBlock failureCompletionBlock;
    long tag{0};
    std::shared_ptr<ATBaseRequest> failedRequest() const { return failedRequest_; }
    long finishedCount() const { return finishedCount_; }

    void start();
    void stop();
    void startWithCompletionBlockWithSuccess(CompletionBlock success, CompletionBlock failure);
    void setCompletionBlockWithSuccess(CompletionBlock success, CompletionBlock failure);
    void clearCompletionBlock();

    void requestFinished(const std::shared_ptr<ATBaseRequest>& request) override;
    void requestFailed(const std::shared_ptr<ATBaseRequest>& request) override;

private:
    explicit ATBatchRequest(std::vector<std::shared_ptr<ATBaseRequest>> requestArray);
    void stopRequests();

    std::vector<std::shared_ptr<ATBaseRequest>> requestArray_;
    std::shared_ptr<ATBaseRequest> failedRequest_;
    long finishedCount_{0};
    bool started_{false};
};
