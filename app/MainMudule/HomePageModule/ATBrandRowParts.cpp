// The shared parts of the brand and store rows.
#include "MainMudule/HomePageModule/ATBrandRowParts.h"

#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"

// Makes the small views that several rows share, so they look the same everywhere. The view
// functions return a new, unattached view on each call, and the caller adds and places it; the
// placeholder image is the one shared object, made on first use and returned by reference from
// then on.
const UIImagePtr& ATStoreLogoPlaceholder() {
    static const UIImagePtr image = UIImage_imageWithColor(UIColor_commonBackgroundColor());
    return image;
}

std::shared_ptr<UIImageView> ATStoreLogoView() {
    auto logo = std::make_shared<UIImageView>();
    logo->setBackgroundColor(UIColor_commonBackgroundColor());
    logo->setContentMode(UIViewContentMode::scaleAspectFit);
    logo->layer().setCornerRadius(8);
    // The corner radius does not cut the picture by itself; clipping makes it follow the rounded
    // corners.
    logo->setClipsToBounds(true);
    logo->setImage(ATStoreLogoPlaceholder());
    return logo;
}

std::shared_ptr<UIButton> ATStoreNavigateButton() {
    auto button = UIButton::buttonWithType(UIButtonType::custom);
    button->setTitle("导航", UIControlStateNormal);
    button->setTitleColor(UIColor_colorWithHexString("#FF7800", 1), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(13));
    button->setImage(UIImage::imageNamed("icon_common_cell_indicator_orange"), UIControlStateNormal);
    return button;
}

std::shared_ptr<UIButton> ATBrandIconButton(const std::string& title, const std::string& image) {
    auto button = UIButton::buttonWithType(UIButtonType::custom);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor_textBlackColor(), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(11));
    // Only the normal state is given a title, colour and image; UIKit buttons fall back to these
    // in their other states.
    button->setImage(UIImage::imageNamed(image), UIControlStateNormal);
    return button;
}
