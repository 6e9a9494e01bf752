// Touch positions in any view's coordinates.
#include "uikit/views/UITouch.h"

#include "uikit/views/UIWindow.h"

namespace {
// Keeps a touch's current and previous points in window coordinates and converts them for a view
// on request; without a view, or once the window is gone, the window point comes back unchanged.
CGPoint fromWindow(CGPoint p, const std::shared_ptr<UIWindow>& window, const UIView* view) {
    if (!view || !window)
        return p;
    return view->convertPointFromView(p, window.get());
}
} // namespace

CGPoint UITouch::locationInView(const UIView* view) const {
    return fromWindow(location_, window(), view);
}
CGPoint UITouch::previousLocationInView(const UIView* view) const {
    return fromWindow(previous_, window(), view);
}

void UITouch::beginAt(CGPoint windowPoint, double time) {
    phase = UITouchPhase::began;
    // Equal points mean a new touch shows no movement yet.
    location_ = previous_ = windowPoint;
    timestamp = time;
}

void UITouch::moveTo(CGPoint windowPoint, double time) {
    previous_ = location_;
    location_ = windowPoint;
    timestamp = time;
}
