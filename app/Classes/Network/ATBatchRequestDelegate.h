// ATBatchRequestDelegate: told on the main thread how a batch ended. Held weakly by the batch.
#pragma once

#include <memory>

class ATBatchRequest;

class ATBatchRequestDelegate {
public:
    virtual ~ATBatchRequestDelegate() = default;
    virtual void batchRequestFinished(const std::shared_ptr<ATBatchRequest>& /*batch*/) {}
    virtual void batchRequestFailed(const std::shared_ptr<ATBatchRequest>& /*batch*/) {}
};
