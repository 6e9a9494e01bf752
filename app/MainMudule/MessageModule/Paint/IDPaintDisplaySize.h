// The size, in points, at which the doodle editor and the photo picker show a picture full screen: a long picture
// (at least 2.5 times as tall as wide, at least a third of the screen wide) takes the screen's width; a picture
// that fits is never enlarged; a larger one is scaled down to fit by width or by height. A picture of no size (or a
// size that is not a finite positive number) answers zero. Any thread.
#pragma once

#include "uikit/drawing/CGGeometry.h"

// `image` is the picture's size in points, `screen` the main screen's bounds size.
CGSize IDPaintDisplaySize(CGSize image, CGSize screen);
// The same on the main screen.
CGSize IDPaintDisplaySizeOnMainScreen(CGSize image);
