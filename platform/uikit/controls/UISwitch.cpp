// Switch toggling and drawing.
#include "uikit/controls/UISwitch.h"

#include "uikit/drawing/CGContext.h"
#include "uikit/drawing/UIGraphics.h"

// Keeps an on/off state in a view of fixed size, taking only the origin of the frame it is given.
// A touch that ends inside while the switch is enabled flips the state through setOn, which asks
// for a redraw, and the event goes out after that, so listeners read the new state.
UISwitch::UISwitch(CGRect frame) : UIControl(CGRectMake(frame.origin.x, frame.origin.y, 51, 31)) {
    setOpaque(false);
}

void UISwitch::setOn(bool on, bool) {
    if (on == on_)
        return;
    on_ = on;
    setNeedsDisplay();
}

void UISwitch::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    bool inside = isTracking() && isTouchInside();
    UIControl::touchesEnded(touches, event);
    if (!inside || !isEnabled())
        return;
    setOn(!on_);
    sendActionsForControlEvents(UIControlEventValueChanged);
}

void UISwitch::drawRect(CGRect rect) {
    auto* ctx = UIGraphicsGetCurrentContext();
    if (!ctx)
        return;
    ctx->setFillColor(on_ ? onTintColor.value_or(UIColor::colorWithRed(0.3, 0.85, 0.4, 1))
                          : UIColor::colorWithWhite(0.9, 1));
    CGPath track;
    track.addRoundedRect(rect, rect.size.height / 2);
    ctx->addPath(track);
    ctx->fillPath();
    double d = rect.size.height - 4;
    ctx->setFillColor(UIColor::whiteColor());
    // The disc keeps a 2 pt margin: at 51 x 31 it is 27 wide and starts at 2 when off, at 22 when
    // on.
    ctx->fillEllipseInRect(CGRectMake(on_ ? rect.size.width - d - 2 : 2, 2, d, d));
}
