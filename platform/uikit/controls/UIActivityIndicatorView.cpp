// Spinner state and drawing.
#include "uikit/controls/UIActivityIndicatorView.h"

#include "uikit/drawing/CGContext.h"
#include "uikit/drawing/UIGraphics.h"

#include <cmath>

// Draws a spinner as a ring of twelve dots that fade from faint to solid, in a size and starting
// colour fixed by the style. Starting and stopping flip a flag and the hidden state; the drawing
// does not read that flag.
UIActivityIndicatorView::UIActivityIndicatorView(UIActivityIndicatorViewStyle style)
    : UIView(CGRectZero), style_(style),
      color_(style == UIActivityIndicatorViewStyle::gray || style == UIActivityIndicatorViewStyle::medium ||
                     style == UIActivityIndicatorViewStyle::large
                 ? UIColor::grayColor()
                 : UIColor::whiteColor()) {
    setOpaque(false);
    // A virtual call in a constructor reaches this class's version, so a subclass's own size is
    // not used here.
    CGSize s = intrinsicContentSize();
    setFrame(CGRectMake(0, 0, s.width, s.height));
    setHidden(hidesWhenStopped);
}

CGSize UIActivityIndicatorView::intrinsicContentSize() const {
    bool large = style_ == UIActivityIndicatorViewStyle::whiteLarge || style_ == UIActivityIndicatorViewStyle::large;
    return large ? CGSize{37, 37} : CGSize{20, 20};
}

void UIActivityIndicatorView::startAnimating() {
    animating_ = true;
    setHidden(false);
}

void UIActivityIndicatorView::stopAnimating() {
    animating_ = false;
    if (hidesWhenStopped)
        setHidden(true);
}

void UIActivityIndicatorView::drawRect(CGRect rect) {
    auto* ctx = UIGraphicsGetCurrentContext();
    if (!ctx)
        return;
    CGPoint c{CGRectGetMidX(rect), CGRectGetMidY(rect)};
    double r = std::min(rect.size.width, rect.size.height) / 2;
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        // Dividing by 11 makes the last dot fully opaque: dot 0 gets 0.25 and dot 11 gets 1. In a
        // 20-point square r is 10, so dots 2.6 wide sit 7 from the centre.
        double alpha = 0.25 + 0.75 * (i / 11.0);
        ctx->setFillColor(UIColor::colorWithRed(color_.red(), color_.green(), color_.blue(), alpha));
        double x = c.x + std::cos(a) * r * 0.7, y = c.y + std::sin(a) * r * 0.7;
        ctx->fillEllipseInRect(CGRectMake(x - r * 0.13, y - r * 0.13, r * 0.26, r * 0.26));
    }
}
