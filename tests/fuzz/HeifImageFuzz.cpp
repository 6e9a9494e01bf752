// HeifImageFuzz: a received HEIC or HEIF picture as the file preview decodes it (QLImageLoader::decodeHEIF over
// libheif), and the sniffing that sends bytes there.
//
// Properties: nothing crashes, however the boxes lie about sizes; a picture that decodes has a positive size.
#include "FuzzCheck.h"
#include "quicklook/QLImageLoader.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    (void)QLImageLoader::looksLikeHEIF(bytes);
    if (auto image = QLImageLoader::decodeHEIF(bytes))
        FUZZ_CHECK(image->size().width > 0 && image->size().height > 0);
    return 0;
}
