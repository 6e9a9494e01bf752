// ImageCodecFuzz: the PNG, JPEG and GIF readers (ImageCodec) over arbitrary bytes, as downloaded images and received
// files give them.
//
// Properties: nothing crashes, whatever the bytes claim; a decoded image has a size within the bitmap limit; a GIF
// gives one delay per frame and frames of one size; a decoded PNG encodes and decodes again to the same size.
#include "FuzzCheck.h"
#include "uikit/drawing/ImageCodec.h"

#include <cstdint>
#include <vector>

namespace {

void checkImage(const CGImageRef& image) {
    if (!image)
        return;
    FUZZ_CHECK(image->width() > 0 && image->width() <= 16384);
    FUZZ_CHECK(image->height() > 0 && image->height() <= 16384);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    (void)ImageCodec::sniff(bytes);

    const CGImageRef png = ImageCodec::decodePNG(bytes);
    checkImage(png);
    if (png) {
        const CGImageRef again = ImageCodec::decodePNG(ImageCodec::encodePNG(*png));
        FUZZ_CHECK(again && again->width() == png->width() && again->height() == png->height());
    }
    checkImage(ImageCodec::decodeJPEG(bytes));

    const GIFFrames gif = ImageCodec::decodeGIF(bytes);
    FUZZ_CHECK(gif.frames.size() == gif.delays.size());
    for (const auto& frame : gif.frames) {
        FUZZ_CHECK(frame != nullptr);
        checkImage(frame);
        FUZZ_CHECK(frame->width() == gif.frames.front()->width() && frame->height() == gif.frames.front()->height());
    }
    return 0;
}
