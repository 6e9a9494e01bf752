// NamedLock: the shared body of the named locks (NSLock, NSRecursiveLock): a mutex of the given kind and a label.
//
// Meets the standard Lockable requirements, so std::lock_guard and std::unique_lock work with it. Not copyable; the
// name is set before the lock is shared between threads. Whether a thread may lock it again is the mutex kind's rule.
#pragma once

#include <string>
#include <utility>

template <typename Mutex>
class NamedLock {
public:
    NamedLock() = default;
    explicit NamedLock(std::string name) : name_(std::move(name)) {}
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    void lock() { mutex_.lock(); }
    void unlock() { mutex_.unlock(); }
    [[nodiscard]] bool tryLock() { return mutex_.try_lock(); }
    [[nodiscard]] bool try_lock() { return mutex_.try_lock(); }

    // Set it before the lock is shared between threads.
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

private:
    Mutex mutex_;
    std::string name_;
};
