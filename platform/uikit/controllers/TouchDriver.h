// Drives touches into a window as a finger would, for tests and screenshot runs: taps, long presses, pans,
// swipes and pinches at window points, moving the manual clock between the phases and running the main run loop
// so that timers (long-press, double-tap time-outs, deceleration, animation completions) fire in between.
//
// Main thread only. Needs a manual clock installed (tests/support/TestClock.h); without one it delivers the
// phases back to back without moving time.
#pragma once

#include "uikit/views/UITouch.h"

#include <memory>
#include <vector>

class UIWindow;

class TouchDriver {
public:
    explicit TouchDriver(std::shared_ptr<UIWindow> window);

    // Single phases; a touch is identified by the index touchDown returns.
    std::size_t touchDown(CGPoint windowPoint, int tapCount = 1);
    void touchMove(std::size_t finger, CGPoint windowPoint);
    void touchUp(std::size_t finger);
    void touchCancel(std::size_t finger);

    // Gestures. Each leaves every finger up.
    void tap(CGPoint p, int taps = 1);
    void longPress(CGPoint p, double duration = 1.0);
    // Moves from `from` to `to` in `steps` moves over `duration` seconds. With `holdAtEnd` the finger rests before
    // lifting (no fling: the release velocity is zero).
    void pan(CGPoint from, CGPoint to, double duration = 0.3, int steps = 10, bool holdAtEnd = false);
    void swipe(CGPoint from, CGPoint to) { pan(from, to, 0.1, 5); }
    void pinch(CGPoint center, double fromDistance, double toDistance, double duration = 0.3, int steps = 10);

    // Moves the clock by `seconds` and runs what fell due.
    void wait(double seconds);

private:
    void send();
    std::shared_ptr<UIWindow> window_;
    std::vector<std::shared_ptr<UITouch>> fingers_;
};
