// The dark gradient button.
#include "Shared/ATBlackGradientButton.h"

#include "Shared/ATGradientButton.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"

// Shows a white title on a dark gradient. The gradient is drawn as an image of the button's size,
// so it is made at the first layout and not in the constructor. ATGradientButton does the drawing.
ATBlackGradientButton::ATBlackGradientButton(CGRect frame) : UIButton(frame) {
    setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    setTitleColor(*UIColor_colorWithHexString("999999"), UIControlStateHighlighted);
    setTitleColor(UIColor_textDarkGrayColor(), UIControlStateDisabled);
    titleLabel()->setFont(UIFont::systemFontOfSize(16));
}

void ATBlackGradientButton::layoutSubviews() {
    UIButton::layoutSubviews();
    configBackgroundImage();
}

UIImagePtr ATBlackGradientButton::createImageWithSize(CGSize size, const std::vector<UIColor>& colors,
                                                      const std::vector<double>& percentage, int type) {
    return ATGradientButton::createImageWithSize(size, colors, percentage, type);
}

void ATBlackGradientButton::configBackgroundImage() {
    // Layout can run many times; the images are made from the bounds of the first pass and kept.
    if (configured_)
        return;
    configured_ = true;
    // Each text must parse as a colour, because dereferencing an empty optional is undefined.
    const std::vector<UIColor> colours{*UIColor_colorWithHexString("3C3B40"), *UIColor_colorWithHexString("29282E")};
    const std::vector<double> locations{0.5, 1};
    // A button first laid out with an empty size gets no gradient (nothing to draw), only the disabled colour.
    UIImagePtr normal = createImageWithSize(bounds().size, colours, locations, 2);
    // The same gradient as the normal state, so a press shows in the title colour alone.
    UIImagePtr pressed = createImageWithSize(bounds().size, colours, locations, 2);
    setBackgroundImage(UIImage_imageWithColor(UIColor_colorWithHexString("E0E0E0")), UIControlStateDisabled);
    setBackgroundImage(normal, UIControlStateNormal);
    setBackgroundImage(pressed, UIControlStateHighlighted);
}
