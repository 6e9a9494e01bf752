// A pan: the fingers move more than 10 points; then began, changed on every move, ended when lifted.
// translationInView is the movement since the gesture was recognised (or since setTranslation); velocityInView is
// points per second over the last move. Continuous. Main thread only.
#pragma once

#include "uikit/views/UIGestureRecognizer.h"

class UIPanGestureRecognizer : public UIGestureRecognizer {
public:
    const char* className() const override { return "UIPanGestureRecognizer"; }
    int minimumNumberOfTouches = 1;
    int maximumNumberOfTouches = 100;
    static constexpr double kHysteresis = 10;

    CGPoint translationInView(const UIView* view) const;
    void setTranslation(CGPoint translation, const UIView* view);
    CGPoint velocityInView(const UIView* view) const;
    // Where the fingers went down, in `view`'s coordinates.
    CGPoint startLocationInView(const UIView* view) const;

protected:
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void reset() override;

private:
    CGPoint centroid() const;
    CGPoint start_;
    CGPoint origin_; // window point where translation is zero
    CGPoint last_;
    double lastTime_ = 0;
    CGPoint velocity_;
};
