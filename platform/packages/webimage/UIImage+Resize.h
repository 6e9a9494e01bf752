// Resize and crop helpers for fetched pictures.
//
// Stateless; any thread (they draw into bitmaps of their own). Sizes are in points of the result at scale 1 unless
// a scale is given; a null image, an empty size or a rectangle that misses the image gives null.
#pragma once

#include "uikit/drawing/CGGeometry.h"
#include "uikit/drawing/UIImage.h"

enum class SDImageScaleMode {
    fill,       // stretched to the size
    aspectFit,  // whole picture inside the size, the size shrunk to its shape
    aspectFill, // the size covered, the overflow cut off evenly on both sides
};

UIImagePtr sd_resizedImage(const UIImagePtr& image, CGSize size, SDImageScaleMode mode = SDImageScaleMode::fill,
                           double scale = 1);
UIImagePtr sd_croppedImage(const UIImagePtr& image, CGRect rect);
// The picture shrunk to fit inside `size` (its shape kept) for the screen, at scale 1: halved by averaging 2 x 2
// pixels while it is more than twice too large, then each result pixel the average of the area it covers (on up to
// four threads of its own, joined before it returns). Many times faster than sd_resizedImage on a large picture. A
// picture that already fits comes back as it is.
UIImagePtr sd_downscaledImage(const UIImagePtr& image, CGSize size);
