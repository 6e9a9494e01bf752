// ATChainRequestAgent: keeps every running chain alive until it ends. One instance (sharedAgent); thread-safe.
#pragma once

#include "Classes/Network/ATRunningRequests.h"

#include <cstddef>
#include <memory>

class ATChainRequest;

class ATChainRequestAgent {
public:
    static ATChainRequestAgent& sharedAgent();
    void addChainRequest(std::shared_ptr<ATChainRequest> request) { requests_.add(std::move(request)); }
    void removeChainRequest(const ATChainRequest* request) { requests_.remove(request); }
    std::size_t count() const { return requests_.count(); }

private:
    ATChainRequestAgent() = default;
    ATRunningRequests<ATChainRequest> requests_;
};
