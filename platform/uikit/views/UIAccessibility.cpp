// Frame conversion for accessibility elements.
#include "uikit/views/UIAccessibility.h"

#include "uikit/views/UIView.h"
#include "uikit/views/UIWindow.h"

// Converts the rectangle from the view to window coordinates, then adds the window's origin;
// without a window that offset is skipped.
CGRect UIAccessibilityConvertFrameToScreenCoordinates(CGRect rect, const UIView& view) {
    CGRect inWindow = view.convertRectToView(rect, nullptr);
    if (UIWindow* w = view.window())
        return CGRectOffset(inWindow, w->frame().origin.x, w->frame().origin.y);
    return inWindow;
}
