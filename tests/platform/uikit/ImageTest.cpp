// Image codecs, orientation, resizing and loading by name.
#include "UikitTestSupport.h"
#include "foundation/MemoryPressure.h"
#include "foundation/NSBundle.h"
#include "support/TestSandbox.h"
#include "uikit/drawing/ImageCodec.h"
#include "uikit/drawing/UIGraphics.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// A 4 x 2 pixel image: left half red, right half blue.
UIImagePtr twoColourImage(double scale = 1) {
    // Sizes are divided by the scale because the context is measured in points: at scale 2 it is 2
    // x 1 pt, which still gives 4 x 2 pixels. Pixel checks on this picture therefore hold at any
    // scale.
    UIGraphicsBeginImageContextWithOptions({4 / scale, 2 / scale}, false, scale);
    auto* ctx = UIGraphicsGetCurrentContext();
    ctx->setFillColor(UIColor::redColor());
    ctx->fillRect(CGRectMake(0, 0, 2 / scale, 2 / scale));
    ctx->setFillColor(UIColor::blueColor());
    ctx->fillRect(CGRectMake(2 / scale, 0, 2 / scale, 2 / scale));
    auto img = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return img;
}

} // namespace

TEST(ImageCodec, PngRoundTripKeepsPixelsAndScale) {
    auto img = twoColourImage(2);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->size(), CGSizeMake(2, 1));
    auto png = UIImagePNGRepresentation(img);
    // The scale is handed in again on decoding, so the 4 x 2 pixels come back as 2 x 1 pt.
    auto back = UIImage::imageWithData(png, 2);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), CGSizeMake(2, 1));
    // pixelRGBA counts in pixels, not points, and packs red in the top byte and alpha in the
    // lowest. Pixel (3, 1) is thus the last one of the 4 x 2 bitmap, though the size reads 2 x 1.
    EXPECT_EQ(back->CGImage()->pixelRGBA(0, 0), 0xFF0000FFu);
    EXPECT_EQ(back->CGImage()->pixelRGBA(3, 1), 0x0000FFFFu);
}

TEST(ImageCodec, JpegQualityChangesTheRealByteLength) {
    // Noise gives the encoder detail to discard; a flat picture would compress to nearly the same
    // length at either quality.
    auto img = noisyImage(64, 64);
    auto high = UIImageJPEGRepresentation(img, 1.0), low = UIImageJPEGRepresentation(img, 0.1);
    ASSERT_FALSE(high.empty());
    EXPECT_LT(low.size() * 2, high.size());
    auto decoded = UIImage::imageWithData(high);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), CGSizeMake(64, 64));
}

TEST(ImageCodec, GifGivesEveryFrameAndItsTiming) {
    auto bytes = twoFrameGif();
    auto anim = UIImage::animatedImageWithGIFData(bytes);
    ASSERT_TRUE(anim);
    // Fatal on a mismatch, because the checks below index both frames.
    ASSERT_EQ(anim->images().size(), 2u);
    EXPECT_DOUBLE_EQ(anim->duration(), 0.5);
    EXPECT_EQ(anim->images()[0]->CGImage()->pixelRGBA(0, 0), 0xFF0000FFu);
    EXPECT_EQ(anim->images()[1]->CGImage()->pixelRGBA(1, 1), 0x0000FFFFu);
}

