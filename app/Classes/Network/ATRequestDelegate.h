// ATRequestDelegate: told, on the main thread, how a request ended — before the request's own completion block.
//
// Held weakly by the request; a delegate implements both operations.
#pragma once

#include <memory>

class ATBaseRequest;

class ATRequestDelegate {
public:
    virtual ~ATRequestDelegate() = default;
    virtual void requestFinished(const std::shared_ptr<ATBaseRequest>& /*request*/) {}
    virtual void requestFailed(const std::shared_ptr<ATBaseRequest>& /*request*/) {}
};
