// Requests run one after another.
#include "Classes/Network/ATChainRequest.h"

#include "Classes/Network/ATBaseRequest.h"
#include "Classes/Network/ATChainRequestAgent.h"
#include "Classes/Network/ATChainRequestDelegate.h"

std::shared_ptr<ATChainRequest> ATChainRequest::create()
{
    return std::shared_ptr<ATChainRequest>(new ATChainRequest());
}

void ATChainRequest::addRequest(std::shared_ptr<ATBaseRequest> request, Callback callback)
{
    if (!request)
        return;
    m_requestArray.push_back(std::move(request));
    m_requestCallbackArray.push_back(callback ? std::move(callback) : Callback([](const auto&, const auto&) { }));
}

void ATChainRequest::start()
{
    if (m_nextRequestIndex > 0 || m_requestArray.empty())
        return; // already started, or nothing to run
    startNextRequest();
    ATChainRequestAgent::sharedAgent().addChainRequest(shared_from_this());
}

bool ATChainRequest::startNextRequest()
{
    if (m_nextRequestIndex >= m_requestArray.size())
        return false;
    auto request = m_requestArray[m_nextRequestIndex];
    ++m_nextRequestIndex;
    request->delegate = std::static_pointer_cast<ATRequestDelegate>(shared_from_this());
    request->clearCompletionBlock();
    request->start();
    return true;
}

void ATChainRequest::stop()
{
    if (m_nextRequestIndex > 0 && m_nextRequestIndex - 1 < m_requestArray.size())
        m_requestArray[m_nextRequestIndex - 1]->stop();
    m_requestArray.clear();
    m_requestCallbackArray.clear();
    // The index stays where it is, so a stopped chain refuses a new start.
    if (m_nextRequestIndex == 0)
        m_nextRequestIndex = 1;
    ATChainRequestAgent::sharedAgent().removeChainRequest(this);
}

void ATChainRequest::requestFinished(const std::shared_ptr<ATBaseRequest>& request)
{
    auto self = shared_from_this(); // the registry may hold the last reference
    std::size_t index = m_nextRequestIndex - 1;
    if (index < m_requestCallbackArray.size()) {
        auto callback = m_requestCallbackArray[index];
        callback(self, request);
    }
    if (startNextRequest())
        return;
    if (auto receiver = delegate.lock())
        receiver->chainRequestFinished(self);
    ATChainRequestAgent::sharedAgent().removeChainRequest(this);
}

void ATChainRequest::requestFailed(const std::shared_ptr<ATBaseRequest>& request)
{
    auto self = shared_from_this();
    if (auto receiver = delegate.lock())
        receiver->chainRequestFailed(self, request);
    ATChainRequestAgent::sharedAgent().removeChainRequest(this);
}
