// One plain HTTP exchange.
#include "Classes/Network/ATBaseRequest.h"

#include "Classes/Network/ATNetworkAgent.h"
#include "Classes/Network/ATNetworkConfig.h"

std::shared_ptr<ATBaseRequest> ATBaseRequest::create() {
    return std::shared_ptr<ATBaseRequest>(new ATBaseRequest());
}

ATBaseRequest::ATBaseRequest()
    : isSignatureVerification(ATNetworkConfig::sharedConfig().isSignatureVerification),
      isUrlArgumentsFilterEnabel(ATNetworkConfig::sharedConfig().isUrlArgumentsFilterEnabel) {}

void ATBaseRequest::start() {
    ATNetworkAgent::sharedAgent().addRequest(shared_from_this());
}

void ATBaseRequest::stop() {
    delegate.reset();
    ATNetworkAgent::sharedAgent().cancelRequest(shared_from_this());
}

void ATBaseRequest::startWithCompletionBlockWithSuccess(CompletionBlock success, CompletionBlock failure) {
    successCompletionBlock = std::move(success);
    failureCompletionBlock = std::move(failure);
    start();
}

void ATBaseRequest::clearCompletionBlock() {
    successCompletionBlock = nullptr;
    failureCompletionBlock = nullptr;
}
