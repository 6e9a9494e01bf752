// ATBatchRequestAgent: keeps every running batch alive until it ends. One instance (sharedAgent); thread-safe.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

class ATBatchRequest;

class ATBatchRequestAgent {
public:
    static ATBatchRequestAgent& sharedAgent();
    void addBatchRequest(std::shared_ptr<ATBatchRequest> request);
    void removeBatchRequest(const ATBatchRequest* request);
    std::size_t count() const;

private:
    ATBatchRequestAgent() = default;
    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<ATBatchRequest>> m_requestArray;
};
