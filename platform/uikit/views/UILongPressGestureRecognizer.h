// A long press: the fingers stay down for minimumPressDuration (on the clock) without moving more than
// allowableMovement; then began, changed on every move, ended when lifted. Lifting or moving away earlier fails.
// Continuous. Main thread only.
#pragma once

#include "uikit/views/UIGestureRecognizer.h"

class UILongPressGestureRecognizer : public UIGestureRecognizer {
public:
    const char* className() const override { return "UILongPressGestureRecognizer"; }
    double minimumPressDuration = 0.5;
    double allowableMovement = 10;
    int numberOfTouchesRequired = 1;

protected:
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void reset() override;

private:
    CGPoint start_;
    std::uint64_t generation_ = 0;
};
