// Synchronous broadcast to observers tied to weakly held owners.
#include "foundation/NSNotificationCenter.h"

NSNotificationCenter& NSNotificationCenter::defaultCenter() {
    // Never destroyed: observers may be removed from destructors that run while the process exits.
    static auto* center = new NSNotificationCenter;
    return *center;
}

namespace {
template <class O>
bool isDeadObserver(const O& o) {
    return (o.ownerKey && o.owner.expired()) || (o.object && o.objectAlive.expired());
}
} // namespace

template <class Match>
std::vector<std::shared_ptr<NSNotificationCenter::Observer>> NSNotificationCenter::extract(Match match) {
    std::vector<std::shared_ptr<Observer>> taken;
    std::lock_guard lock(mutex_);
    std::erase_if(observers_, [&](const std::shared_ptr<Observer>& o) {
        if (!match(*o))
            return false;
        o->removed.store(true);
        taken.push_back(o);
        return true;
    });
    return taken;
}

NSNotificationToken NSNotificationCenter::addObserver(std::weak_ptr<const void> owner, const std::string& name,
                                                      const NSNotificationObject& object, Block block) {
    if (!block)
        return {};
    const std::weak_ptr<const void> none;
    const bool owned = owner.owner_before(none) || none.owner_before(owner);
    const void* ownerKey = nullptr;
    if (owned) {
        auto strong = owner.lock();
        if (!strong)
            return {}; // the owner is already gone: nothing would ever be delivered
        ownerKey = strong.get();
    }
    auto observer = std::make_shared<Observer>();
    observer->owner = std::move(owner);
    observer->ownerKey = ownerKey;
    observer->name = name;
    observer->object = object.identity();
    observer->objectAlive = object.weak();
    observer->block = std::move(block);
    // Observers of owners or objects that died since are swept here too, so their blocks do not pile up between
    // posts.
    extract([](const Observer& o) { return isDeadObserver(o); });
    std::lock_guard lock(mutex_);
    observer->id = nextId_++;
    observers_.push_back(observer);
    return NSNotificationToken{observer->id};
}

void NSNotificationCenter::removeObserver(const void* owner) {
    if (!owner)
        return;
    extract([owner](const Observer& o) { return o.ownerKey == owner; });
}

void NSNotificationCenter::removeObserver(const void* owner, const std::string& name) {
    if (!owner)
        return;
    extract([owner, &name](const Observer& o) { return o.ownerKey == owner && o.name == name; });
}

void NSNotificationCenter::removeObserver(NSNotificationToken token) {
    if (!token)
        return;
    extract([id = token.id](const Observer& o) { return o.id == id; });
}

void NSNotificationCenter::postNotificationName(const std::string& name, const NSNotificationObject& object,
                                                nlohmann::json userInfo) {
    // No user info reads as an empty dictionary, so observers can look keys up without checking for null.
    if (userInfo.is_null())
        userInfo = nlohmann::json::object();
    postNotification(NSNotification{name, object, std::move(userInfo)});
}

void NSNotificationCenter::postNotification(const NSNotification& notification) {
    const void* object = notification.object.identity();
    std::vector<std::shared_ptr<Observer>> matching;
    {
        std::lock_guard lock(mutex_);
        for (const auto& o : observers_) {
            if (!o->name.empty() && o->name != notification.name)
                continue;
            // A dead object's address may be taken by a new object: that one is not the observed object.
            if (o->object && (o->object != object || o->objectAlive.expired()))
                continue;
            matching.push_back(o);
        }
    }
    bool sawDeadOwner = false;
    for (const auto& o : matching) {
        if (o->removed.load())
            continue;
        if (!o->ownerKey) {
            o->block(notification);
            continue;
        }
        // Keeps the owner alive while its block runs.
        if (auto owner = o->owner.lock()) {
            o->block(notification);
        } else {
            sawDeadOwner = true;
        }
    }
    if (sawDeadOwner)
        extract([](const Observer& o) { return isDeadObserver(o); });
}

std::size_t NSNotificationCenter::observerCount() const {
    std::lock_guard lock(mutex_);
    std::size_t count = 0;
    for (const auto& o : observers_) {
        if (!o->ownerKey || !o->owner.expired())
            ++count;
    }
    return count;
}
