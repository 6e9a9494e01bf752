// ATBatchRequestAgent: keeps every running batch alive until it ends. One instance (sharedAgent); thread-safe.
#pragma once

#include "Classes/Network/ATRunningRequests.h"

#include <cstddef>
#include <memory>

class ATBatchRequest;

class ATBatchRequestAgent {
public:
    static ATBatchRequestAgent& sharedAgent();
    void addBatchRequest(std::shared_ptr<ATBatchRequest> request) { m_requests.add(std::move(request)); }
    void removeBatchRequest(const ATBatchRequest* request) { m_requests.remove(request); }
    std::size_t count() const { return m_requests.count(); }

private:
    ATBatchRequestAgent() = default;
    ATRunningRequests<ATBatchRequest> m_requests;
};
