// The animated image: frames composed on demand with their own delays, the memory bound, bad GIFs, and the view
// playing on the manual clock.
#include "packages/animatedimage/AnimatedImageView.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/TestClock.h"

#include "foundation/RunLoop.h"
#include "uikit/drawing/ImageCodec.h"

#include <gtest/gtest.h>

namespace {

// A 2 x 2 GIF of `frames` frames alternating red and blue, frame i lasting delays[i % delays.size()] hundredths.
std::vector<std::uint8_t> gif(int frames, std::vector<int> delays) {
    std::vector<std::uint8_t> out;
    int error = 0;
    GifFileType* g = EGifOpen(
        &out,
        [](GifFileType* f, const GifByteType* data, int len) {
            auto* v = static_cast<std::vector<std::uint8_t>*>(f->UserData);
            v->insert(v->end(), data, data + len);
            return len;
        },
        &error);
    GifColorType colours[2] = {{255, 0, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(2, colours);
    EGifPutScreenDesc(g, 2, 2, 1, 0, map);
    for (int i = 0; i < frames; ++i) {
        GraphicsControlBlock gcb{};
        gcb.DelayTime = delays[i % delays.size()];
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, ext);
        EGifPutImageDesc(g, 0, 0, 2, 2, false, nullptr);
        GifPixelType row[2] = {GifPixelType(i % 2), GifPixelType(i % 2)};
        EGifPutLine(g, row, 2);
        EGifPutLine(g, row, 2);
    }
    EGifCloseFile(g, &error);
    GifFreeMapObject(map);
    return out;
}

// A GIF of `frames` frames of `side` x `side` (index 0) on a canvas of that size.
std::vector<std::uint8_t> largeGif(int side, int frames) {
    std::vector<std::uint8_t> out;
    int error = 0;
    GifFileType* g = EGifOpen(
        &out,
        [](GifFileType* f, const GifByteType* data, int len) {
            auto* v = static_cast<std::vector<std::uint8_t>*>(f->UserData);
            v->insert(v->end(), data, data + len);
            return len;
        },
        &error);
    GifColorType colours[2] = {{255, 0, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(2, colours);
    EGifPutScreenDesc(g, side, side, 1, 0, map);
    std::vector<GifPixelType> row(std::size_t(side), 0);
    for (int i = 0; i < frames; ++i) {
        EGifPutImageDesc(g, 0, 0, side, side, false, nullptr);
        for (int y = 0; y < side; ++y)
            EGifPutLine(g, row.data(), side);
    }
    EGifCloseFile(g, &error);
    GifFreeMapObject(map);
    return out;
}

// A GIF of a few dozen bytes whose screen and first frame claim `canvas` and `frame` on a side.
std::vector<std::uint8_t> gifClaiming(std::uint16_t canvas, std::uint16_t frame) {
    std::vector<std::uint8_t> out = {'G',
                                     'I',
                                     'F',
                                     '8',
                                     '9',
                                     'a',
                                     std::uint8_t(canvas),
                                     std::uint8_t(canvas >> 8),
                                     std::uint8_t(canvas),
                                     std::uint8_t(canvas >> 8),
                                     0x80,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     255,
                                     255,
                                     255};
    out.insert(out.end(), {0x2C, 0, 0, 0, 0, std::uint8_t(frame), std::uint8_t(frame >> 8), std::uint8_t(frame),
                           std::uint8_t(frame >> 8), 0});
    out.insert(out.end(), {2, 4, 0x84, 0x8F, 0xA9, 0xCB, 0, 0x3B});
    return out;
}

} // namespace

// Hostile GIFs are held to the codec's limits: a 49-byte file claiming an 8192 x 8192 canvas took 540 MB, a frame
// was read at its declared size before any check, and every frame of a long file on a large canvas was read.
TEST(AnimatedImage, HostileGifsStayWithinTheCodecsLimits) {
    EXPECT_FALSE(AnimatedImage::animatedImageWithGIFData(gifClaiming(8192, 8192))) << "canvas past the limit";
    EXPECT_FALSE(AnimatedImage::animatedImageWithGIFData(gifClaiming(1, 40000))) << "frame past the limit";
    auto many = AnimatedImage::animatedImageWithGIFData(largeGif(1000, 20));
    ASSERT_TRUE(many);
    EXPECT_EQ(many->frameCount(), std::size_t(ImageCodec::kMaxBitmapPixels / 1'000'000) - 1)
        << "frames are read while they fit the budget, the rest are left unread";
    EXPECT_TRUE(many->imageAtIndex(many->frameCount() - 1));
}

TEST(AnimatedImage, FramesKeepTheirOwnDelaysAndZeroPlaysAsATenth) {
    auto image = AnimatedImage::animatedImageWithGIFData(gif(3, {50, 0, 20}));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->frameCount(), 3u);
    EXPECT_DOUBLE_EQ(image->delayAtIndex(1), 0.1);
    EXPECT_DOUBLE_EQ(image->loopDuration(), 0.8);
    EXPECT_EQ(image->frameIndexAtTime(0.49), 0u);
    EXPECT_EQ(image->frameIndexAtTime(0.55), 1u);
    EXPECT_EQ(image->frameIndexAtTime(0.65), 2u);
    EXPECT_EQ(image->frameIndexAtTime(0.85), 0u); // loops
    EXPECT_EQ(pixelAt(*image->imageAtIndex(1), 0, 0), 0x0000FFFFu);
    EXPECT_EQ(pixelAt(*image->imageAtIndex(2), 1, 1), 0xFF0000FFu);
}

TEST(AnimatedImage, ThousandsOfFramesStayWithinTheBound) {
    auto image = AnimatedImage::animatedImageWithGIFData(gif(3000, {0}), 1024);
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->cachesAllFrames());
    for (std::size_t i = 0; i < 3000; i += 7)
        ASSERT_TRUE(image->imageAtIndex(i));
    EXPECT_EQ(pixelAt(*image->imageAtIndex(2999), 0, 0), 0x0000FFFFu);
    EXPECT_LE(image->memoryInUse(), 4u * 16 * 4); // a few 2 x 2 frames and the canvas, never 3000 frames
}

TEST(AnimatedImage, RefusesBytesThatAreNoGif) {
    EXPECT_FALSE(AnimatedImage::animatedImageWithGIFData({}));
    EXPECT_FALSE(AnimatedImage::animatedImageWithGIFData({'G', 'I', 'F', '8', '9', 'a', 0, 0}));
    auto bytes = gif(4, {10});
    bytes.resize(bytes.size() / 2); // a cut file keeps the frames read before the cut, or gives nothing
    auto cut = AnimatedImage::animatedImageWithGIFData(bytes);
    if (cut) {
        EXPECT_LT(cut->frameCount(), 4u);
    }
}

TEST(AnimatedImageView, PlaysOnTheClock) {
    TestClock clock;
    auto view = AnimatedImageView::create(CGRectMake(0, 0, 20, 20));
    view->setAnimatedImage(AnimatedImage::animatedImageWithGIFData(gif(2, {30, 10})));
    EXPECT_TRUE(view->isAnimating());
    EXPECT_EQ(view->currentFrameIndex(), 0u);
    clock.advance(0.35);
    RunLoop::main().runOnce();
    EXPECT_EQ(view->currentFrameIndex(), 1u);
    clock.advance(0.1);
    EXPECT_EQ(view->currentFrameIndex(), 0u);
    view->stopAnimating();
    EXPECT_FALSE(view->isAnimating());
}
