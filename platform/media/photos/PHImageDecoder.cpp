// Pictures of the library decoded at the size a request needs.
#include "media/photos/PHImageDecoder.h"

#include "quicklook/QLImageLoader.h"
#include "uikit/ImageCodec.h"

#include <libexif/exif-data.h>

#include <algorithm>
#include <cmath>

UIImageOrientation PHImageDecoder::exifOrientation(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return UIImageOrientation::up;
    ExifData* data = exif_data_new_from_data(bytes.data(), static_cast<unsigned int>(bytes.size()));
    if (!data)
        return UIImageOrientation::up;
    UIImageOrientation out = UIImageOrientation::up;
    if (ExifEntry* entry = exif_data_get_entry(data, EXIF_TAG_ORIENTATION);
        entry && entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 && entry->data) {
        switch (exif_get_short(entry->data, exif_data_get_byte_order(data))) {
            case 2:
                out = UIImageOrientation::upMirrored;
                break;
            case 3:
                out = UIImageOrientation::down;
                break;
            case 4:
                out = UIImageOrientation::downMirrored;
                break;
            case 5:
                out = UIImageOrientation::leftMirrored;
                break;
            case 6:
                out = UIImageOrientation::right;
                break;
            case 7:
                out = UIImageOrientation::rightMirrored;
                break;
            case 8:
                out = UIImageOrientation::left;
                break;
            default:
                break;
        }
    }
    exif_data_unref(data);
    return out;
}

UIImagePtr PHImageDecoder::decode(const std::vector<std::uint8_t>& bytes, std::uint32_t minSide) {
    if (bytes.empty())
        return nullptr;
    UIImagePtr image;
    if (ImageCodec::sniff(bytes) == ImageCodec::Format::jpeg) {
        if (auto cg = ImageCodec::decodeJPEG(bytes, minSide, minSide))
            image = UIImage::imageWithCGImage(cg, 1, exifOrientation(bytes));
    } else if (QLImageLoader::looksLikeHEIF(bytes)) {
        image = QLImageLoader::decodeHEIF(bytes);
    } else {
        image = UIImage::imageWithData(bytes);
    }
    if (!image || minSide == 0)
        return image;
    CGSize size = image->size();
    double shorter = std::min(size.width, size.height);
    if (shorter <= 2.0 * minSide)
        return image;
    double f = minSide / shorter;
    return image->resizedImage(CGSizeMake(std::ceil(size.width * f), std::ceil(size.height * f)), 1);
}
