// The primary button and the gradient image both gradient buttons use.
#include "Shared/ATGradientButton.h"

#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "uikit/drawing/UIGraphics.h"

// Styles a button by state and also offers a separate gradient painter. Title colours and font are
// set at construction, but backgrounds wait for the first layout, so a corner radius set in
// between still counts. The painter is static and touches no button state.
ATGradientButton::ATGradientButton(CGRect frame) : UIButton(frame) {
    setTitleColor(UIColor_textBlackColor(), UIControlStateNormal);
    setTitleColor(UIColor_textDarkGrayColor(), UIControlStateHighlighted);
    setTitleColor(UIColor_textLightGrayColor(), UIControlStateDisabled);
    titleLabel()->setFont(UIFont::systemFontOfSize(16));
}

void ATGradientButton::layoutSubviews() {
    UIButton::layoutSubviews();
    configBackgroundImage();
}

void ATGradientButton::configBackgroundImage() {
    // Layout runs many times, and this flag keeps later passes from rebuilding the images.
    // Clearing it through setIsConfigImage(false) makes the next layout apply the current radius.
    if (configured_)
        return;
    configured_ = true;
    setBackgroundImage(UIImage_imageWithColor(UIColor_buttonDisableBackgroundColor()), UIControlStateDisabled);
    setBackgroundImage(UIImage_imageWithColor(UIColor_buttonNormalBackgroundColor()), UIControlStateNormal);
    setBackgroundImage(UIImage_imageWithColor(UIColor_buttonHighlightedBackgroundColor()), UIControlStateHighlighted);
    // Clipping is what makes the corner radius cut the background images too.
    layer().setMasksToBounds(true);
    layer().setBorderColor(UIColor::clearColor());
    layer().setCornerRadius(cornerRadius_ > 0 ? cornerRadius_ : 6);
}

UIImagePtr ATGradientButton::createImageWithSize(CGSize size, const std::vector<UIColor>& colors,
                                                 const std::vector<double>& percentage, int type) {
    if (colors.empty() || size.width <= 0 || size.height <= 0)
        return nullptr;
    const double W = size.width, H = size.height;
    // The default axis is the falling diagonal, and the switch replaces it for the other types.
    // For 100 x 40, type 4 runs from (0, 40) to (100, 0).
    CGPoint start{0, 0}, end{W, H};
    switch (type) {
        case 1:
            start = {W / 2, 0};
            end = {W / 2, H};
            break;
        case 2:
            start = {0, H / 2};
            end = {W, H / 2};
            break;
        case 4:
            start = {0, H};
            end = {W, 0};
            break;
        default:
            break;
    }
    UIGraphicsBeginImageContextWithOptions(size, true, 1);
    CGContext* ctx = UIGraphicsGetCurrentContext();
    if (!ctx) {
        // The context begun above must be ended on this path too, or the graphics stack stays
        // unbalanced.
        UIGraphicsEndImageContext();
        return nullptr;
    }
    // The flags carry the first and last colours past the ends of the axis.
    ctx->drawLinearGradient(CGGradient{colors, percentage}, start, end,
                            kCGGradientDrawsBeforeStartLocation | kCGGradientDrawsAfterEndLocation);
    UIImagePtr image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}
