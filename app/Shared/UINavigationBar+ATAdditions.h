// The app's additions to the navigation bar: hiding its bottom hairline, or drawing it in a colour. Main thread.
#pragma once

#include "uikit/controls/UINavigationBar.h"

// Empty background and shadow images: the bar shows neither a background image nor a hairline.
void hideBottomHairline(UINavigationBar& bar);
// An empty background image and, as the shadow image, a 1 x 0.5 point image of the colour (clear: no hairline).
void setBottomHairlineColor(UINavigationBar& bar, const std::optional<UIColor>& color);
