// A swipe: the finger travels at least 50 points in one of the allowed directions, within 0.5 s of going down
// and at most half as far across. Discrete: recognised during the move. Main thread only.
#pragma once

#include "uikit/views/UIGestureRecognizer.h"

enum UISwipeGestureRecognizerDirection : unsigned {
    UISwipeGestureRecognizerDirectionRight = 1 << 0,
    UISwipeGestureRecognizerDirectionLeft = 1 << 1,
    UISwipeGestureRecognizerDirectionUp = 1 << 2,
    UISwipeGestureRecognizerDirectionDown = 1 << 3,
};

class UISwipeGestureRecognizer : public UIGestureRecognizer {
public:
    const char* className() const override { return "UISwipeGestureRecognizer"; }
    unsigned direction = UISwipeGestureRecognizerDirectionRight;
    static constexpr double kMinimumDistance = 50;
    static constexpr double kMaximumDuration = 0.5;

protected:
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

private:
    CGPoint start_;
    double startTime_ = 0;
};
