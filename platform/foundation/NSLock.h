// NSLock: a plain mutual-exclusion lock with a name (the label the owning subsystem gives it).
//
// Meets the standard Lockable requirements, so std::lock_guard and std::unique_lock work with it. Not recursive:
// locking it twice on one thread deadlocks, as on the platform; use NSRecursiveLock for that.
#pragma once

#include <mutex>
#include <string>

class NSLock {
public:
    NSLock() = default;
    explicit NSLock(std::string name) : name_(std::move(name)) {}
    NSLock(const NSLock&) = delete;
    NSLock& operator=(const NSLock&) = delete;

    void lock() { mutex_.lock(); }
    void unlock() { mutex_.unlock(); }
    [[nodiscard]] bool tryLock() { return mutex_.try_lock(); }
    [[nodiscard]] bool try_lock() { return mutex_.try_lock(); }

    // Set it before the lock is shared between threads.
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

private:
    std::mutex mutex_;
    std::string name_;
};
