// A pan that begins at an edge of the screen (the navigation container's back swipe). Scroll views under it wait
// for it to fail before they scroll, so a drag from the edge goes back rather than scrolling. Main thread only.
#pragma once

#include "uikit/views/UIPanGestureRecognizer.h"

enum UIRectEdge : unsigned {
    UIRectEdgeNone = 0,
    UIRectEdgeTop = 1 << 0,
    UIRectEdgeLeft = 1 << 1,
    UIRectEdgeBottom = 1 << 2,
    UIRectEdgeRight = 1 << 3,
    UIRectEdgeAll = 0xF,
};

class UIScreenEdgePanGestureRecognizer : public UIPanGestureRecognizer {
public:
    const char* className() const override { return "UIScreenEdgePanGestureRecognizer"; }
    unsigned edges = UIRectEdgeLeft;
};
