// UIControl's touch tracking: the touch events a finger produces on a control.
#include "uikit/controls/UIControl.h"

#include "uikit/views/UITouch.h"

namespace {
// Turns touches into highlight changes and control events. touchesBegan starts tracking,
// touchesMoved compares the position with the last inside flag, and touchesEnded or
// touchesCancelled finishes; these three do nothing unless tracking has started. Positions come
// from the first touch of the set.
constexpr double kTouchSlop = 70;
}

void UIControl::touchesBegan(const UITouchSet& touches, UIEvent*) {
    if (!isEnabled() || touches.empty())
        return;
    tracking_ = true;
    touchInside_ = true;
    setHighlighted(true);
    sendActionsForControlEvents(touches.front()->tapCount > 1 ? UIControlEventTouchDown | UIControlEventTouchDownRepeat
                                                              : UIControlEventTouchDown);
}

void UIControl::touchesMoved(const UITouchSet& touches, UIEvent*) {
    if (!tracking_ || touches.empty())
        return;
    CGPoint p = touches.front()->locationInView(this);
    // A negative inset grows the rectangle: a control 100 wide takes x from -70 up to 170.
    bool inside = CGRectContainsPoint(CGRectInset(bounds(), -kTouchSlop, -kTouchSlop), p);
    unsigned events = inside ? UIControlEventTouchDragInside : UIControlEventTouchDragOutside;
    // Enter or exit joins the drag event in one mask, so an action registered for both runs once.
    if (inside != touchInside_)
        events |= inside ? UIControlEventTouchDragEnter : UIControlEventTouchDragExit;
    touchInside_ = inside;
    setHighlighted(inside);
    sendActionsForControlEvents(events);
}

void UIControl::touchesEnded(const UITouchSet& touches, UIEvent*) {
    if (!tracking_ || touches.empty())
        return;
    CGPoint p = touches.front()->locationInView(this);
    bool inside = CGRectContainsPoint(CGRectInset(bounds(), -kTouchSlop, -kTouchSlop), p);
    // Tracking and highlight are reset before sending, so actions see the control already
    // released.
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(inside ? UIControlEventTouchUpInside : UIControlEventTouchUpOutside);
}

void UIControl::touchesCancelled(const UITouchSet&, UIEvent*) {
    if (!tracking_)
        return;
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(UIControlEventTouchCancel);
}
