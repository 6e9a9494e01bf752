// The press timer runs on the run loop's clock.
#include "uikit/views/UILongPressGestureRecognizer.h"

#include "foundation/RunLoop.h"
#include "uikit/views/UITouch.h"

#include <cmath>

// Recognises a press with a run-loop timer that starts once the required number of fingers is
// down. When it fires with the gesture still possible and fingers down, it asks for began; moving
// too far or lifting earlier fails the gesture. Each timer carries the generation_ of its press,
// so one left from an earlier press does nothing.
void UILongPressGestureRecognizer::touchesBegan(const UITouchSet& touches, UIEvent*) {
    if (int(this->touches().size()) > numberOfTouchesRequired)
        return setState(UIGestureRecognizerState::failed);
    if (int(this->touches().size()) < numberOfTouchesRequired)
        return;
    start_ = touches.front()->windowLocation();
    std::uint64_t generation = ++generation_;
    // The timer holds a weak reference, so it does not prolong the recogniser's life.
    std::weak_ptr<UIGestureRecognizer> weak = weak_from_this();
    RunLoop::main().postAfter(minimumPressDuration, [weak, generation] {
        auto self = std::static_pointer_cast<UILongPressGestureRecognizer>(weak.lock());
        if (!self || self->generation_ != generation || self->state() != UIGestureRecognizerState::possible)
            return;
        if (self->touches().empty())
            return;
        self->setState(UIGestureRecognizerState::began);
    });
}

void UILongPressGestureRecognizer::touchesMoved(const UITouchSet& touches, UIEvent*) {
    if (state() == UIGestureRecognizerState::possible) {
        CGPoint p = touches.front()->windowLocation();
        // Measures straight from the start, and the limit itself is allowed: with 10, a move of
        // (6, 8) is exactly 10 and survives.
        if (std::hypot(p.x - start_.x, p.y - start_.y) > allowableMovement)
            setState(UIGestureRecognizerState::failed);
        return;
    }
    setState(UIGestureRecognizerState::changed);
}

void UILongPressGestureRecognizer::touchesEnded(const UITouchSet&, UIEvent*) {
    if (state() == UIGestureRecognizerState::possible) {
        // Makes the running timer stale, so it cannot begin a later press early.
        ++generation_;
        return setState(UIGestureRecognizerState::failed);
    }
    setState(UIGestureRecognizerState::ended);
}

void UILongPressGestureRecognizer::reset() {
    ++generation_;
}
