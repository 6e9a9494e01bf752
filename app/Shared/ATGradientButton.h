// The primary action button of forms and dialogs: yellow background images per state, dark title, rounded
// corners. Backgrounds and the corner radius are set up once, at the first layout, from the settings then.
// Main thread only.
#pragma once

#include "uikit/controls/UIButton.h"

class ATGradientButton : public UIButton {
public:
    explicit ATGradientButton(CGRect frame = CGRectZero);
    static std::shared_ptr<ATGradientButton> create(CGRect frame = CGRectZero) {
        return std::make_shared<ATGradientButton>(frame);
    }
    const char* className() const override { return "ATGradientButton"; }

    // Corner radius to use; 0 or less means 6. Read at the first layout only.
    double mCornerRadius() const { return cornerRadius_; }
    void setMCornerRadius(double r) { cornerRadius_ = r; }
    bool isConfigImage() const { return configured_; }
    void setIsConfigImage(bool c) { configured_ = c; }

    // Sets the background images, the clipping and the corner radius; acts only the first time.
    void configBackgroundImage();
    // An opaque image of `size` (scale 1) with a linear gradient through the colours at the locations; type 1 top
    // to bottom, 2 left to right, 4 bottom-left to top-right, other top-left to bottom-right. nullptr for an
    // empty size or no colours.
    static UIImagePtr createImageWithSize(CGSize size, const std::vector<UIColor>& gradientColors,
                                          const std::vector<double>& percentage, int gradientType);

    void layoutSubviews() override;

private:
    double cornerRadius_ = 0;
    bool configured_ = false;
};
