// Turning the device turns the interface.
#include "uikit/UIDevice.h"

#include "foundation/Contract.h"
#include "uikit/UIApplication.h"

void UIDevice::changeInterfaceOrientationTo(UIInterfaceOrientation orientation) {
    QUILLORY_ASSERT_MAIN_THREAD();
    UIApplication::sharedApplication().setStatusBarOrientation(orientation);
}
