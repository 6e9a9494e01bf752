// Pictures of the library decoded at the size a request needs.
#include "media/photos/PHImageDecoder.h"

#include "quicklook/QLImageLoader.h"
#include "uikit/drawing/ImageCodec.h"

#include <libexif/exif-data.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Chooses a decoder from the bytes' content and brings pictures near the requested size, with JPEG
// orientation taken from the EXIF block. The embedded preview path works from the file's head
// alone: libexif supplies the preview and orientation, and frameSize supplies the photo's shape to
// compare it with. Both paths give nullptr when decoding fails. ExifBlock owns the libexif data
// for the length of one call, and no state outlives a call.
bool isJPEG(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() >= 4 && bytes[0] == 0xFF && bytes[1] == 0xD8;
}

// Owns a parsed EXIF block.
struct ExifBlock {
    ExifData* data = nullptr;
    explicit ExifBlock(const std::vector<std::uint8_t>& bytes) {
        // Other formats leave `data` null, which the users of the block test before they touch it.
        if (isJPEG(bytes))
            data = exif_data_new_from_data(bytes.data(), static_cast<unsigned int>(bytes.size()));
    }
    ~ExifBlock() {
        if (data)
            exif_data_unref(data);
    }
    // The destructor gives up one reference, so a copy would release the same block twice.
    ExifBlock(const ExifBlock&) = delete;
    ExifBlock& operator=(const ExifBlock&) = delete;
};

// EXIF value 1, an unknown value and a missing or malformed entry all give `up`. The format and
// component checks come before the read, so that exif_get_short finds a real 16-bit value; the
// block's own byte order decides how it is read, so 00 06 in big-endian order is 6, `right`.
UIImageOrientation orientationOf(ExifData* data) {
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
    return out;
}

// The pixel size in a JPEG's frame header (SOFn), walking the marker segments before the scan; {0, 0} when the
// bytes end first or are not a JPEG.
std::pair<unsigned, unsigned> frameSize(const std::vector<std::uint8_t>& b) {
    // Starts behind the two bytes of the start-of-image marker.
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF)
            return {0, 0};
        const std::uint8_t marker = b[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) // end of image, start of scan: no frame header before them
            return {0, 0};
        const std::size_t length = std::size_t(b[at + 2]) << 8 | b[at + 3];
        if (length < 2)
            return {0, 0};
        // C4, C8 and CC lie in the same range but are not frame headers: Huffman tables, a
        // reserved marker and arithmetic coding conditions.
        const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            // The length field (2), precision (1), height (2) and width (2) make 7 bytes; with the
            // 2 marker bytes, 9 must be present. Height comes before width: 0B D0 0F C0 is 3024
            // high and 4032 wide.
            if (length < 7 || at + 9 > b.size())
                return {0, 0};
            const unsigned h = unsigned(b[at + 5]) << 8 | b[at + 6];
            const unsigned w = unsigned(b[at + 7]) << 8 | b[at + 8];
            return {w, h};
        }
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // is followed by one at 20.
        at += 2 + length;
    }
    return {0, 0};
}

} // namespace

UIImageOrientation PHImageDecoder::exifOrientation(const std::vector<std::uint8_t>& bytes) {
    ExifBlock exif(bytes);
    return exif.data ? orientationOf(exif.data) : UIImageOrientation::up;
}

UIImagePtr PHImageDecoder::decodeEmbeddedThumbnail(const std::vector<std::uint8_t>& head, std::uint32_t minSide) {
    ExifBlock exif(head);
    if (!exif.data || !exif.data->data || exif.data->size < 4)
        return nullptr;
    const auto [photoW, photoH] = frameSize(head);
    if (photoW == 0 || photoH == 0)
        return nullptr;
    // Copied because the codec takes a vector, while these bytes belong to the EXIF block.
    const std::vector<std::uint8_t> embedded(exif.data->data, exif.data->data + exif.data->size);
    if (ImageCodec::sniff(embedded) != ImageCodec::Format::jpeg)
        return nullptr;
    auto cg = ImageCodec::decodeJPEG(embedded, minSide, minSide);
    if (!cg || cg->width() <= 0 || cg->height() <= 0 || std::min(cg->width(), cg->height()) < int(minSide))
        return nullptr;
    // A preview letterboxed to another shape (a 4:3 preview of a 16:9 photo) would show bars.
    const double photoShape = double(photoW) / photoH, shape = double(cg->width()) / cg->height();
    // Both shapes are taken before rotation, so they compare directly. A 160x120 preview of a
    // 4000x2250 photo gives 1.333 / 1.778 = 0.75, which is 0.25 off and refused; for a 4032x3024
    // photo the ratio is 1 and it passes.
    if (std::abs(shape / photoShape - 1) > 0.02)
        return nullptr;
    return UIImage::imageWithCGImage(cg, 1, orientationOf(exif.data));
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
    // A picture up to twice the wanted side is returned as it is. With minSide 256, a shorter side
    // of 500 stays, while 1536x1024 gets f = 0.25 and becomes 384x256; rounding up keeps the
    // shorter side from falling below minSide.
    if (shorter <= 2.0 * minSide)
        return image;
    double f = minSide / shorter;
    return image->resizedImage(CGSizeMake(std::ceil(size.width * f), std::ceil(size.height * f)), 1);
}
