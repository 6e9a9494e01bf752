// Touch injection through UIApplication::sendEvent, with the clock moved between phases.
#include "uikit/controllers/TouchDriver.h"

#include "foundation/Clock.h"
#include "foundation/ManualClock.h"
#include "foundation/RunLoop.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/views/UIWindow.h"

#include <algorithm>

namespace {
// Plays a finger by keeping UITouch objects in numbered slots and sending them to the application
// as events. The gestures are built from touchDown, touchMove and touchUp with wait in between,
// and each phase ends in send, which delivers the event and then readies the slots for the next
// one. The gap here is the pause after a touch goes down in a tap and after the last finger of a
// gesture lifts.
constexpr double kPhaseGap = 0.05;
}

TouchDriver::TouchDriver(std::shared_ptr<UIWindow> window) : window_(std::move(window)) {}

void TouchDriver::wait(double seconds) {
    // Step through the interval so that timers due inside it fire at their time, in order.
    auto clock = Clock::currentManual();
    if (!clock) {
        while (RunLoop::main().runOnce()) {}
        return;
    }
    double end = clock->now() + seconds;
    // Work already queued runs before time moves, so it sees the old time.
    while (RunLoop::main().runOnce()) {}
    while (clock->now() < end) {
        // The last step is cut to what remains: 0.025 seconds go as 0.01, 0.01 and 0.005.
        clock->advance(std::min(0.01, end - clock->now()));
        while (RunLoop::main().runOnce()) {}
    }
}

void TouchDriver::send() {
    // Layout comes first so that hit testing works on current frames.
    if (window_)
        window_->layoutIfNeeded();
    UIEvent event;
    event.timestamp = Clock::monotonicNow();
    // The event carries every finger that is down, not only the one that changed.
    for (auto& f : fingers_)
        if (f)
            event.allTouches.push_back(f);
    UIApplication::sharedApplication().sendEvent(event);
    for (auto& f : fingers_) {
        if (!f)
            continue;
        // Lifted fingers free their slot, and the others become stationary so that the next event
        // does not deliver their last phase again.
        if (f->phase == UITouchPhase::ended || f->phase == UITouchPhase::cancelled)
            f.reset();
        else
            f->phase = UITouchPhase::stationary;
    }
}

std::size_t TouchDriver::touchDown(CGPoint p, int tapCount) {
    auto t = std::make_shared<UITouch>();
    t->setWindow(window_);
    t->beginAt(p, Clock::monotonicNow());
    t->tapCount = tapCount;
    // The first free slot is reused and none is erased, so the indices of other fingers stay
    // valid. With 0 and 1 down and 0 lifted, the next touch gets 0.
    auto slot = std::find(fingers_.begin(), fingers_.end(), nullptr);
    std::size_t index = std::size_t(slot - fingers_.begin());
    if (slot == fingers_.end())
        fingers_.push_back(t);
    else
        *slot = t;
    send();
    return index;
}

void TouchDriver::touchMove(std::size_t finger, CGPoint p) {
    if (finger >= fingers_.size() || !fingers_[finger])
        return;
    fingers_[finger]->phase = UITouchPhase::moved;
    fingers_[finger]->moveTo(p, Clock::monotonicNow());
    send();
}

void TouchDriver::touchUp(std::size_t finger) {
    if (finger >= fingers_.size() || !fingers_[finger])
        return;
    auto& f = fingers_[finger];
    f->phase = UITouchPhase::ended;
    f->moveTo(f->windowLocation(), Clock::monotonicNow());
    send();
}

void TouchDriver::touchCancel(std::size_t finger) {
    if (finger >= fingers_.size() || !fingers_[finger])
        return;
    fingers_[finger]->phase = UITouchPhase::cancelled;
    send();
}

void TouchDriver::tap(CGPoint p, int taps) {
    for (int i = 1; i <= taps; ++i) {
        auto f = touchDown(p, i);
        wait(kPhaseGap);
        touchUp(f);
        wait(i < taps ? 0.1 : kPhaseGap);
    }
}

void TouchDriver::longPress(CGPoint p, double duration) {
    auto f = touchDown(p);
    wait(duration);
    touchUp(f);
    wait(kPhaseGap);
}

void TouchDriver::pan(CGPoint from, CGPoint to, double duration, int steps, bool holdAtEnd) {
    // At least one step, as the count is a divisor below.
    steps = std::max(1, steps);
    auto f = touchDown(from);
    for (int i = 1; i <= steps; ++i) {
        wait(duration / steps);
        double k = double(i) / steps;
        // Each point is computed from the start, so rounding does not add up: from x 0 to 100 in
        // 10 steps, move 3 lands on 30.
        touchMove(f, {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
    }
    if (holdAtEnd) {
        wait(0.2);
        touchMove(f, to); // a move without distance: the release velocity becomes zero
    }
    wait(0.01);
    touchUp(f);
    wait(kPhaseGap);
}

void TouchDriver::pinch(CGPoint c, double fromDistance, double toDistance, double duration, int steps) {
    steps = std::max(1, steps);
    auto a = touchDown({c.x - fromDistance / 2, c.y});
    auto b = touchDown({c.x + fromDistance / 2, c.y});
    for (int i = 1; i <= steps; ++i) {
        wait(duration / steps);
        double d = fromDistance + (toDistance - fromDistance) * double(i) / steps;
        // Each finger takes half the distance, which keeps the centre still. From 100 to 200 in 10
        // steps, the first move has d at 110 and puts the fingers 55 to either side.
        touchMove(a, {c.x - d / 2, c.y});
        touchMove(b, {c.x + d / 2, c.y});
    }
    touchUp(a);
    touchUp(b);
    wait(kPhaseGap);
}
