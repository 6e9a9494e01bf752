// The process-wide screen.
#include "uikit/drawing/UIScreen.h"

#include <algorithm>

// Derives a phone's height, scale and insets from its width, and holds the one screen shared by
// the process. Other widths fall into ranges: 390 without a home indicator gets height 667 at
// scale 2.
ScreenProfile ScreenProfile::phone(double width, bool homeIndicator) {
    ScreenProfile p;
    if (homeIndicator) {
        p.size = {width, width >= 414 ? 896.0 : 812.0};
        p.scale = 3;
        p.safeAreaInsets = {44, 0, 34, 0};
    } else {
        p.size = {width, width <= 320 ? 568.0 : (width >= 414 ? 736.0 : 667.0)};
        p.scale = width >= 414 ? 3 : 2;
        p.safeAreaInsets = {20, 0, 0, 0};
    }
    return p;
}

UIScreen& UIScreen::mainScreen() {
    static UIScreen screen;
    return screen;
}

void UIScreen::setBrightness(double value) {
    profile_.brightness = std::clamp(value, 0.0, 1.0);
}
