// ATVideoPlayHelper: the praise picture of a double tap on a feed video: an 80 x 80 heart at the tap, tilted by
// ±π/9 at random, that grows for 0.1 s, settles, and 0.3 s later flies 100 pt up, growing and fading for 0.7 s,
// then leaves its superview. Several can be on screen at once. Class operations only; main thread only.
#pragma once

#include "uikit/controls/UIImageView.h"
#include "uikit/views/UIGestureRecognizer.h"

#include <memory>

class ATVideoPlayHelper {
public:
    ATVideoPlayHelper() = delete;
    // The picture added to the gesture's view at the tap's location (null when the gesture has no view).
    static std::shared_ptr<UIImageView> showPraiseAnimationWithTap(UIGestureRecognizer& tap);
    static void praiseFly(const std::shared_ptr<UIImageView>& imageView);
};
