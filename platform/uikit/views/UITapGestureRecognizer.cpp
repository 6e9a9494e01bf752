// Counting taps, with the time-out between taps on the run loop's clock.
#include "uikit/views/UITapGestureRecognizer.h"

#include "foundation/RunLoop.h"
#include "uikit/views/UITouch.h"
#include "uikit/views/UIView.h"

#include <cmath>

// Turns touch deliveries into a count of taps and moves the gesture to ended or failed. A touch
// going down stores the start point, drifting too far from it fails the gesture, and a lift that
// leaves no finger down adds one tap. While more taps are needed a time-out runs on the main run
// loop. generation_ ties that time-out to the moment it was armed, so a new touch or a reset
// outdates it by counting up.
CGPoint UITapGestureRecognizer::locationInView(const UIView* view) const {
    if (!touches().empty())
        return UIGestureRecognizer::locationInView(view);
    // After the fingers lifted the tap is where the last one was.
    auto v = this->view();
    if (!v || !v->window())
        return last_;
    return view ? view->convertPointFromView(last_, nullptr) : last_;
}

void UITapGestureRecognizer::touchesBegan(const UITouchSet& touches, UIEvent*) {
    ++generation_; // the time-out of the previous tap no longer applies
    down_ += touches.size();
    if (int(down_) > numberOfTouchesRequired)
        return setState(UIGestureRecognizerState::failed);
    start_ = touches.front()->windowLocation();
}

void UITapGestureRecognizer::touchesMoved(const UITouchSet& touches, UIEvent*) {
    CGPoint p = touches.front()->windowLocation();
    if (std::hypot(p.x - start_.x, p.y - start_.y) > kAllowableMovement)
        setState(UIGestureRecognizerState::failed);
}

void UITapGestureRecognizer::touchesEnded(const UITouchSet& touches, UIEvent*) {
    last_ = touches.front()->windowLocation();
    if (std::hypot(last_.x - start_.x, last_.y - start_.y) > kAllowableMovement)
        return setState(UIGestureRecognizerState::failed);
    // The count is unsigned, so the min keeps it from wrapping: with down_ at 1 and two touches
    // lifted it becomes 0.
    down_ -= std::min(down_, touches.size());
    if (down_ > 0)
        return;
    ++taps_;
    if (taps_ >= numberOfTapsRequired)
        return setState(UIGestureRecognizerState::ended);
    armTimeout();
}

void UITapGestureRecognizer::armTimeout() {
    std::uint64_t generation = ++generation_;
    std::weak_ptr<UIGestureRecognizer> weak = weak_from_this();
    // The weak pointer lets the recogniser die while the time-out is pending, and the captured
    // generation makes an outdated call do nothing.
    RunLoop::main().postAfter(kMaximumTapInterval, [weak, generation] {
        auto self = std::static_pointer_cast<UITapGestureRecognizer>(weak.lock());
        if (!self || self->generation_ != generation || self->state() != UIGestureRecognizerState::possible)
            return;
        self->setState(UIGestureRecognizerState::failed);
        // With fingers still down the state stays failed here.
        if (self->touches().empty())
            self->resetToPossible();
    });
}

void UITapGestureRecognizer::reset() {
    ++generation_;
    taps_ = 0;
    down_ = 0;
}
