// Stretched pictures of resizable images kept and reused: the same pixels as the nine slices drawn afresh, kept only
// where every slice falls on whole pixels, bounded, emptied by a memory warning, and never served for another bitmap.
#include "uikit/drawing/StretchedImageCache.h"
#include "UikitTestSupport.h"
#include "foundation/MemoryPressure.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/drawing/UIGraphics.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <sstream>

namespace {

// Empty and on for the test, on again afterwards whatever the test switched.
struct CacheScope {
    CacheScope() {
        StretchedImageCache::setEnabled(true);
        StretchedImageCache::clear();
    }
    ~CacheScope() {
        StretchedImageCache::setEnabled(true);
        StretchedImageCache::clear();
    }
};

// A 40 x 40 pt bubble at 3x with 14 pt caps: noisy pixels inside a rounded edge (so the corners have soft alpha),
// tinted by `tint`, as the chat's bubble backgrounds are.
UIImagePtr bubbleImage(const UIColor& tint, UIImageOrientation orientation = UIImageOrientation::up) {
    UIGraphicsBeginImageContextWithOptions({40, 40}, false, 3);
    auto* ctx = UIGraphicsGetCurrentContext();
    CGPath rounded;
    rounded.addRoundedRect(CGRectMake(0.5, 0.5, 39, 39), 9);
    ctx->addPath(rounded);
    ctx->clip();
    noisyImage(120, 120)->drawInRect(CGRectMake(0, 0, 40, 40));
    ctx->setFillColor(tint);
    ctx->fillRect(CGRectMake(0, 0, 40, 40));
    auto drawn = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return UIImage::imageWithCGImage(drawn->CGImage(), 3, orientation)
        ->resizableImageWithCapInsets(UIEdgeInsets{14, 14, 14, 14});
}

// How `image` is drawn into a fresh bitmap over a grey backdrop with a stripe, so the picture is composed over
// something.
struct Draw {
    CGSize canvas{120, 80};
    double scale = 3;
    CGRect rect;
    double alpha = 1;
    CGBlendMode blend = CGBlendMode::normal;
    CGAffineTransform transform = CGAffineTransformIdentity;
};

UIImagePtr render(const UIImage& image, const Draw& d) {
    auto ctx = CGContext::createBitmap(d.canvas, d.scale, false);
    ctx->setFillColor(UIColor::colorWithWhite(0.5, 0.6));
    ctx->fillRect(CGRect{{0, 0}, d.canvas});
    ctx->setFillColor(UIColor::colorWithRed(0.1, 0.3, 0.9, 0.8));
    ctx->fillRect(CGRectMake(0, d.canvas.height / 3, d.canvas.width, d.canvas.height / 5));
    ctx->concatCTM(d.transform);
    ctx->setAlpha(d.alpha);
    ctx->setBlendMode(d.blend);
    ctx->drawImage(d.rect, image);
    return ctx->makeImage();
}

// The nine slices drawn afresh, as they were before any picture was kept.
UIImagePtr reference(const UIImage& image, const Draw& d) {
    StretchedImageCache::setEnabled(false);
    auto out = render(image, d);
    StretchedImageCache::setEnabled(true);
    return out;
}

// Empty when the two bitmaps are the same size and no premultiplied channel differs by more than 2; otherwise the
// number of such pixels and the first of them. Why 2, not 0: pixman places a scaled source in 16.16 fixed point
// from the destination pixel, so where a slice is stretched by a factor that fixed point cannot hold, the nine
// slices drawn afresh differ by up to 2 in a few pixels between two places a whole pixel apart; a kept picture,
// drawn once at its own origin, differs from a fresh draw by no more than that.
std::string differences(const UIImage& a, const UIImage& b) {
    cairo_surface_t* sa = a.CGImage()->surface();
    cairo_surface_t* sb = b.CGImage()->surface();
    const int w = a.CGImage()->width(), h = a.CGImage()->height();
    if (w != b.CGImage()->width() || h != b.CGImage()->height())
        return "sizes differ";
    cairo_surface_flush(sa);
    cairo_surface_flush(sb);
    const unsigned char* pa = cairo_image_surface_get_data(sa);
    const unsigned char* pb = cairo_image_surface_get_data(sb);
    const int strideA = cairo_image_surface_get_stride(sa), strideB = cairo_image_surface_get_stride(sb);
    int count = 0;
    std::ostringstream first;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                const int va = pa[y * strideA + x * 4 + c], vb = pb[y * strideB + x * 4 + c];
                if (std::abs(va - vb) <= 2)
                    continue;
                if (count++ == 0)
                    first << "first at pixel (" << x << ", " << y << ") channel " << c << ": " << va << " against "
                          << vb;
                break;
            }
    if (count == 0)
        return "";
    return std::to_string(count) + " pixels differ; " + first.str();
}

} // namespace

