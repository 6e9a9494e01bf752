// The photo library the app shows in `make run`: pictures and movies of our own, drawn and written here, with the
// library's records (PHPhotoLibrary.h): about sixty photos of a renovation site, the albums "装修现场" and "截图",
// a GIF, a live photo (a still and its movie), a HEIC, an empty JPEG, videos of 1.5 s and 10 s and one whose record
// says two hours, and three cloud-only photos. No shared state; any thread.
#pragma once

#include "uikit/drawing/UIImage.h"

#include <cstdint>
#include <string>
#include <vector>

class PhotoLibrarySeed {
public:
    PhotoLibrarySeed() = delete;
    // Fills `folder` (made when missing); false with a line on stderr when something could not be written.
    static bool write(const std::string& folder);
    // A picture as a HEIC still through libheif's HEVC encoder; empty when this libheif has none.
    static std::vector<std::uint8_t> heicBytes(const UIImagePtr& picture);
};
