// Colour texts and the palette, the app's faces, one-colour images, upright photos and JPEG limits.
#include "Shared/ATImageHelper.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIFont+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "platform/uikit/UikitTestSupport.h"
#include "uikit/drawing/UIGraphics.h"

#include <gtest/gtest.h>

namespace {

// Channels are given as 0 to 255, but alpha as 0 to 1.
UIColor rgba(double r, double g, double b, double a) {
    return UIColor::colorWithRed(r / 255, g / 255, b / 255, a);
}

// Random-looking pixels that JPEG cannot squeeze much.
UIImagePtr photo(int w, int h) {
    auto ctx = CGContext::createBitmap(CGSizeMake(w, h), 1, true);
    // A fixed seed draws the same picture on each run, so the byte counts tested below do not vary
    // by chance.
    unsigned seed = 7;
    for (int y = 0; y < h; y += 4)
        for (int x = 0; x < w; x += 4) {
            // Unsigned arithmetic wraps on overflow by definition, which this generator relies on.
            seed = seed * 1103515245 + 12345;
            // The three channels come from bits 8 and up. The lowest bits of such a generator
            // repeat in short cycles and would give a regular, easily compressed pattern.
            ctx->setFillColor(
                UIColor::colorWithRed((seed >> 8 & 255) / 255.0, (seed >> 16 & 255) / 255.0, (seed >> 24) / 255.0, 1));
            ctx->fillRect(CGRectMake(x, y, 4, 4));
        }
    return ctx->makeImage();
}

} // namespace

TEST(UIColorATAdditions, HexTextForms) {
    const UIColor yellow = rgba(0xFF, 0xD1, 0x01, 1);
    struct Case {
        const char* text;
        // Empty means that the text was refused, which is different from being read as black.
        std::optional<UIColor> expected;
    };
    // After trimming and dropping the prefix, lengths 3, 4, 6 and 8 are accepted; 0, 5 and 7 are
    // refused. Short forms double each digit, so the 8 in "#F008" becomes 0x88 = 136, the alpha.
    // Bad digits do not refuse a text of the right length: "GG" reads as 0.
    const Case cases[] = {
        {"#FFD101", yellow},
        {"ffd101", yellow},
        {"  0xffd101 \n", yellow},
        {"FFD10180", rgba(0xFF, 0xD1, 0x01, 128 / 255.0)},
        {"#FFF", UIColor::colorWithRed(1, 1, 1, 1)},
        {"#F008", UIColor::colorWithRed(1, 0, 0, 136 / 255.0)},
        {"#12345", std::nullopt},
        {"", std::nullopt},
        {"#GGGGGG", UIColor::colorWithRed(0, 0, 0, 1)},
        {"#1G2233", rgba(0x01, 0x22, 0x33, 1)}, // a pair reads up to its first bad digit
        // Unicode white space and line breaks are trimmed: ideographic space, no-break space, line separator.
        {"\u3000#FFD101\u3000", yellow},
        {"\u00A0ffd101\u2028\r\n", yellow},
        {"\u3000\u3000", std::nullopt},
        // Lengths count UTF-16 units: three Chinese characters are three (non-hexadecimal) digits.
        {"#中文字", UIColor::colorWithRed(0, 0, 0, 1)},
        {"#FF中D101", std::nullopt},        // seven units
        {"#FF😀01", rgba(0xFF, 0, 0x01, 1)}, // a surrogate pair is two units
    };
    for (const auto& c : cases) {
        auto got = UIColor_colorWithHexString(c.text);
        // Stops at a mismatch, so that the comparison below never reads an empty expected value.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.text;
        if (got) {
            EXPECT_EQ(*got, *c.expected) << c.text << " gave " << got->description();
        }
    }
    EXPECT_EQ(UIColor_colorWithHexString("#FFC300", 0.5), UIColor_buttonHighlightedBackgroundColor());
    EXPECT_EQ(UIColor_colorWithHexString("#FFC300", 0.5), rgba(0xFF, 0xC3, 0, 0.5));
    // The form with an alpha argument returns a colour in any case: three digits, which the other
    // form accepts, and five both give the clear colour here.
    EXPECT_EQ(UIColor_colorWithHexString("#FFF", 0.5), UIColor::clearColor());
    // Both prefixes are removed when "0X" stands before "#".
    EXPECT_EQ(UIColor_colorWithHexString("0X#FFC300", 0.5), UIColor_colorWithHexString("#FFC300", 0.5));
    EXPECT_EQ(UIColor_colorWithHexString("FFC30", 0.5), UIColor::clearColor());
    EXPECT_EQ(UIColor_colorWithHexString("\u3000#FFC300\n", 0.5), rgba(0xFF, 0xC3, 0, 0.5));
    // Six units are the right length, so they read as black with the given alpha and not as the
    // clear colour.
    EXPECT_EQ(UIColor_colorWithHexString("#中文字中文字", 0.5), rgba(0, 0, 0, 0.5));
    EXPECT_EQ(UIColor_colorWithHex(0x0066CC), UIColor_textLinkColor());
    EXPECT_EQ(UIColor_mainColor(), yellow);
    EXPECT_EQ(UIColor_badgeBackgroundColor(), rgba(0xEB, 0x4D, 0x3C, 1));
}

