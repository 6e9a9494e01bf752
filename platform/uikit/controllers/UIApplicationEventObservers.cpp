// The app-wide event hooks run after each delivered event.
#include "uikit/controllers/UIApplication.h"

#include <utility>
#include <vector>

namespace {

struct EventObserver {
    std::uint64_t handle;
    std::function<void(UIEvent&)> observer;
};

std::vector<EventObserver>& eventObservers() {
    static std::vector<EventObserver> observers;
    return observers;
}

} // namespace

std::uint64_t UIApplication::addEventObserver(std::function<void(UIEvent&)> observer) {
    static std::uint64_t next = 0;
    const std::uint64_t handle = ++next;
    if (observer)
        eventObservers().push_back({handle, std::move(observer)});
    return handle;
}

void UIApplication::removeEventObserver(std::uint64_t handle) {
    std::erase_if(eventObservers(), [handle](const EventObserver& o) { return o.handle == handle; });
}

void UIApplication::notifyEventObservers(UIEvent& event) {
    // A copy: an observer may add or remove observers.
    const auto observers = eventObservers();
    for (const auto& o : observers)
        o.observer(event);
}
