// ATBatchRequestAgent: keeps every running batch alive until it ends. One instance (sharedAgent); thread-safe.
#pragma once

#include "Classes/Network/ATRunningRequests.h"

#include <cstddef>
#include <memory>

class ATBatchRequest;

class ATBatchRequestAgent {
public:
    static ATBatchRequestAgent& sharedAgent();
    void addBatchRequest(std::shared_ptr<ATBatchRequest> request) { requests_.add(std::move(request)); }
    void removeBatchRequest(const ATBatchRequest* request) { requests_.remove(request); }
    std::size_t count() const { return requests_.count(); }

private:
    ATBatchRequestAgent() = default;
    ATRunningRequests<ATBatchRequest> requests_;
};
