// Turning the device turns the interface.
#include "uikit/controllers/UIDevice.h"

#include "foundation/Contract.h"
#include "uikit/controllers/UIApplication.h"

// Asserts the main thread, then passes the orientation to the shared application's
// setStatusBarOrientation and keeps nothing itself.
void UIDevice::changeInterfaceOrientationTo(UIInterfaceOrientation orientation) {
    QUILLORY_ASSERT_MAIN_THREAD();
    UIApplication::sharedApplication().setStatusBarOrientation(orientation);
}
