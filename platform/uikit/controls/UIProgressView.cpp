// Progress bar value and drawing.
#include "uikit/controls/UIProgressView.h"

#include "uikit/drawing/CGContext.h"
#include "uikit/drawing/UIGraphics.h"

#include <algorithm>

// Stores a progress clamped to 0 to 1 and redraws only when it changes; drawing fills the whole
// rectangle with the track colour and then the left part over it, so 0.25 in a width of 200 covers
// 50.
void UIProgressView::setProgress(float p, bool) {
    float c = std::clamp(p, 0.0f, 1.0f);
    if (c == progress_)
        return;
    progress_ = c;
    setNeedsDisplay();
}

void UIProgressView::drawRect(CGRect rect) {
    auto* ctx = UIGraphicsGetCurrentContext();
    if (!ctx)
        return;
    ctx->setFillColor(trackTintColor.value_or(UIColor::colorWithWhite(0.85, 1)));
    ctx->fillRect(rect);
    ctx->setFillColor(progressTintColor.value_or(tintColor().value_or(UIColor::blueColor())));
    ctx->fillRect(CGRectMake(0, 0, rect.size.width * progress_, rect.size.height));
}
