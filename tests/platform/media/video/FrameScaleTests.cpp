// Decoded pictures turned into the layer's pixel format write the picture's rows and nothing beyond them, at the
// sizes the feed and the camera decode (libswscale's vector code writes in blocks).
#include "media/video/FFmpegMedia.h"
#include "uikit/drawing/CGImage.h"

#include <cairo.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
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

// A picture whose every pixel differs from its neighbours (luma by position), so a pixel put in the wrong place
// shows.
ffmedia::FramePtr rampFrame(int w, int h) {
    auto f = greyFrame(w, h);
    if (f)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                f->data[0][y * f->linesize[0] + x] = static_cast<std::uint8_t>(16 + (x * 37 + y * 11) % 220);
    return f;
}

// The picture scaled, then turned by Cairo's nearest-pixel painting: what the image must show.
std::vector<std::uint32_t> paintedByCairo(const AVFrame* frame, const CGAffineTransform* t, int sw, int sh, int& outW,
                                          int& outH) {
    cairo_surface_t* flat = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sw, sh);
    cairo_surface_flush(flat);
    EXPECT_TRUE(
        ffmedia::scaleFrame(frame, sw, sh, cairo_image_surface_get_data(flat), cairo_image_surface_get_stride(flat)));
    cairo_surface_mark_dirty(flat);
    const bool across = t && t->a == 0;
    outW = across ? sh : sw;
    outH = across ? sw : sh;
    cairo_surface_t* turned = cairo_image_surface_create(CAIRO_FORMAT_RGB24, outW, outH);
    cairo_t* cr = cairo_create(turned);
    if (t) {
        double xs[4] = {0, double(sw), 0, double(sw)}, ys[4] = {0, 0, double(sh), double(sh)};
        double minX = 1e18, minY = 1e18;
        for (int i = 0; i < 4; ++i) {
            minX = std::min(minX, t->a * xs[i] + t->c * ys[i]);
            minY = std::min(minY, t->b * xs[i] + t->d * ys[i]);
        }
        cairo_matrix_t m;
        cairo_matrix_init(&m, t->a, t->b, t->c, t->d, -minX, -minY);
        cairo_set_matrix(cr, &m);
    }
    cairo_set_source_surface(cr, flat, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_FAST);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(turned);
    std::vector<std::uint32_t> pixels;
    const auto* data = cairo_image_surface_get_data(turned);
    for (int y = 0; y < outH; ++y)
        for (int x = 0; x < outW; ++x) {
            std::uint32_t p;
            std::memcpy(&p, data + y * cairo_image_surface_get_stride(turned) + x * 4, 4);
            pixels.push_back(p | 0xFF000000u);
        }
    cairo_surface_destroy(turned);
    cairo_surface_destroy(flat);
    return pixels;
}

std::vector<std::uint32_t> pixelsOf(const CGImage& image) {
    std::vector<std::uint32_t> pixels;
    const auto* data = cairo_image_surface_get_data(image.surface());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            std::uint32_t p;
            std::memcpy(&p, data + y * cairo_image_surface_get_stride(image.surface()) + x * 4, 4);
            pixels.push_back(p);
        }
    return pixels;
}

} // namespace

// Every quarter turn and mirror, unscaled and scaled to a limit, of pictures of several sizes one after another (the
// conversion keeps its scaler between pictures alike, so a change of size in between must not leak into the next).
TEST(FrameScale, TurnedImagesShowEveryPixelWhereCairosPaintingPutsIt) {
    const CGAffineTransform turns[] = {
        CGAffineTransformMake(1, 0, 0, 1, 0, 0),   CGAffineTransformMake(0, 1, -1, 0, 0, 0),
        CGAffineTransformMake(-1, 0, 0, -1, 0, 0), CGAffineTransformMake(0, -1, 1, 0, 0, 0),
        CGAffineTransformMake(-1, 0, 0, 1, 0, 0),  CGAffineTransformMake(1, 0, 0, -1, 0, 0),
        CGAffineTransformMake(0, 1, 1, 0, 0, 0),   CGAffineTransformMake(0, -1, -1, 0, 0, 0),
    };
    struct Case {
        int w, h, maxW, maxH; // the limits apply to the turned picture
        int sw, sh;           // the size scaled to, before the turn
    } cases[] = {{130, 70, 0, 0, 130, 70}, {36, 20, 0, 0, 36, 20}, {130, 70, 65, 0, 65, 35}, {130, 70, 0, 0, 130, 70}};
    for (const auto& c : cases) {
        auto frame = rampFrame(c.w, c.h);
        ASSERT_TRUE(frame);
        for (int i = -1; i < 8; ++i) {
            const CGAffineTransform* t = i < 0 ? nullptr : &turns[i];
            SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " turn " + std::to_string(i));
            const bool across = t && t->a == 0;
            auto image = ffmedia::imageFromFrame(frame.get(), t, across ? c.maxH : c.maxW, across ? c.maxW : c.maxH);
            ASSERT_TRUE(image);
            int outW = 0, outH = 0;
            auto expected = paintedByCairo(frame.get(), t, c.sw, c.sh, outW, outH);
            ASSERT_EQ(image->CGImage()->width(), outW);
            ASSERT_EQ(image->CGImage()->height(), outH);
            EXPECT_TRUE(pixelsOf(*image->CGImage()) == expected);
        }
    }
    // A matrix that is no quarter turn counts as none.
    auto frame = rampFrame(36, 20);
    const CGAffineTransform skew = CGAffineTransformMake(1, 0.5, 0, 1, 0, 0);
    auto image = ffmedia::imageFromFrame(frame.get(), &skew);
    ASSERT_TRUE(image);
    int outW = 0, outH = 0;
    EXPECT_TRUE(pixelsOf(*image->CGImage()) == paintedByCairo(frame.get(), nullptr, 36, 20, outW, outH));
}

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
