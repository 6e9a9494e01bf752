// Pinch scale from the distance between the first two touches.
#include "uikit/views/UIPinchGestureRecognizer.h"

#include "uikit/views/UITouch.h"

#include <cmath>

// Reports a pinch as the current finger distance divided by base_, the distance that counts as
// scale 1. The second touch sets base_, moves update scale_ and velocity_ before recognition too,
// and reset() returns base_ to 0, which makes touchesMoved ignore moves until two touches set it
// again.
double UIPinchGestureRecognizer::distance() const {
    const auto& t = touches();
    if (t.size() < 2)
        return 0;
    CGPoint a = t[0]->windowLocation(), b = t[1]->windowLocation();
    return std::hypot(a.x - b.x, a.y - b.y);
}

void UIPinchGestureRecognizer::setScale(double s) {
    double d = distance();
    // Rebases so that the present distance stands for s: fingers 200 apart with s = 2 give a base
    // of 100, and the next move continues from 2.
    if (d > 0 && s > 0)
        base_ = d / s;
    scale_ = s;
}

void UIPinchGestureRecognizer::touchesBegan(const UITouchSet& touches, UIEvent*) {
    if (this->touches().size() > 2)
        return setState(UIGestureRecognizerState::failed);
    lastTime_ = touches.front()->timestamp;
    if (this->touches().size() == 2)
        base_ = distance();
}

void UIPinchGestureRecognizer::touchesMoved(const UITouchSet& touches, UIEvent*) {
    if (this->touches().size() < 2 || base_ <= 0)
        return;
    double s = distance() / base_;
    double t = touches.front()->timestamp;
    if (t > lastTime_)
        velocity_ = (s - scale_) / (t - lastTime_);
    lastTime_ = t;
    scale_ = s;
    if (state() == UIGestureRecognizerState::possible) {
        // From a base of 100, a distance of 104 stays possible, while 106 begins the pinch.
        if (std::fabs(s - 1) > 0.05)
            setState(UIGestureRecognizerState::began);
        return;
    }
    setState(UIGestureRecognizerState::changed);
}

void UIPinchGestureRecognizer::touchesEnded(const UITouchSet&, UIEvent*) {
    if (state() == UIGestureRecognizerState::possible)
        return setState(UIGestureRecognizerState::failed);
    setState(UIGestureRecognizerState::ended);
}

void UIPinchGestureRecognizer::reset() {
    base_ = 0;
    scale_ = 1;
    velocity_ = 0;
}