TEST(ImageCodec, MalformedBytesGiveNothing) {
    auto gif = twoFrameGif();
    auto png = UIImagePNGRepresentation(twoColourImage());
    auto jpeg = UIImageJPEGRepresentation(twoColourImage(), 0.5);
    for (auto* bytes : {&gif, &png, &jpeg}) {
        // Half of the bytes keeps each format's signature, so the data is recognised and the
        // decoder itself meets the early end.
        std::vector<std::uint8_t> cut(bytes->begin(), bytes->begin() + std::ptrdiff_t(bytes->size() / 2));
        auto img = UIImage::imageWithData(cut);
        // Truncated data either fails or decodes a partial picture; it never crashes or reads past the end.
        if (img) {
            EXPECT_GT(img->size().width, 0);
        }
    }
    // A frame that hangs over the canvas edge is read only where it lies on the canvas.
    auto shifted = UIImage::animatedImageWithGIFData(twoFrameGif(1, 1));
    ASSERT_TRUE(shifted);
    EXPECT_EQ(shifted->images()[1]->CGImage()->pixelRGBA(1, 1), 0x0000FFFFu);
    // Zero includes an alpha of 0: the corner the shifted frame does not cover is transparent, not
    // opaque black.
    EXPECT_EQ(shifted->images()[1]->CGImage()->pixelRGBA(0, 0), 0u);
    EXPECT_EQ(UIImage::imageWithData({}), nullptr);
    // The signature is complete, but the seven-byte screen descriptor that must follow it stops
    // after two bytes.
    EXPECT_EQ(UIImage::imageWithData({'G', 'I', 'F', '8', '9', 'a', 0, 0}), nullptr);
    EXPECT_EQ(UIImage::animatedImageWithGIFData({1, 2, 3}), nullptr);
}

TEST(UIImage, OrientationResizeAndCrop) {
    auto base = twoColourImage();
    // Orientation right: shown turned a quarter clockwise, so width and height swap and red ends up on top.
    auto turned = UIImage::imageWithCGImage(base->CGImage(), 1, UIImageOrientation::right);
    // The size already has the orientation applied, while the bitmap handed over is still 4 x 2
    // pixels.
    EXPECT_EQ(turned->size(), CGSizeMake(2, 4));
    // This moves the pixels themselves: source columns 0 and 1 (red) become rows 0 and 1, columns
    // 2 and 3 (blue) become rows 2 and 3. Hence (0, 0) is red and (1, 3) is blue in a bitmap 2
    // wide.
    auto upright = turned->uprightImage();
    ASSERT_TRUE(upright);
    EXPECT_EQ(upright->imageOrientation(), UIImageOrientation::up);
    EXPECT_EQ(upright->CGImage()->width(), 2);
    EXPECT_EQ(upright->CGImage()->pixelRGBA(0, 0), 0xFF0000FFu);
    EXPECT_EQ(upright->CGImage()->pixelRGBA(1, 3), 0x0000FFFFu);

    auto big = base->resizedImage({8, 4}, 1);
    EXPECT_EQ(big->CGImage()->width(), 8);
    // The far right column is probed because scaling may blend the colours near the seam at x = 4.
    EXPECT_EQ(big->CGImage()->pixelRGBA(7, 0), 0x0000FFFFu);
    // The rectangle spans x 2 to 7 and y 0 to 5; cut to the 4 x 2 picture, that leaves x 2 to 4
    // and y 0 to 2, the blue half.
    auto right = base->croppedImage(CGRectMake(2, 0, 5, 5)); // clipped to the image
    ASSERT_TRUE(right);
    EXPECT_EQ(right->size(), CGSizeMake(2, 2));
    EXPECT_EQ(right->CGImage()->pixelRGBA(0, 0), 0x0000FFFFu);
    // With no overlap at all the result is null, not an empty picture.
    EXPECT_EQ(base->croppedImage(CGRectMake(10, 10, 2, 2)), nullptr);
}

// An adopted surface is the bitmap itself, its pixels as drawn; one it cannot use is refused and let go of.
TEST(CGImage, AdoptsAnARGBSurfaceUncopiedAndRefusesOthers) {
    cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3, 2);
    cairo_t* cr = cairo_create(argb);
    cairo_set_source_rgba(cr, 0, 0, 1, 1);
    cairo_paint(cr);
    // The context holds its own reference to the surface, so it must go before the counts below
    // can come out right.
    cairo_destroy(cr);
    cairo_surface_reference(argb); // held by the test to compare
    // Adoption takes over one of the two references. Dropping the image gives that one back, which
    // leaves the count of 1 checked below.
    auto adopted = CGImage::adoptSurface(argb);
    ASSERT_TRUE(adopted);
    EXPECT_EQ(adopted->surface(), argb);
    EXPECT_EQ(adopted->pixelRGBA(2, 1), 0x0000FFFFu);
    adopted.reset();
    EXPECT_EQ(cairo_surface_get_reference_count(argb), 1u);
    cairo_surface_destroy(argb);

    for (cairo_format_t format : {CAIRO_FORMAT_A8, CAIRO_FORMAT_RGB24}) {
        cairo_surface_t* other = cairo_image_surface_create(format, 3, 2);
        // The extra reference keeps the surface alive after the refusal, so that its count can
        // still be read.
        cairo_surface_reference(other);
        EXPECT_FALSE(CGImage::adoptSurface(other)) << format;
        EXPECT_EQ(cairo_surface_get_reference_count(other), 1u) << "the caller's reference is released";
        cairo_surface_destroy(other);
    }
    EXPECT_FALSE(CGImage::adoptSurface(nullptr));
}

