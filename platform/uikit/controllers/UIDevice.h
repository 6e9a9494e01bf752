// The device as the interface sees it: turning it to an interface orientation. This platform's device always accepts
// an orientation setting, and the interface follows at once: the application's status-bar orientation becomes the
// value, with its will-change and did-change broadcasts (UIApplication). The window does not rotate.
//
// Main thread only; no state of its own (the orientation in force is the application's).
#pragma once

#include "uikit/controllers/UIInterfaceOrientation.h"

class UIDevice {
public:
    // Turns the interface to `orientation`; `unknown` and the orientation in force do nothing.
    static void changeInterfaceOrientationTo(UIInterfaceOrientation orientation);
};
