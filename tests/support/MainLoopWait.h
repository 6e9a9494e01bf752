// Waiting in tests for work that other threads finish (the fake service, the parser, the sync): the main run loop
// turns in short slices until the condition holds or the real-time limit passes. Main thread only.
#pragma once

#include "foundation/RunLoop.h"

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// True once `done` holds; false when `seconds` of real time passed first.
inline bool turnMainLoopUntil(const std::function<bool()>& done, double seconds = 20) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        RunLoop::main().runUntil([] { return false; }, 0.005);
        std::this_thread::yield();
    }
    return true;
}

} // namespace testsupport
