// The full-screen back swipe: lets a navigation container's interactive pop start anywhere on the page instead
// of at the left edge only. Main thread only.
#pragma once

class UINavigationController;

class FullscreenBackSwipe {
public:
    static void setEnabled(UINavigationController& nav, bool enabled);
    static bool isEnabled(const UINavigationController& nav);
};
