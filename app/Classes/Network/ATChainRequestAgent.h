// ATChainRequestAgent: keeps every running chain alive until it ends. One instance (sharedAgent); thread-safe.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

class ATChainRequest;

class ATChainRequestAgent {
public:
    static ATChainRequestAgent& sharedAgent();
    void addChainRequest(std::shared_ptr<ATChainRequest> request);
    void removeChainRequest(const ATChainRequest* request);
    std::size_t count() const;

private:
    ATChainRequestAgent() = default;
    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<ATChainRequest>> m_requestArray;
};
