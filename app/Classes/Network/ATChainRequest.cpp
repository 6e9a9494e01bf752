// Requests run one after another.
#include "Classes/Network/ATChainRequest.h"

#include "Classes/Network/ATBaseRequest.h"
#include "Classes/Network/ATChainRequestAgent.h"
#include "Classes/Network/ATChainRequestDelegate.h"
#include "foundation/Contract.h"

// Each success drives the next step: requestFinished runs that request's callback, then
// startNextRequest, which hands the following request to the chain as delegate. The request and
// callback lists run in parallel by index, and nextRequestIndex_ is one past the running request.
// With two requests it goes 0, 1, 2, and the second success finds nothing left and ends the chain.
std::shared_ptr<ATChainRequest> ATChainRequest::create() {
    return std::shared_ptr<ATChainRequest>(new ATChainRequest());
}

void ATChainRequest::addRequest(std::shared_ptr<ATBaseRequest> request, Callback callback) {
    if (!request)
        return;
    requestArray_.push_back(std::move(request));
    // A callable is stored even when none was given, since calling an empty std::function throws
    // and both lists must stay equally long.
    requestCallbackArray_.push_back(callback ? std::move(callback) : Callback([](const auto&, const auto&) {}));
}

void ATChainRequest::start() {
    QUILLORY_ASSERT_MAIN_THREAD();
    // An empty chain leaves the index at 0, so it can still be started once requests are added.
    if (nextRequestIndex_ > 0 || requestArray_.empty())
        return; // already started, or nothing to run
    startNextRequest();
    ATChainRequestAgent::sharedAgent().addChainRequest(shared_from_this());
}

bool ATChainRequest::startNextRequest() {
    if (nextRequestIndex_ >= requestArray_.size())
        return false;
    auto request = requestArray_[nextRequestIndex_];
    // Advanced before start(), because requestFinished finds the callback at the index minus one.
    ++nextRequestIndex_;
    request->delegate = std::static_pointer_cast<ATRequestDelegate>(shared_from_this());
    request->clearCompletionBlock();
    request->start();
    return true;
}

void ATChainRequest::stop() {
    if (nextRequestIndex_ > 0 && nextRequestIndex_ - 1 < requestArray_.size())
        requestArray_[nextRequestIndex_ - 1]->stop();
    requestArray_.clear();
    requestCallbackArray_.clear();
    // The index stays where it is, so a stopped chain refuses a new start.
    if (nextRequestIndex_ == 0)
        nextRequestIndex_ = 1;
    ATChainRequestAgent::sharedAgent().removeChainRequest(this);
}

void ATChainRequest::requestFinished(const std::shared_ptr<ATBaseRequest>& request) {
    auto self = shared_from_this(); // the registry may hold the last reference
    std::size_t index = nextRequestIndex_ - 1;
    if (index < requestCallbackArray_.size()) {
        // Copied out of the list, as the callback may add requests and so move the stored
        // elements.
        auto callback = requestCallbackArray_[index];
        callback(self, request);
    }
    if (startNextRequest())
        return;
    if (auto receiver = delegate.lock())
        receiver->chainRequestFinished(self);
    ATChainRequestAgent::sharedAgent().removeChainRequest(this);
}

void ATChainRequest::requestFailed(const std::shared_ptr<ATBaseRequest>& request) {
    auto self = shared_from_this();
    if (auto receiver = delegate.lock())
        receiver->chainRequestFailed(self, request);
    ATChainRequestAgent::sharedAgent().removeChainRequest(this);
}