TEST(UIColorATAdditions, AlphaOfAColourAndRandomColours) {
    UIColor dim = UIColor_colorWithColor(UIColor::blackColor(), 0.4f);
    // Black stays a grey-space colour with one white value; only its alpha is replaced.
    EXPECT_EQ(dim.space(), UIColor::Space::gray);
    // The argument is a float, and 0.4f is not exactly 0.4, hence the tolerance. The 0.5 further
    // down is exact and can be compared directly.
    EXPECT_NEAR(dim.alpha(), 0.4, 1e-6);
    EXPECT_EQ(UIColor_colorWithColor(UIColor::whiteColor(), 0.3f).white(), 1);
    UIColor other = UIColor_colorWithColor(UIColor_mainColor(), 0.5f);
    EXPECT_EQ(other, UIColor_mainColor().colorWithAlphaComponent(0.5));
    // The colours are random, so many draws are checked against fixed bounds: red goes up to 254
    // of 255, and the colour is opaque.
    for (int i = 0; i < 50; ++i) {
        UIColor c = UIColor_randomColor();
        EXPECT_LE(c.red(), 254 / 255.0 + 1e-9);
        EXPECT_EQ(c.alpha(), 1);
    }
}

TEST(UIFontATAdditions, FacesMapToInstalledWeights) {
    auto regular = UIFont_at_regularFontOfSize(14), bold = UIFont_at_boldFontOfSize(14),
         light = UIFont_at_lightFontOfSize(9);
    ASSERT_TRUE(regular && bold && light);
    // The font keeps the name it was asked for, while its family, checked below, is the installed
    // one that really draws the text.
    EXPECT_EQ(regular->fontName(), "Morvane-Regular");
    EXPECT_EQ(bold->cssWeight(), 700);
    EXPECT_EQ(light->cssWeight(), 300);
    EXPECT_EQ(light->pointSize(), 9);
    EXPECT_EQ(regular->familyName(), "Noto Sans CJK SC");
    // An unknown face gives no font at all, not a substitute, so callers have to check the result.
    EXPECT_FALSE(UIFont::fontWithName("NoSuchFace", 12).has_value());
}

TEST(UIImageATAdditions, OneColourImages) {
    // This screen has a scale of 3, which the new image takes over, as the scale check below
    // shows.
    ScopedScreen screen{ScreenProfile{}};
    auto img = UIImage_imageWithColor(UIColor_mainColor(), CGSizeMake(2, 3));
    ASSERT_TRUE(img);
    EXPECT_EQ(img->size(), CGSizeMake(2, 3));
    EXPECT_EQ(img->scale(), 3);
    EXPECT_EQ(pixelAt(*img, 1, 2), 0xFFD101FFu);
    EXPECT_EQ(UIImage_imageWithColor(UIColor_mainColor())->size(), CGSizeMake(1, 1));
    // A size with a zero side gives no image, and neither does a missing colour; callers get null
    // in both cases.
    EXPECT_EQ(UIImage_imageWithColor(UIColor_mainColor(), CGSizeMake(0, 5)), nullptr);
    EXPECT_EQ(UIImage_imageWithColor(std::nullopt, CGSizeMake(5, 5)), nullptr);
}

