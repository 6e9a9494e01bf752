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
    void add(std::shared_ptr<Request> request)
    {
        std::lock_guard lock(m_mutex);
        m_requestArray.push_back(std::move(request));
    }

    void remove(const Request* request)
    {
        std::shared_ptr<Request> released; // dropped outside the lock: its destructor may run here
        {
            std::lock_guard lock(m_mutex);
            auto it = std::find_if(m_requestArray.begin(), m_requestArray.end(),
                                   [&](const auto& held) { return held.get() == request; });
            if (it == m_requestArray.end())
                return;
            released = std::move(*it);
            m_requestArray.erase(it);
        }
    }

    std::size_t count() const
    {
        std::lock_guard lock(m_mutex);
        return m_requestArray.size();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<Request>> m_requestArray;
};
