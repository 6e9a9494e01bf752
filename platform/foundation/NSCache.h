// NSCache: a thread-safe memory cache of keyed values that evicts on its own, least recently used first.
//
// Each value has a cost (1 when none is given). When the total cost would pass `totalCostLimit`, or the count pass
// `countLimit` (0 for either: no limit), the least recently used entries go until the cache fits again; a value
// whose own cost is above the limit is not kept at all. Reading a value marks it as recently used. Every member
// may be called from any thread; values are copied out, so a shared pointer value stays alive for its reader while
// the cache drops it. A memory warning (MemoryPressure::relieve) empties every cache.
#pragma once

#include "foundation/MemoryPressure.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

template <class Key, class Value, class Hash = std::hash<Key>>
class NSCache {
public:
    explicit NSCache(std::uint64_t totalCostLimit = 0, std::size_t countLimit = 0)
        : totalCostLimit_(totalCostLimit), countLimit_(countLimit),
          pressure_(MemoryPressure::add([this] { removeAllObjects(); })) {}
    ~NSCache() { MemoryPressure::remove(pressure_); }
    NSCache(const NSCache&) = delete;
    NSCache& operator=(const NSCache&) = delete;

    std::optional<Value> objectForKey(const Key& key) {
        std::lock_guard lock(mutex_);
        auto it = index_.find(key);
        if (it == index_.end())
            return std::nullopt;
        entries_.splice(entries_.begin(), entries_, it->second);
        return it->second->value;
    }

    bool containsKey(const Key& key) const {
        std::lock_guard lock(mutex_);
        return index_.count(key) > 0;
    }

    void setObject(const Key& key, Value value, std::uint64_t cost = 1) {
        std::lock_guard lock(mutex_);
        removeLocked(key);
        if (totalCostLimit_ != 0 && cost > totalCostLimit_)
            return;
        entries_.push_front(Entry{key, std::move(value), cost});
        index_[key] = entries_.begin();
        totalCost_ += cost;
        trimLocked();
    }

    void removeObjectForKey(const Key& key) {
        std::lock_guard lock(mutex_);
        removeLocked(key);
    }

    void removeAllObjects() {
        std::lock_guard lock(mutex_);
        entries_.clear();
        index_.clear();
        totalCost_ = 0;
    }

    void setTotalCostLimit(std::uint64_t limit) {
        std::lock_guard lock(mutex_);
        totalCostLimit_ = limit;
        trimLocked();
    }
    void setCountLimit(std::size_t limit) {
        std::lock_guard lock(mutex_);
        countLimit_ = limit;
        trimLocked();
    }
    std::uint64_t totalCostLimit() const {
        std::lock_guard lock(mutex_);
        return totalCostLimit_;
    }
    std::uint64_t totalCost() const {
        std::lock_guard lock(mutex_);
        return totalCost_;
    }
    std::size_t count() const {
        std::lock_guard lock(mutex_);
        return entries_.size();
    }

private:
    struct Entry {
        Key key;
        Value value;
        std::uint64_t cost;
    };

    void removeLocked(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end())
            return;
        totalCost_ -= it->second->cost;
        entries_.erase(it->second);
        index_.erase(it);
    }

    void trimLocked() {
        while (!entries_.empty() && ((totalCostLimit_ != 0 && totalCost_ > totalCostLimit_) ||
                                     (countLimit_ != 0 && entries_.size() > countLimit_))) {
            auto last = std::prev(entries_.end());
            totalCost_ -= last->cost;
            index_.erase(last->key);
            entries_.erase(last);
        }
    }

    mutable std::mutex mutex_;
    std::list<Entry> entries_; // most recently used first
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> index_;
    std::uint64_t totalCost_ = 0;
    std::uint64_t totalCostLimit_;
    std::size_t countLimit_;
    MemoryPressure::Handle pressure_;
};
