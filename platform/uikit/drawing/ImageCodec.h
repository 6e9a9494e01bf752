// PNG, JPEG and GIF reading and writing for images, over libpng, libjpeg and giflib. Stateless; any thread.
// Every reader takes outside bytes: malformed input gives an empty result, never a crash. One pixel budget holds for
// every decoder: a decoded bitmap has at most kMaxBitmapPixels (kMaxSide on a side). A file may claim up to 40 million
// pixels: a JPEG past the budget is decoded at 1/2, 1/4 or 1/8 of its size, a PNG row by row at every n-th pixel (an
// interlaced one may claim half the budget, as it is read whole); a GIF's canvas holds at most
// kMaxAnimationCanvasPixels and its composed frames together the budget, each frame checked before its pixels are
// read. Anything past that is refused, with one line in the log. The libraries' own buffers are capped (libpng's
// chunks, which skips text chunks unread; libjpeg's working memory), so no input takes more memory than a few times
// the budget's bytes. libpng's and libjpeg's errors and warnings go to the app's log, never to stderr.
#pragma once

#include "uikit/drawing/CGImage.h"

#include <cstdint>
#include <string>
#include <vector>

struct GIFFrames {
    std::vector<CGImageRef> frames; // each frame fully composed, at the canvas size
    std::vector<double> delays;     // seconds per frame
};

class ImageCodec {
public:
    static constexpr std::uint64_t kMaxBitmapPixels = 8'000'000;
    static constexpr std::uint32_t kMaxSide = 16384;
    static constexpr std::uint64_t kMaxAnimationCanvasPixels = kMaxBitmapPixels / 4;

    enum class Format { unknown, png, jpeg, gif };
    static Format sniff(const std::vector<std::uint8_t>& bytes);

    static CGImageRef decodePNG(const std::vector<std::uint8_t>& bytes);
    static CGImageRef decodeJPEG(const std::vector<std::uint8_t>& bytes);
    // The JPEG decoded at the smallest of libjpeg's scales (1, 1/2, 1/4, 1/8) that still covers `minWidth` by
    // `minHeight` pixels (a tile or a preview), so the dropped pixels are never decoded. 0 by 0 is decodeJPEG.
    static CGImageRef decodeJPEG(const std::vector<std::uint8_t>& bytes, unsigned minWidth, unsigned minHeight);
    // A file's picture for a tile or a preview: a JPEG as above, any other format whole; nullptr when the file is
    // missing or holds no picture.
    static CGImageRef decodeFileFitting(const std::string& path, unsigned minWidth, unsigned minHeight);
    // Every frame of a GIF; an empty list for bytes that do not decode.
    static GIFFrames decodeGIF(const std::vector<std::uint8_t>& bytes);

    // Empty on failure.
    static std::vector<std::uint8_t> encodePNG(const CGImage& image);
    // Quality from 0 to 1 (clamped), mapped to libjpeg's 0-100 scale. Translucent pixels are laid over black.
    static std::vector<std::uint8_t> encodeJPEG(const CGImage& image, double quality);
};
