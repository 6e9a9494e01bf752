// The animation transaction: flush commits pending layer changes so that they show at once. Rendering always shows
// the model state here, so a flush has nothing to commit; it is counted for tests. Main thread only.
#pragma once

#include <cstdint>

class CATransaction {
public:
    static void flush();
    static std::uint64_t flushCount();
};
