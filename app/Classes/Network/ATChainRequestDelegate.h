// ATChainRequestDelegate: told on the main thread how a chain ended. Held weakly by the chain.
#pragma once

#include <memory>

class ATBaseRequest;
class ATChainRequest;

class ATChainRequestDelegate {
public:
    virtual ~ATChainRequestDelegate() = default;
    virtual void chainRequestFinished(const std::shared_ptr<ATChainRequest>& /*chain*/) {}
    virtual void chainRequestFailed(const std::shared_ptr<ATChainRequest>& /*chain*/,
                                    const std::shared_ptr<ATBaseRequest>& /*failedBaseRequest*/) {}
};
