// NSRecursiveLock: a named lock that the thread holding it may take again (each lock needs its unlock).
//
// Meets the standard Lockable requirements (std::lock_guard, std::unique_lock).
#pragma once

#include <mutex>
#include <string>

class NSRecursiveLock {
public:
    NSRecursiveLock() = default;
    explicit NSRecursiveLock(std::string name) : name_(std::move(name)) {}
    NSRecursiveLock(const NSRecursiveLock&) = delete;
    NSRecursiveLock& operator=(const NSRecursiveLock&) = delete;

    void lock() { mutex_.lock(); }
    void unlock() { mutex_.unlock(); }
    [[nodiscard]] bool tryLock() { return mutex_.try_lock(); }
    [[nodiscard]] bool try_lock() { return mutex_.try_lock(); }

    // Set it before the lock is shared between threads.
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

private:
    std::recursive_mutex mutex_;
    std::string name_;
};
