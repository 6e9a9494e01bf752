// The switch is the container's own pop-from-anywhere setting.
#include "packages/navbar/FullscreenBackSwipe.h"

#include "uikit/controllers/UINavigationController.h"

// Switches a container between popping from anywhere and popping from the edge.
void FullscreenBackSwipe::setEnabled(UINavigationController& nav, bool enabled) {
    nav.interactivePopFromAnywhere = enabled;
    // Enabled in both cases: passing false ends the full-screen start, not the swipe.
    nav.interactivePopGestureRecognizer()->setEnabled(true);
}

bool FullscreenBackSwipe::isEnabled(const UINavigationController& nav) {
    return nav.interactivePopFromAnywhere;
}
