// The home-indicator test.
#include "Shared/ATHasHomeIndicatorInset.h"

#include "foundation/DeviceProfile.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/UIWindow.h"

// Rules out non-phones, then tests the bottom safe-area inset of the key window or, without one,
// of the main screen.
bool ATHasHomeIndicatorInset() {
    if (DeviceProfile::idiom() != DeviceProfile::Idiom::Phone)
        return false;
    if (UIWindow* w = UIWindow::keyWindow())
        return w->safeAreaInsets().bottom > 0;
    return UIScreen::mainScreen().safeAreaInsets().bottom > 0;
}
