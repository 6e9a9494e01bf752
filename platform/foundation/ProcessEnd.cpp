// The end of main(): background blocks finish before exit destroys what they use.
#include "foundation/ProcessEnd.h"

#include "foundation/RunLoop.h"
#include "foundation/WorkerPool.h"

#include <cassert>
#include <chrono>
#include <cstdio>

namespace ProcessEnd {

bool settleBackgroundWork(double limitSeconds) {
    assert(RunLoop::isMainThread());
    auto& pool = WorkerPool::shared();
    const auto limit = std::chrono::milliseconds(static_cast<long long>(limitSeconds * 1000));
    if (pool.waitUntilIdle(limit))
        return true;
    std::fprintf(stderr, "quillory: %zu background blocks still running at exit\n", pool.pendingJobs());
    return false;
}

} // namespace ProcessEnd
