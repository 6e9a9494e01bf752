// Frame conversion for accessibility elements.
#include "uikit/UIAccessibility.h"

#include "uikit/UIView.h"
#include "uikit/UIWindow.h"

// Converts to window coordinates, then adds the window's origin; a view outside any window gets
// the converted rectangle unshifted.
CGRect UIAccessibilityConvertFrameToScreenCoordinates(CGRect rect, const UIView& view) {
    CGRect inWindow = view.convertRectToView(rect, nullptr);
    if (UIWindow* w = view.window())
        return CGRectOffset(inWindow, w->frame().origin.x, w->frame().origin.y);
    return inWindow;
}
