// ScopedUmask: sets the process umask for one scope (a test that checks file modes whatever the umask) and puts the
// previous one back at the end. The umask is process-wide: use it only in single-threaded stretches of a test.
#pragma once

#include <sys/stat.h>

class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t previous_;
};
