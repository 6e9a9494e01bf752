// Resizing and cropping pictures.
#include "packages/webimage/UIImage+Resize.h"

#include <algorithm>
#include <cmath>

UIImagePtr sd_resizedImage(const UIImagePtr& image, CGSize size, SDImageScaleMode mode, double scale) {
    if (!image || !(size.width > 0) || !(size.height > 0))
        return nullptr;
    CGSize source = image->size();
    if (!(source.width > 0) || !(source.height > 0))
        return nullptr;
    switch (mode) {
        case SDImageScaleMode::fill:
            return image->resizedImage(size, scale);
        case SDImageScaleMode::aspectFit: {
            double factor = std::min(size.width / source.width, size.height / source.height);
            CGSize fitted{std::max(1.0, std::round(source.width * factor)),
                          std::max(1.0, std::round(source.height * factor))};
            return image->resizedImage(fitted, scale);
        }
        case SDImageScaleMode::aspectFill: {
            double factor = std::max(size.width / source.width, size.height / source.height);
            double cropWidth = size.width / factor;
            double cropHeight = size.height / factor;
            CGRect crop{{(source.width - cropWidth) / 2, (source.height - cropHeight) / 2}, {cropWidth, cropHeight}};
            UIImagePtr cropped = image->croppedImage(crop);
            return cropped ? cropped->resizedImage(size, scale) : nullptr;
        }
    }
    return nullptr;
}

UIImagePtr sd_croppedImage(const UIImagePtr& image, CGRect rect) {
    if (!image || !(rect.size.width > 0) || !(rect.size.height > 0))
        return nullptr;
    return image->croppedImage(rect);
}
