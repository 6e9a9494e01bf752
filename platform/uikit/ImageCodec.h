// PNG, JPEG and GIF reading and writing for images, over libpng, libjpeg and giflib. Stateless; any thread.
// Every reader takes outside bytes: malformed input gives an empty result, never a crash. A bitmap may hold at
// most 40 million pixels, 16384 on a side (larger images give nothing); a GIF keeps its frames up to 64 million
// pixels in all, counting every frame read that is larger than the canvas. Sizes are checked as soon as the file
// states them (a JPEG's right after its header, each GIF frame before its pixels are read), and the libraries' own
// buffers are capped (libpng's chunks, which skips text chunks unread; libjpeg's working memory), so no input takes
// more memory than that budget. libpng's and libjpeg's errors and warnings go to the app's log, never to stderr.
#pragma once

#include "uikit/CGImage.h"

#include <cstdint>
#include <string>
#include <vector>

struct GIFFrames {
    std::vector<CGImageRef> frames; // each frame fully composed, at the canvas size
    std::vector<double> delays;     // seconds per frame
};

class ImageCodec {
public:
    enum class Format { unknown, png, jpeg, gif };
    static Format sniff(const std::vector<std::uint8_t>& bytes);

    static CGImageRef decodePNG(const std::vector<std::uint8_t>& bytes);
    static CGImageRef decodeJPEG(const std::vector<std::uint8_t>& bytes);
    // Every frame of a GIF; an empty list for bytes that do not decode.
    static GIFFrames decodeGIF(const std::vector<std::uint8_t>& bytes);

    // Empty on failure.
    static std::vector<std::uint8_t> encodePNG(const CGImage& image);
    // Quality from 0 to 1 (clamped), mapped to libjpeg's 0-100 scale. Translucent pixels are laid over black.
    static std::vector<std::uint8_t> encodeJPEG(const CGImage& image, double quality);
};
