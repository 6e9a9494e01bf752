// QLImageLoader: the picture of a local file for the preview: PNG, JPEG and GIF through the image codec, HEIC and
// HEIF through libheif. Outside input: damaged or oversized files (above kMaxFileBytes, or more pixels than the
// codec allows) give nullptr. A HEIC is held to the codec's limits: it may claim what a JPEG may, and one past the
// pixel budget is read at every second, fourth or eighth pixel. Its size is that of the picture libheif decodes (the
// size a file declares is only checked against the limits first, and so is the size each HEVC parameter set in its
// configuration boxes claims, before libde265 allocates for it). Stateless; any thread.
#pragma once

#include "uikit/drawing/UIImage.h"

#include <cstdint>
#include <string>
#include <vector>

class QLImageLoader {
public:
    static constexpr std::uint64_t kMaxFileBytes = 64ull << 20;
    static UIImagePtr loadFile(const std::string& path);
    static UIImagePtr decodeHEIF(const std::vector<std::uint8_t>& bytes);
    // True for the ISO box header of a HEIC or HEIF file ("ftyp" with a HEIF brand).
    static bool looksLikeHEIF(const std::vector<std::uint8_t>& bytes);
    // True when the HEIF boxes are readable and every HEVC sequence parameter set in their configuration boxes
    // (hvcC) is readable and claims a picture within the limits decodeHEIF holds a file to.
    static bool codedSizesWithinLimits(const std::vector<std::uint8_t>& bytes);
};
