// A group of requests that succeeds together or fails at the first failure.
#include "Classes/Network/ATBatchRequest.h"

#include "Classes/Network/ATBaseRequest.h"
#include "Classes/Network/ATBatchRequestAgent.h"
#include "Classes/Network/ATBatchRequestDelegate.h"
#include "foundation/Contract.h"

std::shared_ptr<ATBatchRequest>
ATBatchRequest::initWithRequestArray(const std::vector<std::shared_ptr<ATBaseRequest>>& requestArray) {
    for (const auto& request : requestArray) {
        if (!request)
            return nullptr;
    }
    return std::shared_ptr<ATBatchRequest>(new ATBatchRequest(requestArray));
}

ATBatchRequest::ATBatchRequest(std::vector<std::shared_ptr<ATBaseRequest>> requestArray)
    : requestArray_(std::move(requestArray)) {}

ATBatchRequest::~ATBatchRequest() {
    stopRequests();
}

void ATBatchRequest::start() {
    QUILLORY_ASSERT_MAIN_THREAD();
    // A batch that has started (or finished) runs only once.
    if (started_ || finishedCount_ > 0)
        return;
    started_ = true;
    failedRequest_.reset();
    ATBatchRequestAgent::sharedAgent().addBatchRequest(shared_from_this());
    for (const auto& request : requestArray_) {
        request->delegate = std::static_pointer_cast<ATRequestDelegate>(shared_from_this());
        request->clearCompletionBlock();
        request->start();
    }
}

void ATBatchRequest::stop() {
    delegate.reset();
    stopRequests();
    clearCompletionBlock();
    ATBatchRequestAgent::sharedAgent().removeBatchRequest(this);
}

void ATBatchRequest::startWithCompletionBlockWithSuccess(CompletionBlock success, CompletionBlock failure) {
    setCompletionBlockWithSuccess(std::move(success), std::move(failure));
    start();
}

void ATBatchRequest::setCompletionBlockWithSuccess(CompletionBlock success, CompletionBlock failure) {
    successCompletionBlock = std::move(success);
    failureCompletionBlock = std::move(failure);
}

void ATBatchRequest::clearCompletionBlock() {
    successCompletionBlock = nullptr;
    failureCompletionBlock = nullptr;
}

void ATBatchRequest::stopRequests() {
    for (const auto& request : requestArray_)
        request->stop();
}

void ATBatchRequest::requestFinished(const std::shared_ptr<ATBaseRequest>&) {
    ++finishedCount_;
    if (finishedCount_ != static_cast<long>(requestArray_.size()))
        return;
    auto self = shared_from_this(); // the registry may hold the last reference
    if (auto receiver = delegate.lock())
        receiver->batchRequestFinished(self);
    if (auto block = successCompletionBlock)
        block(self);
    clearCompletionBlock();
    ATBatchRequestAgent::sharedAgent().removeBatchRequest(this);
}

void ATBatchRequest::requestFailed(const std::shared_ptr<ATBaseRequest>& request) {
    auto self = shared_from_this();
    failedRequest_ = request;
    stopRequests();
    if (auto receiver = delegate.lock())
        receiver->batchRequestFailed(self);
    if (auto block = failureCompletionBlock)
        block(self);
    clearCompletionBlock();
    ATBatchRequestAgent::sharedAgent().removeBatchRequest(this);
}
