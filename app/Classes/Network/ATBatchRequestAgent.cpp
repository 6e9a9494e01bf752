// The registry of running batches.
#include "Classes/Network/ATBatchRequestAgent.h"

#include "Classes/Network/ATBatchRequest.h"

#include <algorithm>

ATBatchRequestAgent& ATBatchRequestAgent::sharedAgent()
{
    static ATBatchRequestAgent* agent = new ATBatchRequestAgent(); // lives for the process
    return *agent;
}

void ATBatchRequestAgent::addBatchRequest(std::shared_ptr<ATBatchRequest> request)
{
    std::lock_guard lock(m_mutex);
    m_requestArray.push_back(std::move(request));
}

void ATBatchRequestAgent::removeBatchRequest(const ATBatchRequest* request)
{
    std::shared_ptr<ATBatchRequest> released; // dropped outside the lock: its destructor stops requests
    {
        std::lock_guard lock(m_mutex);
        auto it = std::find_if(m_requestArray.begin(), m_requestArray.end(), [&](const auto& held) { return held.get() == request; });
        if (it == m_requestArray.end())
            return;
        released = std::move(*it);
        m_requestArray.erase(it);
    }
}

std::size_t ATBatchRequestAgent::count() const
{
    std::lock_guard lock(m_mutex);
    return m_requestArray.size();
}
