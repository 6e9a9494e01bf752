// AnimatedImageFuzz: the GIF row reader of the animated image (AnimatedImage), as GIF emoji and peers' pictures give
// it: the record loop, each frame checked before its pixels, and frames composed on demand.
//
// Properties: nothing crashes, whatever the file claims; the canvas is within the codec's canvas limit; every frame
// composes to the canvas size; the memory held stays within the bound and a few canvases.
#include "FuzzCheck.h"
#include "packages/animatedimage/AnimatedImage.h"
#include "uikit/drawing/ImageCodec.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    auto image = AnimatedImage::animatedImageWithGIFData(bytes, 64 * 1024);
    if (!image)
        return 0;
    const CGSize canvas = image->size();
    FUZZ_CHECK(canvas.width > 0 && canvas.height > 0);
    FUZZ_CHECK(canvas.width * canvas.height <= double(ImageCodec::kMaxAnimationCanvasPixels));
    FUZZ_CHECK(image->frameCount() > 0);
    const std::size_t frames = std::min<std::size_t>(image->frameCount(), 64);
    for (std::size_t i = 0; i < frames; ++i) {
        auto frame = image->imageAtIndex(i);
        FUZZ_CHECK(frame && frame->size().width == canvas.width && frame->size().height == canvas.height);
        FUZZ_CHECK(image->delayAtIndex(i) >= 0.02);
    }
    FUZZ_CHECK(!image->imageAtIndex(image->frameCount()));
    FUZZ_CHECK(image->memoryInUse() <= 64 * 1024 + std::size_t(canvas.width * canvas.height) * 4 * 4);
    return 0;
}
