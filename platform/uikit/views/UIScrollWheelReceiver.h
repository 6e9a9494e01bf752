// A view that handles the desktop's wheel itself (a map zooms with it) instead of the wheel becoming a drag of the
// scroll view beneath. The host asks the views under the pointer, innermost first; a receiver that answers true
// has used the step. Main thread only.
#pragma once

#include "uikit/drawing/CGGeometry.h"

class UIScrollWheelReceiver {
public:
    virtual ~UIScrollWheelReceiver() = default;
    // One wheel step at `point` (the receiver's coordinates); dy > 0 is the wheel turned away from the member.
    virtual bool scrollWheel(CGPoint point, double dx, double dy) = 0;
};
