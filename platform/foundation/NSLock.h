// NSLock: a plain mutual-exclusion lock with a name (the label the owning subsystem gives it).
//
// Meets the standard Lockable requirements, so std::lock_guard and std::unique_lock work with it. Not recursive:
// locking it twice on one thread deadlocks, as on the platform; use NSRecursiveLock for that.
#pragma once

#include "foundation/NamedLock.h"

#include <mutex>

class NSLock : public NamedLock<std::mutex> {
public:
    using NamedLock::NamedLock;
};
