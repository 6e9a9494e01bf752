// The flush counter.
#include "uikit/drawing/CATransaction.h"

namespace {
// Keeps one process-wide count that flush raises and flushCount reads.
std::uint64_t flushes = 0;
}

void CATransaction::flush() {
    ++flushes;
}

std::uint64_t CATransaction::flushCount() {
    return flushes;
}
