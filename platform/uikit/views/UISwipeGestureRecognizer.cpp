// Swipe detection from the displacement since touch-down.
#include "uikit/views/UISwipeGestureRecognizer.h"

#include "uikit/views/UITouch.h"

#include <cmath>

// Records where and when the finger went down, then judges each move by its total displacement
// from there. Short moves leave the state possible; the first to reach the minimum distance
// decides between ended and failed.
void UISwipeGestureRecognizer::touchesBegan(const UITouchSet& touches, UIEvent*) {
    start_ = touches.front()->windowLocation();
    startTime_ = touches.front()->timestamp;
}

void UISwipeGestureRecognizer::touchesMoved(const UITouchSet& touches, UIEvent*) {
    if (state() != UIGestureRecognizerState::possible)
        return;
    const auto& t = touches.front();
    if (t->timestamp - startTime_ > kMaximumDuration)
        return setState(UIGestureRecognizerState::failed);
    CGPoint p = t->windowLocation();
    double dx = p.x - start_.x, dy = p.y - start_.y;
    // The larger component picks the axis, and a tie counts as horizontal.
    bool horizontal = std::fabs(dx) >= std::fabs(dy);
    double along = horizontal ? std::fabs(dx) : std::fabs(dy);
    double across = horizontal ? std::fabs(dy) : std::fabs(dx);
    if (along < kMinimumDistance)
        return;
    unsigned moved = horizontal
                         ? (dx > 0 ? UISwipeGestureRecognizerDirectionRight : UISwipeGestureRecognizerDirectionLeft)
                         : (dy > 0 ? UISwipeGestureRecognizerDirectionDown : UISwipeGestureRecognizerDirectionUp);
    // For a right swipe, dx = 60 with dy = 20 passes, while dy = 35 exceeds half of 60 and fails.
    if (!(direction & moved) || across > along / 2)
        return setState(UIGestureRecognizerState::failed);
    setState(UIGestureRecognizerState::ended);
}

void UISwipeGestureRecognizer::touchesEnded(const UITouchSet&, UIEvent*) {
    // Lifting before a decision means the finger never travelled far enough.
    if (state() == UIGestureRecognizerState::possible)
        setState(UIGestureRecognizerState::failed);
}
