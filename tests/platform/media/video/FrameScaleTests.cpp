// Decoded pictures turned into the layer's pixel format write the picture's rows and nothing beyond them, at the
// sizes the feed and the camera decode (libswscale's vector code writes in blocks).
#include "media/video/FFmpegMedia.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr std::uint8_t kCanary = 0xA5;
constexpr std::size_t kCanaryBytes = 256;

ffmedia::FramePtr greyFrame(int w, int h) {
    ffmedia::FramePtr f(av_frame_alloc());
    f->format = AV_PIX_FMT_YUV420P;
    f->width = w;
    f->height = h;
    if (av_frame_get_buffer(f.get(), 0) < 0)
        return nullptr;
    for (int y = 0; y < h; ++y)
        std::fill_n(f->data[0] + y * f->linesize[0], w, 0xB4);
    for (int p = 1; p < 3; ++p)
        for (int y = 0; y < (h + 1) / 2; ++y)
            std::fill_n(f->data[p] + y * f->linesize[p], (w + 1) / 2, 0x80);
    return f;
}

} // namespace

TEST(FrameScale, ConversionWritesOnlyThePicturesRows) {
    struct Case {
        int w, h, outW, outH;
    } cases[] = {{360, 640, 360, 640}, {1080, 1920, 1080, 1920}, {1080, 1920, 360, 640}, {33, 17, 33, 17}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " -> " + std::to_string(c.outW) + "x" +
                     std::to_string(c.outH));
        auto frame = greyFrame(c.w, c.h);
        ASSERT_TRUE(frame);
        // Exactly the rows of a Cairo RGB24 surface of that size, then the canary.
        const int stride = c.outW * 4;
        const std::size_t picture = std::size_t(stride) * c.outH;
        std::vector<std::uint8_t> out(picture + kCanaryBytes, kCanary);
        ASSERT_TRUE(ffmedia::scaleFrame(frame.get(), c.outW, c.outH, out.data(), stride));
        EXPECT_TRUE(std::all_of(out.begin() + picture, out.end(), [](std::uint8_t b) { return b == kCanary; }))
            << "bytes written past the picture";
        // Grey in, grey out (B, G, R near 0xB4 - 16 scaled), in the last pixel of the last row too.
        for (std::size_t at : {std::size_t(0), picture - 4})
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(out[at + k], 191, 6) << "at " << at;
    }
    std::vector<std::uint8_t> small(16);
    auto frame = greyFrame(4, 4);
    EXPECT_FALSE(ffmedia::scaleFrame(frame.get(), 0, 4, small.data(), 16));
    EXPECT_FALSE(ffmedia::scaleFrame(frame.get(), 4, 4, small.data(), 8)) << "rows narrower than the picture";
    EXPECT_FALSE(ffmedia::scaleFrame(nullptr, 4, 4, small.data(), 16));
}
