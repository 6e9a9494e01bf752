// NSRecursiveLock: a named lock that the thread holding it may take again (each lock needs its unlock).
//
// Meets the standard Lockable requirements (std::lock_guard, std::unique_lock).
#pragma once

#include "foundation/NamedLock.h"

#include <mutex>

class NSRecursiveLock : public NamedLock<std::recursive_mutex> {
public:
    using NamedLock::NamedLock;
};
