// PHImageDecoder: a library picture decoded for a request: JPEG through libjpeg's scaled decoding (only the pixels a
// thumbnail needs) with its EXIF orientation read through libexif, HEIC and HEIF through libheif, PNG and GIF (the
// first frame) through the image codec. Outside input: unreadable, empty or mislabelled files give nullptr or the
// picture their bytes really hold (a PNG named .jpg decodes as PNG). Stateless; any thread.
#pragma once

#include "uikit/CGGeometry.h"
#include "uikit/UIImage.h"

#include <cstdint>
#include <string>
#include <vector>

class PHImageDecoder {
public:
    // minSide 0: full size; otherwise the picture is decoded (and, when much larger, scaled) so that its shorter
    // side is about minSide pixels, never less when the original has them.
    static UIImagePtr decode(const std::vector<std::uint8_t>& bytes, std::uint32_t minSide = 0);
    // The EXIF orientation of JPEG bytes as the image's orientation; up when there is none.
    static UIImageOrientation exifOrientation(const std::vector<std::uint8_t>& bytes);
};
