// The screen frame of a link's element.
#include "MainMudule/MessageModule/RichLabel/TTTAccessibilityElement.h"

#include "uikit/views/UIView.h"

CGRect TTTAccessibilityElement::accessibilityFrame() const {
    auto view = superview();
    return view ? UIAccessibilityConvertFrameToScreenCoordinates(boundingRect, *view) : boundingRect;
}
