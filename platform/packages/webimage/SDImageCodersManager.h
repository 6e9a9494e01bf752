// SDImageCodersManager: the decoder for picture formats the image codec does not read itself (HEIC, for one). The
// image service tries it, for every download, cache read and file it decodes, after PNG, JPEG and GIF; the app sets
// it at start-up (AppWiring: libheif through the file preview's loader). It must hold decoded pictures to the
// codec's pixel budget and give nullptr for bytes it does not read.
//
// Thread-safe: set on the main thread, decode on any thread.
#pragma once

#include "uikit/drawing/UIImage.h"

#include <cstdint>
#include <functional>
#include <vector>

class SDImageCodersManager {
public:
    using Decoder = std::function<UIImagePtr(const std::vector<std::uint8_t>& bytes)>;
    // Replaces the decoder (none: only the codec's formats decode).
    static void setExtraDecoder(Decoder decoder);
    // The picture of `bytes` through the decoder; nullptr without one or when it does not read them.
    static UIImagePtr decodeWithExtraDecoder(const std::vector<std::uint8_t>& bytes);
};
