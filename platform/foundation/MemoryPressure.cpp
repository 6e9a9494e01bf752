// The process's memory-pressure handlers.
#include "foundation/MemoryPressure.h"

#include <map>
#include <mutex>
#include <vector>

namespace {

struct Handlers {
    std::recursive_mutex mutex;
    std::map<MemoryPressure::Handle, std::function<void()>> byHandle; // handles grow, so this is the order added
    MemoryPressure::Handle next = 1;
};

// Never destroyed: caches of static storage remove their handlers at exit, in any order.
Handlers& handlers() {
    static auto* all = new Handlers;
    return *all;
}

} // namespace

MemoryPressure::Handle MemoryPressure::add(std::function<void()> handler) {
    auto& h = handlers();
    std::lock_guard lock(h.mutex);
    const Handle handle = h.next++;
    h.byHandle.emplace(handle, std::move(handler));
    return handle;
}

void MemoryPressure::remove(Handle handle) {
    auto& h = handlers();
    std::lock_guard lock(h.mutex);
    h.byHandle.erase(handle);
}

void MemoryPressure::relieve() {
    auto& h = handlers();
    std::lock_guard lock(h.mutex);
    std::vector<Handle> order;
    for (const auto& [handle, handler] : h.byHandle)
        order.push_back(handle);
    for (Handle handle : order) {
        auto it = h.byHandle.find(handle);
        if (it == h.byHandle.end())
            continue;              // removed by a handler before it
        auto handler = it->second; // a handler that removes itself stays alive while it runs
        handler();
    }
}