// Points the main bundle at a sandbox folder, so that imageNamed finds just the pictures a test
// writes there. Tests write before they ask for a name, since a loaded picture stays cached.
class NamedImages : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = sandbox_.path("bundle");
        std::filesystem::create_directories(dir_ + "/images");
        // Copied into a string before setenv, which may invalidate the pointer getenv returned. An
        // unset variable is saved as an empty string.
        saved_ = std::getenv("QUILLORY_RESOURCES") ? std::getenv("QUILLORY_RESOURCES") : "";
        setenv("QUILLORY_RESOURCES", dir_.c_str(), 1);
        // Must follow setenv, so that the bundle is reloaded with the sandbox path in place;
        // TearDown keeps the same order when it restores the variable.
        NSBundle::mainBundle().reload();
    }
    void TearDown() override {
        if (saved_.empty())
            unsetenv("QUILLORY_RESOURCES");
        else
            setenv("QUILLORY_RESOURCES", saved_.c_str(), 1);
        NSBundle::mainBundle().reload();
    }
    void write(const std::string& name, const UIImagePtr& img) {
        auto bytes = UIImagePNGRepresentation(img);
        std::ofstream(dir_ + "/images/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    TestSandbox sandbox_;
    ScopedScreen screen_{ScreenProfile{}};
    std::string dir_, saved_;
};

TEST_F(NamedImages, PicksTheScreenScaleFirstAndStandsInForMissingNames) {
    // 4 x 2 pixels at 2x and 6 x 3 pixels at 3x both make 2 x 1 pt, so it is the scale, not the
    // size, that tells which file was picked.
    write("icon@2x.png", twoColourImage());
    write("icon@3x.png", noisyImage(6, 3));
    auto icon = UIImage::imageNamed("icon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->scale(), 3);
    EXPECT_EQ(icon->size(), CGSizeMake(2, 1));
    EXPECT_FALSE(icon->isPlaceholder());
    {
        // Replaces the fixture's screen until the block ends. The 3x picture was already loaded
        // under this name, so the lookup must also take the current screen scale into account.
        ScopedScreen twoX(ScreenProfile::phone(375, false));
        EXPECT_EQ(UIImage::imageNamed("icon")->scale(), 2);
    }
    // An unknown name gives a placeholder, not null, so callers that need to know must ask
    // isPlaceholder.
    auto missing = UIImage::imageNamed("no_such_image");
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->isPlaceholder());
    EXPECT_EQ(missing->size(), UIImage::kPlaceholderSize);
    EXPECT_TRUE(UIImage::imageNamed("../etc/passwd")->isPlaceholder());
}

TEST_F(NamedImages, AMemoryWarningLetsGoOfPicturesNobodyHoldsAndKeepsTheOthers) {
    write("shown@3x.png", twoColourImage());
    write("unused@3x.png", noisyImage(6, 3));
    auto shown = UIImage::imageNamed("shown");
    // Held weakly, so after this statement no strong reference is left in the test, unlike "shown"
    // above.
    std::weak_ptr<const UIImage> unused = UIImage::imageNamed("unused");
    ASSERT_FALSE(unused.expired()); // the cache holds it
    MemoryPressure::relieve();
    EXPECT_TRUE(unused.expired());
    // Compares pointers: had the cache lost track of the held picture, a second decode would give
    // a different object.
    EXPECT_EQ(UIImage::imageNamed("shown"), shown) << "a picture still held keeps its identity";
}

TEST_F(NamedImages, StretchesThePicturesTheFolderListsAndKeepsTheirCorners) {
    // A 3 x 3 pt picture: a red ring 1 pt wide around a blue middle.
    UIGraphicsBeginImageContextWithOptions({3, 3}, false, 3);
    UIGraphicsGetCurrentContext()->setFillColor(UIColor::redColor());
    UIGraphicsGetCurrentContext()->fillRect(CGRectMake(0, 0, 3, 3));
    UIGraphicsGetCurrentContext()->setFillColor(UIColor::blueColor());
    UIGraphicsGetCurrentContext()->fillRect(CGRectMake(1, 1, 1, 1));
    auto ring = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    write("bubble@3x.png", ring);
    write("bad@3x.png", ring);
    // Entries are keyed by the name without its scale suffix. "bad" has a string where a number
    // belongs, and it must not spoil the valid entry beside it.
    std::ofstream(dir_ + "/images/capinsets.json") << R"({"bubble": [1, 1, 1, 1], "bad": [1, "x", 1, 1]})";

    auto bubble = UIImage::imageNamed("bubble");
    EXPECT_EQ(bubble->capInsets(), (UIEdgeInsets{1, 1, 1, 1}));
    EXPECT_EQ(UIImage::imageNamed("bad")->capInsets(), UIEdgeInsetsZero)
        << "an entry of the wrong shape stretches nothing";

    // Drawn 30 x 6 pt: the ring stays 1 pt wide, the middle stretches; a plain stretch would make the ring 10 pt wide.
    auto draw = [&](CGSize size) {
        // Drawn at scale 3, so a point at (x, y) is probed at pixel (3x, 3y).
        UIGraphicsBeginImageContextWithOptions(size, false, 3);
        bubble->drawInRect(CGRectMake(0, 0, size.width, size.height));
        auto out = UIGraphicsGetImageFromCurrentImageContext();
        UIGraphicsEndImageContext();
        return out;
    };
    auto wide = draw({30, 6});
    // Red sits in bits 24 to 31 and blue in bits 8 to 15. The loose limits let slightly blended
    // pixels pass.
    auto isBlue = [](std::uint32_t rgba) { return (rgba >> 8 & 0xFF) > 200 && (rgba >> 24) < 60; };
    auto isRed = [](std::uint32_t rgba) { return (rgba >> 24) > 200 && (rgba >> 8 & 0xFF) < 60; };
    // Pixel (15, 9) is 5 pt across and 3 pt down, beyond the 1 pt caps on both axes.
    EXPECT_TRUE(isBlue(wide->CGImage()->pixelRGBA(15, 9))) << "5 pt in: a plain stretch would still be ring";
    EXPECT_TRUE(isBlue(wide->CGImage()->pixelRGBA(45, 9)));
    EXPECT_TRUE(isRed(wide->CGImage()->pixelRGBA(1, 1)));
    // Halfway across but only a third of a point down: the top edge stretches sideways and keeps
    // its height.
    EXPECT_TRUE(isRed(wide->CGImage()->pixelRGBA(45, 1)));
    // Smaller than both caps: drawn without overlapping slices (and without failing).
    auto tiny = draw({1, 1});
    EXPECT_TRUE(tiny);
}

TEST_F(NamedImages, DecodesAPictureOnceUntilTheCacheIsCleared) {
    write("badge@3x.png", twoColourImage());
    auto first = UIImage::imageNamed("badge");
    EXPECT_EQ(UIImage::imageNamed("badge"), first) << "the second ask shares the decoded picture";
    EXPECT_EQ(UIImage::imageNamed("badge")->name(), "badge");

    // Bundle pictures do not change while the app runs; a rewritten file is read after the cache is cleared.
    write("badge@3x.png", noisyImage(6, 3));
    // The file on disk is already different here, so getting the same object shows that the cache
    // answers without reading it again.
    EXPECT_EQ(UIImage::imageNamed("badge"), first);
    UIImage::clearNamedImageCache();
    auto rewritten = UIImage::imageNamed("badge");
    EXPECT_NE(rewritten, first);
    // 6 x 3 pixels at 3x give 2 x 1 pt; the earlier 4 x 2 picture would have measured 4/3 x 2/3
    // pt, so the size proves the new file was read.
    EXPECT_EQ(rewritten->size(), CGSizeMake(2, 1));
}
