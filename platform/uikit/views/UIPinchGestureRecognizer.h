// A pinch: two fingers whose distance changes by more than 5%; scale is the distance over the distance when the
// second finger went down (or since scale was set), velocity in scale per second. Continuous. Main thread only.
#pragma once

#include "uikit/views/UIGestureRecognizer.h"

class UIPinchGestureRecognizer : public UIGestureRecognizer {
public:
    const char* className() const override { return "UIPinchGestureRecognizer"; }
    double scale() const { return scale_; }
    void setScale(double s);
    double velocity() const { return velocity_; }

protected:
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void reset() override;

private:
    double distance() const;
    double base_ = 0;
    double scale_ = 1;
    double velocity_ = 0;
    double lastTime_ = 0;
};
