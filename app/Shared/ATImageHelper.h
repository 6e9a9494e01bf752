// JPEG compression to a size limit and centre cropping, for image messages, the photo picker and forms.
// Limits are whole kilobytes (1024 bytes). Stateless; main thread (it draws through the graphics stack).
#pragma once

#include "uikit/drawing/UIImage.h"

#include <cstdint>
#include <vector>

class ATImageHelper {
public:
    // JPEG at quality 0.82, shrunk by the square root of the size ratio per pass until it fits, a pass no longer
    // changes the length, or the picture would shrink below one pixel. Empty for a missing image.
    static std::vector<std::uint8_t> at_compressImage(const UIImagePtr& image, std::size_t lengthLimitKB);
    // The same at quality 1.0.
    static std::vector<std::uint8_t> at_compressBySize(const UIImagePtr& image, std::size_t lengthLimitKB);
    // JPEG at quality 1.0, lowered by 0.02 while over the limit and above 0.
    static std::vector<std::uint8_t> at_compressByQuality(const UIImagePtr& image, std::size_t lengthLimitKB);
    // The centred square of the image drawn into an image of `size` (scale 1); nullptr for a missing image or size.
    static UIImagePtr at_cutCenterImage(const UIImagePtr& image, CGSize size);

private:
    static std::vector<std::uint8_t> shrinkToFit(const UIImagePtr& image, std::size_t lengthLimitKB, double quality);
};
