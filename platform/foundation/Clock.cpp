// The process-wide current clock, the system clock, and the listeners that waiters on time register.
#include "foundation/Clock.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <utility>
#include <vector>

#include "foundation/ManualClock.h"

namespace {

class SystemClock final : public Clock {
public:
    double now() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
    double wallNow() const override {
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count();
    }
};

struct Registry {
    std::mutex clockMutex;
    std::shared_ptr<Clock> systemClock = std::make_shared<SystemClock>();
    std::shared_ptr<Clock> current = systemClock;
    // True while `current` is the system clock, which lives as long as the registry: then a reading needs no lock.
    std::atomic<bool> systemIsCurrent{true};

    // Listeners are called with listenerMutex held, so a removed listener is never called afterwards.
    std::mutex listenerMutex;
    std::vector<std::pair<Clock::ListenerId, Clock::Listener>> listeners;
    Clock::ListenerId nextId = 1;
};

Registry& registry() {
    // Never destroyed: threads may read the clock while the process exits.
    static Registry* r = new Registry;
    return *r;
}

} // namespace

std::shared_ptr<Clock> Clock::current() {
    Registry& r = registry();
    std::lock_guard lock(r.clockMutex);
    return r.current;
}

double Clock::monotonicNow() {
    Registry& r = registry();
    if (r.systemIsCurrent.load(std::memory_order_acquire))
        return r.systemClock->now();
    return current()->now();
}

double Clock::wallTimeNow() {
    Registry& r = registry();
    if (r.systemIsCurrent.load(std::memory_order_acquire))
        return r.systemClock->wallNow();
    return current()->wallNow();
}

std::shared_ptr<Clock> Clock::system() {
    return registry().systemClock;
}

std::shared_ptr<ManualClock> Clock::currentManual() {
    return std::dynamic_pointer_cast<ManualClock>(current());
}

std::shared_ptr<Clock> Clock::setCurrent(std::shared_ptr<Clock> clock) {
    Registry& r = registry();
    if (!clock)
        clock = r.systemClock;
    std::shared_ptr<Clock> previous;
    {
        std::lock_guard lock(r.clockMutex);
        previous = std::exchange(r.current, clock);
        r.systemIsCurrent.store(clock == r.systemClock, std::memory_order_release);
    }
    if (previous == clock)
        return previous;
    const double shift = clock->now() - previous->now();
    std::lock_guard lock(r.listenerMutex);
    for (auto& [id, listener] : r.listeners) {
        if (listener.swapped)
            listener.swapped(shift);
    }
    return previous;
}

Clock::ListenerId Clock::addListener(Listener listener) {
    Registry& r = registry();
    std::lock_guard lock(r.listenerMutex);
    const ListenerId id = r.nextId++;
    r.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Clock::removeListener(ListenerId id) {
    Registry& r = registry();
    std::lock_guard lock(r.listenerMutex);
    std::erase_if(r.listeners, [id](const auto& entry) { return entry.first == id; });
}

void Clock::notifyAdvanced() {
    Registry& r = registry();
    std::lock_guard lock(r.listenerMutex);
    for (auto& [id, listener] : r.listeners) {
        if (listener.advanced)
            listener.advanced();
    }
}
