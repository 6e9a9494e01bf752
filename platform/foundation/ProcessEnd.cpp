// The end of main(): background blocks finish before exit destroys what they use.
#include "foundation/ProcessEnd.h"

#include "foundation/RunLoop.h"
#include "foundation/WorkerPool.h"

#include <cassert>
#include <chrono>
#include <cstdio>
#include <vector>

namespace ProcessEnd {

namespace {

std::vector<std::function<void()>>& endSteps() {
    static auto* steps = new std::vector<std::function<void()>>; // never destroyed: an atexit path may still add
    return *steps;
}

} // namespace

bool settleBackgroundWork(double limitSeconds) {
    assert(RunLoop::isMainThread());
    auto& pool = WorkerPool::shared();
    const auto limit = std::chrono::milliseconds(static_cast<long long>(limitSeconds * 1000));
    if (pool.waitUntilIdle(limit))
        return true;
    std::fprintf(stderr, "quillory: %zu background blocks still running at exit\n", pool.pendingJobs());
    return false;
}

void addEndStep(std::function<void()> step) {
    assert(RunLoop::isMainThread());
    endSteps().push_back(std::move(step));
}

void runEndSteps() {
    assert(RunLoop::isMainThread());
    auto steps = std::move(endSteps());
    endSteps().clear();
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        (*it)();
}

} // namespace ProcessEnd
