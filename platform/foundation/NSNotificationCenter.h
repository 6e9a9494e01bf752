// NSNotificationCenter: the process-wide broadcast centre (defaultCenter()) that subsystems talk through.
//
// Posting delivers synchronously, on the poster's thread, to every matching observer in the order they were added,
// and returns after the last one; observers that must touch the UI hop to the main queue themselves (or the poster
// posts on the main thread). An observer is tied to an owner held weakly: once the owner is gone the observer is
// removed and never called; while its block runs, the owner is kept alive. Observers added or removed during a post
// take effect from the next post, except that a removed observer is not called any more. Thread-safe; no lock is
// held while blocks run, so a block may post, add or remove freely.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/NSNotification.h"

// Identifies one added observer, for removing exactly that one.
struct NSNotificationToken {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class NSNotificationCenter {
public:
    using Block = std::function<void(const NSNotification&)>;

    static NSNotificationCenter& defaultCenter();

    // Calls `block` for each notification named `name` (every name when empty) whose object is `object` (any object
    // when null). The object is held weakly: once it is gone the observer is never called again, not even for a new
    // object made at the same address. `owner` ties the observer's life to an object; an empty owner means the
    // observer lives until it is removed by its token.
    NSNotificationToken addObserver(std::weak_ptr<const void> owner, const std::string& name,
                                    const NSNotificationObject& object, Block block);
    NSNotificationToken addObserver(std::weak_ptr<const void> owner, const std::string& name, Block block) {
        return addObserver(std::move(owner), name, nullptr, std::move(block));
    }

    // Removes every observer of `owner` (by address), or only those for `name`.
    void removeObserver(const void* owner);
    void removeObserver(const void* owner, const std::string& name);
    void removeObserver(NSNotificationToken token);
    template <class T>
    void removeObserver(const std::shared_ptr<T>& owner) {
        removeObserver(static_cast<const void*>(owner.get()));
    }

    void postNotificationName(const std::string& name, const NSNotificationObject& object = nullptr,
                              nlohmann::json userInfo = nullptr);
    void postNotification(const NSNotification& notification);

    // Number of observers still registered whose owner lives (tests).
    std::size_t observerCount() const;

private:
    struct Observer {
        std::uint64_t id;
        std::weak_ptr<const void> owner;
        const void* ownerKey;                  // null when the observer has no owner
        std::string name;                      // empty: every name
        const void* object;                    // null: any object
        std::weak_ptr<const void> objectAlive; // the observed object's life: once it ends, nothing matches
        Block block;
        std::atomic<bool> removed{false}; // set on removal so a post in progress skips it
    };
    NSNotificationCenter() = default;
    // Takes the observers out (under the lock) that `match` selects; they are destroyed by the caller, unlocked.
    template <class Match>
    std::vector<std::shared_ptr<Observer>> extract(Match match);

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Observer>> observers_;
    std::uint64_t nextId_ = 1;
};
