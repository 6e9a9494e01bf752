// PHImageDecoder: a library picture decoded for a request: JPEG through libjpeg's scaled decoding (only the pixels a
// thumbnail needs) with its EXIF orientation read through libexif, HEIC and HEIF through libheif, PNG and GIF (the
// first frame) through the image codec. Outside input: unreadable, empty or mislabelled files give nullptr or the
// picture their bytes really hold (a PNG named .jpg decodes as PNG). A camera's embedded EXIF preview serves
// thumbnails that it covers. Stateless; any thread.
#pragma once

#include "uikit/drawing/CGGeometry.h"
#include "uikit/drawing/UIImage.h"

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
    // The preview picture a camera embeds in a JPEG's EXIF block, upright by the photo's orientation, when it shows
    // the whole photo (the photo's shape within 2 %) and its shorter side has at least minSide pixels; nullptr
    // otherwise. `head` may be only the start of the file: the EXIF block and the frame header lie there.
    static UIImagePtr decodeEmbeddedThumbnail(const std::vector<std::uint8_t>& head, std::uint32_t minSide);
};
