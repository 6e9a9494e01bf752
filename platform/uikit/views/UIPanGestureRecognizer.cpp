// Pan tracking in window coordinates; translation and velocity are turned into a view's axes on request.
#include "uikit/views/UIPanGestureRecognizer.h"

#include "uikit/views/UITouch.h"
#include "uikit/views/UIView.h"

#include <cmath>

namespace {
// A window vector in `view`'s axes (views here are not rotated, so only scale matters).
CGPoint vectorIn(CGPoint v, const UIView* view) {
    if (!view)
        return v;
    // Converting both ends and subtracting cancels the view's position. For an unscaled view at
    // (100, 50), the vector (10, 0) gives (-90, -50) - (-100, -50) = (10, 0).
    CGPoint a = view->convertPointFromView({0, 0}, nullptr);
    CGPoint b = view->convertPointFromView(v, nullptr);
    return {b.x - a.x, b.y - a.y};
}
} // namespace

CGPoint UIPanGestureRecognizer::centroid() const {
    // The qualified call bypasses overrides of locationInView, so tracking uses the plain average
    // of the touches.
    return UIGestureRecognizer::locationInView(nullptr);
}

CGPoint UIPanGestureRecognizer::translationInView(const UIView* view) const {
    return vectorIn({last_.x - origin_.x, last_.y - origin_.y}, view);
}

void UIPanGestureRecognizer::setTranslation(CGPoint translation, const UIView* view) {
    // Moves the reference point, not the finger. In a view scaled by 2, unit is 0.5, so a
    // translation of 10 puts origin_ 20 window points behind last_, which reads back as 10.
    CGPoint unit = vectorIn({1, 1}, view);
    // A zero scale falls back to 1 to avoid dividing by zero.
    double sx = unit.x != 0 ? 1 / unit.x : 1, sy = unit.y != 0 ? 1 / unit.y : 1;
    origin_ = {last_.x - translation.x * sx, last_.y - translation.y * sy};
}

CGPoint UIPanGestureRecognizer::startLocationInView(const UIView* view) const {
    return view ? view->convertPointFromView(start_, nullptr) : start_;
}

CGPoint UIPanGestureRecognizer::velocityInView(const UIView* view) const {
    return vectorIn(velocity_, view);
}

void UIPanGestureRecognizer::touchesBegan(const UITouchSet& touches, UIEvent*) {
    if (int(this->touches().size()) > maximumNumberOfTouches)
        return setState(UIGestureRecognizerState::failed);
    start_ = last_ = centroid();
    lastTime_ = touches.front()->timestamp;
    velocity_ = CGPointZero;
}

void UIPanGestureRecognizer::touchesMoved(const UITouchSet& touches, UIEvent*) {
    CGPoint p = centroid();
    double t = touches.front()->timestamp;
    // Uses only the latest two samples: x going from 100 to 105 over 0.01 gives 500. An unchanged
    // timestamp keeps the old velocity.
    if (t > lastTime_)
        velocity_ = {(p.x - last_.x) / (t - lastTime_), (p.y - last_.y) / (t - lastTime_)};
    last_ = p;
    lastTime_ = t;
    if (state() == UIGestureRecognizerState::possible) {
        if (int(this->touches().size()) < minimumNumberOfTouches)
            return;
        if (std::hypot(p.x - start_.x, p.y - start_.y) < kHysteresis)
            return;
        // Counts translation from the touch-down point, so the first action includes the distance
        // covered before recognition. It must precede setState, which can run the actions.
        origin_ = start_;
        return setState(UIGestureRecognizerState::began);
    }
    setState(UIGestureRecognizerState::changed);
}

void UIPanGestureRecognizer::touchesEnded(const UITouchSet& touches, UIEvent*) {
    // touches() still holds the lifted fingers here: with two down and one lifted, 2 > 1 and the
    // pan goes on.
    if (this->touches().size() > touches.size())
        return; // other fingers remain down
    if (state() == UIGestureRecognizerState::possible)
        return setState(UIGestureRecognizerState::failed);
    setState(UIGestureRecognizerState::ended);
}

void UIPanGestureRecognizer::reset() {
    velocity_ = CGPointZero;
    origin_ = last_ = start_ = CGPointZero;
}
