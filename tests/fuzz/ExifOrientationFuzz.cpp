// ExifOrientationFuzz: the EXIF orientation of a picture's JPEG bytes (PHImageDecoder::exifOrientation over
// libexif), as the photo library and received pictures give them.
//
// Properties: nothing crashes; the orientation is one of the eight.
#include "FuzzCheck.h"
#include "media/photos/PHImageDecoder.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    const int orientation = static_cast<int>(PHImageDecoder::exifOrientation(bytes));
    FUZZ_CHECK(orientation >= 0 && orientation <= static_cast<int>(UIImageOrientation::rightMirrored));
    return 0;
}
