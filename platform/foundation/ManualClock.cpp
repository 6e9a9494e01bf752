// A clock moved by hand; moving it wakes everything that waits on time.
#include "foundation/ManualClock.h"

ManualClock::ManualClock(double now, double wallNow) : now_(now), wall_(wallNow) {}

double ManualClock::now() const {
    return now_.load();
}

double ManualClock::wallNow() const {
    return wall_.load();
}

void ManualClock::advance(double seconds) {
    if (!(seconds > 0))
        return;
    now_.fetch_add(seconds);
    wall_.fetch_add(seconds);
    notifyAdvanced();
}

void ManualClock::advanceTo(double deadline) {
    const double current = now_.load();
    if (deadline > current)
        advance(deadline - current);
}

void ManualClock::setWall(double secondsSince1970) {
    wall_.store(secondsSince1970);
}
