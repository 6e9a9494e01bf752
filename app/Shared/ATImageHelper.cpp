// Compression passes and cropping.
#include "Shared/ATImageHelper.h"

#include "uikit/drawing/UIGraphics.h"

#include <cmath>

// Encodes pictures as JPEG under a byte limit, either by shrinking them or by lowering the
// quality, and cuts centred squares. The two shrinking entry points differ only in the quality
// they pass here. A result may still exceed the limit when no further step helps, so callers with
// a hard limit must check the length.
std::vector<std::uint8_t> ATImageHelper::shrinkToFit(const UIImagePtr& image, std::size_t limitKB, double quality) {
    if (!image)
        return {};
    const std::size_t limit = limitKB * 1024;
    std::vector<std::uint8_t> data = UIImageJPEGRepresentation(image, quality);
    // The empty check also keeps a failed encoding from reaching the division below.
    if (data.size() <= limit || data.empty())
        return data;
    UIImagePtr last = image;
    for (;;) {
        // Bytes grow roughly with area, hence the square root for each side. With a limit of
        // 102400 and 409600 bytes the ratio is 0.5, so 1000 x 800 becomes 500 x 400.
        float ratio = std::sqrt(float(limit) / float(data.size()));
        double w = std::floor(last->size().width * ratio), h = std::floor(last->size().height * ratio);
        // Below one point there is nothing left to shrink: the last encoding is the best there is.
        if (w < 1 || h < 1)
            return data;
        UIImagePtr smaller = last->resizedImage({w, h}, 1);
        if (!smaller)
            return data;
        std::vector<std::uint8_t> next = UIImageJPEGRepresentation(smaller, quality);
        // An unchanged length means that another pass would probably gain nothing, so the loop
        // ends there.
        bool stalled = next.size() == data.size();
        data = std::move(next);
        last = smaller;
        if (data.size() <= limit || stalled)
            return data;
    }
}

std::vector<std::uint8_t> ATImageHelper::at_compressImage(const UIImagePtr& image, std::size_t limitKB) {
    return shrinkToFit(image, limitKB, 0.82);
}

std::vector<std::uint8_t> ATImageHelper::at_compressBySize(const UIImagePtr& image, std::size_t limitKB) {
    return shrinkToFit(image, limitKB, 1.0);
}

std::vector<std::uint8_t> ATImageHelper::at_compressByQuality(const UIImagePtr& image, std::size_t limitKB) {
    if (!image)
        return {};
    double quality = 1.0;
    std::vector<std::uint8_t> data = UIImageJPEGRepresentation(image, quality);
    // Every pass encodes the original picture again, so losses do not add up.
    while (data.size() > limitKB * 1024 && quality > 0) {
        quality -= 0.02;
        // Repeated subtraction can land just under zero, hence the clamp.
        data = UIImageJPEGRepresentation(image, std::max(0.0, quality));
    }
    return data;
}

UIImagePtr ATImageHelper::at_cutCenterImage(const UIImagePtr& image, CGSize size) {
    if (!image || size.width <= 0 || size.height <= 0)
        return nullptr;
    CGSize s = image->size();
    double side = std::min(s.width, s.height);
    if (side <= 0)
        return nullptr;
    // A 300 x 200 picture gives side 200 and a crop starting at (50, 0).
    UIImagePtr square = image->croppedImage(CGRectMake((s.width - side) / 2, (s.height - side) / 2, side, side));
    if (!square)
        return nullptr;
    UIGraphicsBeginImageContextWithOptions(size, false, 1);
    // The square fills the whole target, so unequal sides in size would stretch it.
    square->drawInRect(CGRect{{0, 0}, size});
    UIImagePtr out = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return out;
}