TEST(UIImageATAdditions, FixOrientationTurnsAnUprightPhotoUpright) {
    // A stored landscape bitmap, top half red and bottom half blue, taken with the phone held upright.
    auto ctx = CGContext::createBitmap(CGSizeMake(6, 4), 1);
    ctx->setFillColor(UIColor::redColor());
    ctx->fillRect(CGRectMake(0, 0, 6, 2));
    ctx->setFillColor(UIColor::blueColor());
    ctx->fillRect(CGRectMake(0, 2, 6, 2));
    auto stored = ctx->makeImage();
    // The pixels stay as stored, 6 x 4; the orientation only tells how to turn them for display.
    auto taken = UIImage::imageWithCGImage(stored->CGImage(), 1, UIImageOrientation::right);
    auto fixed = fixOrientation(taken);
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->imageOrientation(), UIImageOrientation::up);
    // A quarter turn swaps the sides: 6 x 4 becomes 4 x 6, now in the pixels themselves.
    EXPECT_EQ(fixed->CGImage()->width(), 4);
    EXPECT_EQ(fixed->CGImage()->height(), 6);
    // Turned a quarter clockwise: the stored top (red) is now on the right.
    EXPECT_EQ(fixed->CGImage()->pixelRGBA(3, 3), 0xFF0000FFu);
    EXPECT_EQ(fixed->CGImage()->pixelRGBA(0, 3), 0x0000FFFFu);
    // The same picture as the platform's own upright drawing.
    auto drawn = taken->uprightImage();
    // Compares all 24 pixels, so a shift by one column at the border of the colours would show as
    // well.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(fixed->CGImage()->pixelRGBA(x, y), drawn->CGImage()->pixelRGBA(x, y));
    auto up = UIImage::imageWithCGImage(stored->CGImage());
    // An image that is already upright comes back as the same object, without being redrawn.
    EXPECT_EQ(fixOrientation(up), up);
}

TEST(ATImageHelper, CompressesToTheLimit) {
    auto img = photo(400, 300);
    // The same quality as the helper's first try; the comparison with a large limit below relies
    // on the two encodings being equal.
    auto first = UIImageJPEGRepresentation(img, 0.82);
    // Makes sure that the picture is over the limit at first, as otherwise nothing would need
    // shrinking.
    ASSERT_GT(first.size(), 20 * 1024u);
    auto small = ATImageHelper::at_compressImage(img, 20);
    EXPECT_LE(small.size(), 20 * 1024u);
    EXPECT_GT(small.size(), 5 * 1024u); // shrunk near the limit, not to nothing
    auto decoded = UIImage::imageWithData(small);
    ASSERT_TRUE(decoded);
    // The limit is met with fewer pixels, not by lower quality alone.
    EXPECT_LT(decoded->size().width, 400);
    // Whole-pixel sizes cannot keep 4:3 exactly, so a small difference is allowed.
    EXPECT_NEAR(decoded->size().width / decoded->size().height, 4.0 / 3, 0.05);
    // Already within the limit: the first encoding itself.
    EXPECT_EQ(ATImageHelper::at_compressImage(img, 100000), first);
    // A limit nothing can meet ends without looping for ever.
    EXPECT_FALSE(ATImageHelper::at_compressImage(img, 0).empty());
    // The second way is given a wider limit, 60 KB, which it has to meet for this picture.
    auto byQuality = ATImageHelper::at_compressByQuality(img, 60);
    EXPECT_LE(byQuality.size(), 60 * 1024u);
    // A missing image gives empty data.
    EXPECT_TRUE(ATImageHelper::at_compressImage(nullptr, 10).empty());
}

TEST(ATImageHelper, CutsTheCentredSquare) {
    auto ctx = CGContext::createBitmap(CGSizeMake(30, 10), 1);
    ctx->setFillColor(UIColor::redColor());
    ctx->fillRect(CGRectMake(0, 0, 30, 10));
    ctx->setFillColor(UIColor::greenColor());
    // Only the middle third is green, exactly the 10 x 10 square that a centred cut of a 30 x 10
    // image takes.
    ctx->fillRect(CGRectMake(10, 0, 10, 10));
    auto out = ATImageHelper::at_cutCenterImage(ctx->makeImage(), CGSizeMake(20, 20));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->size(), CGSizeMake(20, 20));
    // Points near two opposite corners are both green: the square was cut out first and then
    // enlarged to 20 x 20. Squeezing the whole image would leave red at the sides.
    EXPECT_EQ(out->CGImage()->pixelRGBA(1, 1), 0x00FF00FFu);
    EXPECT_EQ(out->CGImage()->pixelRGBA(18, 18), 0x00FF00FFu);
}
