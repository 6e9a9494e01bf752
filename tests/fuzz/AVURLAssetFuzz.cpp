// AVURLAssetFuzz: a peer's movie (a received video message) read as an asset, and its first picture taken.
//
// Input: the whole file, written to a temporary file the way a download lands. Properties: reading never crashes or
// hangs; an unreadable asset has no tracks, a zero length and an error; a picture that comes back has a size.
#include "FuzzCheck.h"
#include "media/video/AVAsset.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/quillory-asset-fuzz-" + std::to_string(getpid()) + ".mp4";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    auto asset = AVURLAsset::URLAssetWithURL(path);
    if (!asset->isReadable()) {
        FUZZ_CHECK(asset->tracks().empty() && asset->error());
        FUZZ_CHECK(CMTimeGetSeconds(asset->duration()) == 0);
        return 0;
    }
    auto generator = AVAssetImageGenerator::assetImageGeneratorWithAsset(asset);
    generator->appliesPreferredTrackTransform = true;
    generator->maximumSize = CGSizeMake(64, 64);
    for (double at : {0.0, 1.0}) {
        auto image = generator->copyCGImageAtTime(CMTimeMakeWithSeconds(at, 600));
        if (image)
            FUZZ_CHECK(image.value() && image.value()->size().width > 0 && image.value()->size().width <= 64);
    }
    return 0;
}
