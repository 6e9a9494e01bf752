// A spinner: shown while animating (or always, without hidesWhenStopped), drawn as twelve spokes in its colour.
// Main thread only.
#pragma once

#include "uikit/views/UIView.h"

enum class UIActivityIndicatorViewStyle { whiteLarge, white, gray, medium, large };

class UIActivityIndicatorView : public UIView {
public:
    explicit UIActivityIndicatorView(UIActivityIndicatorViewStyle style = UIActivityIndicatorViewStyle::white);
    const char* className() const override { return "UIActivityIndicatorView"; }
    UIActivityIndicatorViewStyle style() const { return style_; }
    UIColor color() const { return color_; }
    void setColor(const UIColor& c) {
        color_ = c;
        setNeedsDisplay();
    }
    bool hidesWhenStopped = true;
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    CGSize intrinsicContentSize() const override;
    void drawRect(CGRect rect) override;

private:
    UIActivityIndicatorViewStyle style_;
    UIColor color_;
    bool animating_ = false;
};
