// ATChainRequestAgent: keeps every running chain alive until it ends. One instance (sharedAgent); thread-safe.
#pragma once

#include "Classes/Network/ATRunningRequests.h"

#include <cstddef>
#include <memory>

class ATChainRequest;

class ATChainRequestAgent {
public:
    static ATChainRequestAgent& sharedAgent();
    void addChainRequest(std::shared_ptr<ATChainRequest> request) { m_requests.add(std::move(request)); }
    void removeChainRequest(const ATChainRequest* request) { m_requests.remove(request); }
    std::size_t count() const { return m_requests.count(); }

private:
    ATChainRequestAgent() = default;
    ATRunningRequests<ATChainRequest> m_requests;
};
