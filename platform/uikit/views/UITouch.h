// One finger on the screen: where it is (in window coordinates), where it was, its phase, the view it began in
// and the tap count. The application moves it through its phases; views and gesture recognisers read it.
// Main thread only; the view and window are held weakly.
#pragma once

#include "uikit/drawing/CGGeometry.h"
#include "uikit/views/UIResponder.h"

#include <memory>

class UIView;
class UIWindow;
class UIGestureRecognizer;

enum class UITouchPhase { began, moved, stationary, ended, cancelled };

class UITouch {
public:
    UITouchPhase phase = UITouchPhase::began;
    double timestamp = 0;
    int tapCount = 1;

    std::shared_ptr<UIView> view() const { return view_.lock(); }
    std::shared_ptr<UIWindow> window() const { return window_.lock(); }
    // The point in `view`'s coordinates (window coordinates for nullptr).
    CGPoint locationInView(const UIView* view) const;
    CGPoint previousLocationInView(const UIView* view) const;
    CGPoint windowLocation() const { return location_; }

    // Delivery plumbing, set by the application.
    void setView(const std::shared_ptr<UIView>& v) { view_ = v; }
    void setWindow(const std::shared_ptr<UIWindow>& w) { window_ = w; }
    void beginAt(CGPoint windowPoint, double time);
    void moveTo(CGPoint windowPoint, double time);

private:
    std::weak_ptr<UIView> view_;
    std::weak_ptr<UIWindow> window_;
    CGPoint location_;
    CGPoint previous_;
};

// The touches of one delivery (all fingers down, each in its current phase).
struct UIEvent {
    UITouchSet allTouches;
    double timestamp = 0;
};
