// Image additions: turning a photo upright, and one-colour images. Instance additions take the image first;
// class-level ones are named UIImage_<operation>. Main thread (images at the screen's scale read the screen).
#pragma once

#include "uikit/drawing/UIColor.h"
#include "uikit/drawing/UIImage.h"

#include <optional>

// The image itself when already upright, else a redrawn copy at scale 1 with orientation up; nullptr for nullptr.
UIImagePtr fixOrientation(const UIImagePtr& image);
// A size x size image (points, at the screen's scale, not opaque) filled with the colour; nothing for a missing
// colour or a width or height of 0 or less.
UIImagePtr UIImage_imageWithColor(const std::optional<UIColor>& color, CGSize size);
// 1 x 1.
UIImagePtr UIImage_imageWithColor(const std::optional<UIColor>& color);
