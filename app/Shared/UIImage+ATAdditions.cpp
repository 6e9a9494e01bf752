// Upright photos and one-colour images.
#include "Shared/UIImage+ATAdditions.h"

#include "uikit/drawing/UIGraphics.h"

#include <numbers>

// Draws new bitmaps, either to bake a photo's orientation into its pixels or to fill an area with
// one colour. The first path builds a transform from the orientation in two steps, rotation and
// then mirroring, and draws the raw picture through it into a context of its own. The second uses
// the current image context, which has to be opened and closed in pairs. Both answer nullptr when
// no context can be had, so callers must check even after passing valid input.
UIImagePtr fixOrientation(const UIImagePtr& image) {
    if (!image || !image->CGImage())
        return image;
    const UIImageOrientation o = image->imageOrientation();
    if (o == UIImageOrientation::up)
        return image;
    const CGSize size = image->size();
    const double W = size.width, H = size.height;
    constexpr double pi = std::numbers::pi;
    CGAffineTransform t = CGAffineTransformIdentity;
    switch (o) {
        // Each new step is applied to the points before the earlier ones, so the picture is
        // rotated first and then moved back into view. For right with W = 3000 and H = 4000, a raw
        // point (x, y) lands on (y, 4000 - x).
        case UIImageOrientation::down:
        case UIImageOrientation::downMirrored:
            t = CGAffineTransformRotate(CGAffineTransformTranslate(t, W, H), pi);
            break;
        case UIImageOrientation::left:
        case UIImageOrientation::leftMirrored:
            t = CGAffineTransformRotate(CGAffineTransformTranslate(t, W, 0), pi / 2);
            break;
        case UIImageOrientation::right:
        case UIImageOrientation::rightMirrored:
            t = CGAffineTransformRotate(CGAffineTransformTranslate(t, 0, H), -pi / 2);
            break;
        default:
            break;
    }
    // Mirroring is added last and so acts first, on the raw picture. That is why the sideways
    // cases shift by H: before rotation the picture is H wide.
    switch (o) {
        case UIImageOrientation::upMirrored:
        case UIImageOrientation::downMirrored:
            t = CGAffineTransformScale(CGAffineTransformTranslate(t, W, 0), -1, 1);
            break;
        case UIImageOrientation::leftMirrored:
        case UIImageOrientation::rightMirrored:
            t = CGAffineTransformScale(CGAffineTransformTranslate(t, H, 0), -1, 1);
            break;
        default:
            break;
    }
    // A bitmap context with the origin at the bottom left, as the transform above expects.
    auto ctx = CGContext::createBitmapYUp(int(W), int(H));
    if (!ctx)
        return nullptr;
    ctx->concatCTM(t);
    bool sideways = o == UIImageOrientation::left || o == UIImageOrientation::leftMirrored ||
                    o == UIImageOrientation::right || o == UIImageOrientation::rightMirrored;
    // Sideways pictures are drawn with width and height swapped, since the rectangle is measured
    // before the rotation.
    ctx->drawCGImage(sideways ? CGRectMake(0, 0, H, W) : CGRectMake(0, 0, W, H), *image->CGImage());
    auto out = ctx->makeImage();
    return out ? UIImage::imageWithCGImage(out->CGImage(), 1, UIImageOrientation::up) : nullptr;
}

UIImagePtr UIImage_imageWithColor(const std::optional<UIColor>& color, CGSize size) {
    if (!color || size.width <= 0 || size.height <= 0)
        return nullptr;
    // Scale 0 means the screen's own scale; false keeps an alpha channel for translucent colours.
    UIGraphicsBeginImageContextWithOptions(size, false, 0);
    CGContext* ctx = UIGraphicsGetCurrentContext();
    if (!ctx) {
        // The context opened above is closed on this path too, to keep the calls paired.
        UIGraphicsEndImageContext();
        return nullptr;
    }
    ctx->setFillColor(*color);
    ctx->fillRect(CGRect{{0, 0}, size});
    UIImagePtr image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

UIImagePtr UIImage_imageWithColor(const std::optional<UIColor>& color) {
    return UIImage_imageWithColor(color, CGSizeMake(1, 1));
}
