// ATRunningRequests: the set of running requests of one kind (batches, chains), each held alive until it ends.
//
// Thread-safe. A request is dropped outside the lock, since its destructor may stop other requests or take the
// registry again. Works with an incomplete Request type: only the owning pointer is touched.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

template <typename Request>
class ATRunningRequests {
public:
    void add(std::shared_ptr<Request> request) {
        std::lock_guard lock(mutex_);
        requestArray_.push_back(std::move(request));
    }

    void remove(const Request* request) {
        std::shared_ptr<Request> released; // dropped outside the lock: its destructor may run here
        {
            std::lock_guard lock(mutex_);
            auto it = std::find_if(requestArray_.begin(), requestArray_.end(),
                                   [&](const auto& held) { return held.get() == request; });
            if (it == requestArray_.end())
                return;
            released = std::move(*it);
            requestArray_.erase(it);
        }
    }

    std::size_t count() const {
        std::lock_guard lock(mutex_);
        return requestArray_.size();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Request>> requestArray_;
};