TEST(StretchedImageCache, KeptPicturesDrawTheSlicesOwnPixels) {
    CacheScope scope;
    const auto up = bubbleImage(UIColor::colorWithRed(0.6, 0.9, 0.4, 0.5));
    const auto turned = bubbleImage(UIColor::colorWithRed(0.6, 0.9, 0.4, 0.5), UIImageOrientation::left);
    struct Case {
        const char* what;
        UIImagePtr image;
        Draw draw;
        bool kept;
    };
    const Case cases[] = {
        {"a bubble at 3x on whole points", up, {.rect = CGRectMake(10, 6, 90, 52)}, true},
        {"at 1x, as the scroll benchmark renders", up, {.scale = 1, .rect = CGRectMake(10, 6, 90, 52)}, true},
        {"at 3x on thirds of a point", up, {.rect = CGRectMake(10 + 1 / 3.0, 6 + 2 / 3.0, 90 + 1 / 3.0, 52)}, true},
        {"smaller than its caps", up, {.rect = CGRectMake(20, 20, 20, 10)}, true},
        {"a turned bitmap", turned, {.rect = CGRectMake(10, 6, 90, 52)}, true},
        {"moved and scaled by the context",
         up,
         {.rect = CGRectMake(0, 0, 50, 30), .transform = CGAffineTransformMake(2, 0, 0, 1.5, 4, 2)},
         true},
        // Where a kept picture would not give the very same pixels, the slices are drawn afresh.
        {"on fractions of a pixel", up, {.rect = CGRectMake(3.1, 2.45, 70.7, 41.3)}, false},
        {"smaller than its caps by a fraction of a pixel", up, {.rect = CGRectMake(20, 20, 17, 9.5)}, false},
        {"moved by a fraction of a pixel by the context",
         up,
         {.rect = CGRectMake(0, 0, 50, 30), .transform = CGAffineTransformMake(1.5, 0, 0, 1.25, 7.5, 3.2)},
         false},
        {"at half alpha", up, {.rect = CGRectMake(10, 6, 90, 52), .alpha = 0.5}, false},
        {"multiplied", up, {.rect = CGRectMake(10, 6, 90, 52), .blend = CGBlendMode::multiply}, false},
        {"turned by the context",
         up,
         {.rect = CGRectMake(0, 0, 50, 30), .transform = CGAffineTransformMake(0, 1, -1, 0, 80, 10)},
         false},
        {"flipped by the context",
         up,
         {.rect = CGRectMake(10, 0, 50, 30), .transform = CGAffineTransformMake(1, 0, 0, -1, 0, 70)},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StretchedImageCache::clear();
        const auto before = reference(*c.image, c.draw);
        const auto first = render(*c.image, c.draw);
        EXPECT_EQ(StretchedImageCache::count(), c.kept ? 1u : 0u);
        const auto again = render(*c.image, c.draw);
        EXPECT_EQ(StretchedImageCache::count(), c.kept ? 1u : 0u) << "the second draw reuses the first's picture";
        EXPECT_EQ(differences(*before, *first), "");
        EXPECT_EQ(differences(*before, *again), "");
    }
}

TEST(StretchedImageCache, ABubbleViewRendersAsItDidBeforeAtEveryScale) {
    CacheScope scope;
    auto root = UIView::create();
    root->setFrame(CGRectMake(0, 0, 200, 140));
    root->setBackgroundColor(UIColor::colorWithWhite(0.93, 1));
    const auto image = bubbleImage(UIColor::colorWithRed(0.6, 0.9, 0.4, 0.8));
    for (CGRect frame : {CGRectMake(12, 8, 150, 44), CGRectMake(30, 60, 96, 71)}) {
        auto bubble = UIImageView::create(image);
        bubble->setFrame(frame);
        root->addSubview(bubble);
    }
    for (double scale : {1.0, 2.0, 3.0}) {
        SCOPED_TRACE(scale);
        StretchedImageCache::setEnabled(false);
        const auto before = LayerRenderer::image(root->layer(), scale);
        StretchedImageCache::setEnabled(true);
        const auto first = LayerRenderer::image(root->layer(), scale);
        const auto again = LayerRenderer::image(root->layer(), scale);
        EXPECT_EQ(StretchedImageCache::count(), 2u);
        EXPECT_EQ(differences(*before, *first), "");
        EXPECT_EQ(differences(*before, *again), "");
    }
}

TEST(StretchedImageCache, ServesEachBitmapItsOwnPicture) {
    CacheScope scope;
    const Draw d{.rect = CGRectMake(10, 6, 90, 52)};
    auto red = bubbleImage(UIColor::redColor());
    const auto redPixels = render(*red, d);
    const auto blue = bubbleImage(UIColor::blueColor());
    EXPECT_EQ(differences(*reference(*blue, d), *render(*blue, d)), "") << "same size, another bitmap";
    // A bitmap that went may leave its address to the next one made: that one is drawn afresh too.
    std::weak_ptr<CGImage> gone = red->CGImage();
    red.reset();
    ASSERT_TRUE(gone.expired());
    const auto green = bubbleImage(UIColor::greenColor());
    EXPECT_EQ(differences(*reference(*green, d), *render(*green, d)), "");
    EXPECT_NE(differences(*redPixels, *render(*green, d)), "");
}

TEST(StretchedImageCache, StaysWithinItsBoundAndEmptiesOnAMemoryWarning) {
    CacheScope scope;
    const auto image = bubbleImage(UIColor::colorWithRed(0.6, 0.9, 0.4, 0.5));
    // At 3x, 250 pt wide and 40-139 pt tall: 0.36-1.25 MB a picture, far more than the bound all together.
    for (int tall = 40; tall < 140; ++tall)
        render(*image, Draw{.canvas = {260, 150}, .rect = CGRectMake(5, 5, 250, tall)});
    EXPECT_GT(StretchedImageCache::count(), 4u);
    EXPECT_LE(StretchedImageCache::byteCount(), StretchedImageCache::kByteLimit);
    // The most recent one is kept: drawing it again adds nothing and pushes nothing out.
    const std::size_t kept = StretchedImageCache::count(), bytes = StretchedImageCache::byteCount();
    render(*image, Draw{.canvas = {260, 150}, .rect = CGRectMake(5, 5, 250, 139)});
    EXPECT_EQ(StretchedImageCache::count(), kept);
    EXPECT_EQ(StretchedImageCache::byteCount(), bytes);

    // A picture above the per-picture bound is drawn in place, the same as before, and not kept.
    StretchedImageCache::clear();
    const Draw huge{.canvas = {375, 812}, .rect = CGRectMake(0, 0, 375, 812)};
    EXPECT_EQ(differences(*reference(*image, huge), *render(*image, huge)), "");
    EXPECT_EQ(StretchedImageCache::count(), 0u);

    render(*image, Draw{.rect = CGRectMake(10, 6, 90, 52)});
    ASSERT_EQ(StretchedImageCache::count(), 1u);
    MemoryPressure::relieve();
    EXPECT_EQ(StretchedImageCache::count(), 0u);
    EXPECT_EQ(StretchedImageCache::byteCount(), 0u);
}
