// The registry of running chains.
#include "Classes/Network/ATChainRequestAgent.h"

#include "Classes/Network/ATChainRequest.h"

#include <algorithm>

ATChainRequestAgent& ATChainRequestAgent::sharedAgent()
{
    static ATChainRequestAgent* agent = new ATChainRequestAgent(); // lives for the process
    return *agent;
}

void ATChainRequestAgent::addChainRequest(std::shared_ptr<ATChainRequest> request)
{
    std::lock_guard lock(m_mutex);
    m_requestArray.push_back(std::move(request));
}

void ATChainRequestAgent::removeChainRequest(const ATChainRequest* request)
{
    std::shared_ptr<ATChainRequest> released; // dropped outside the lock: its destructor may run here
    {
        std::lock_guard lock(m_mutex);
        auto it = std::find_if(m_requestArray.begin(), m_requestArray.end(), [&](const auto& held) { return held.get() == request; });
        if (it == m_requestArray.end())
            return;
        released = std::move(*it);
        m_requestArray.erase(it);
    }
}

std::size_t ATChainRequestAgent::count() const
{
    std::lock_guard lock(m_mutex);
    return m_requestArray.size();
}
