// DispatchGroup: the object behind dispatch_group_t (internal to foundation; use Dispatch.h). Thread-safe.
#pragma once

#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include "foundation/Dispatch.h"

class DispatchGroup {
public:
    void enter();
    void leave();
    void notify(dispatch_queue_t queue, dispatch_block_t block);
    // True when the group emptied within `timeoutSeconds` of real time.
    bool wait(double timeoutSeconds);

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    long count_ = 0;
    std::vector<std::pair<dispatch_queue_t, dispatch_block_t>> notifications_;
};
