// Counter of work in flight off the main queue, and the dispatch timer's next deadline.
#include "foundation/BackgroundWork.h"

#include <atomic>
#include <limits>
#include <mutex>
#include <utility>

namespace {

std::atomic<long> inFlightCount{0};

std::mutex& sourceMutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}

std::function<double()>& source() {
    static auto* s = new std::function<double()>;
    return *s;
}

} // namespace

void BackgroundWork::begin() {
    inFlightCount.fetch_add(1);
}

void BackgroundWork::end() {
    // Never below zero: an unmatched end is ignored.
    long value = inFlightCount.load();
    while (value > 0 && !inFlightCount.compare_exchange_weak(value, value - 1)) {}
}

bool BackgroundWork::inFlight() {
    return inFlightCount.load() > 0;
}

void BackgroundWork::setNextDeadlineSource(std::function<double()> s) {
    std::lock_guard lock(sourceMutex());
    source() = std::move(s);
}

double BackgroundWork::nextDeadline() {
    std::function<double()> s;
    {
        std::lock_guard lock(sourceMutex());
        s = source();
    }
    return s ? s() : std::numeric_limits<double>::infinity();
}
