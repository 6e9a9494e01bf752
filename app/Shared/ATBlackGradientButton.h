// A dark button with a left-to-right gradient background, set up once at the first layout from the size then.
// Main thread only.
#pragma once

#include "uikit/controls/UIButton.h"

class ATBlackGradientButton : public UIButton {
public:
    explicit ATBlackGradientButton(CGRect frame = CGRectZero);
    static std::shared_ptr<ATBlackGradientButton> create(CGRect frame = CGRectZero) {
        return std::make_shared<ATBlackGradientButton>(frame);
    }
    const char* className() const override { return "ATBlackGradientButton"; }

    bool isConfigImage() const { return configured_; }
    void setIsConfigImage(bool c) { configured_ = c; }
    // Builds the backgrounds from the current bounds; acts only the first time.
    void configBackgroundImage();
    // See ATGradientButton::createImageWithSize.
    static UIImagePtr createImageWithSize(CGSize size, const std::vector<UIColor>& gradientColors,
                                          const std::vector<double>& percentage, int gradientType);

    void layoutSubviews() override;

private:
    bool configured_ = false;
};
