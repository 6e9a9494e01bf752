// Gradient layer drawing.
#include "uikit/drawing/CAGradientLayer.h"

#include "uikit/drawing/CGContext.h"

void CAGradientLayer::drawInContext(CGContext& ctx) {
    if (colors.empty())
        return;
    CGRect b = bounds();
    CGGradient g{colors, locations};
    CGSavedState saved(ctx);
    ctx.clipToRect(b);
    // Scales the unit points to the bounds: (0.5, 0) in a 200 by 100 box at the origin becomes
    // (100, 0). The flags extend the end colours beyond both points, so the clip above is what
    // confines them.
    ctx.drawLinearGradient(g, {b.origin.x + startPoint.x * b.size.width, b.origin.y + startPoint.y * b.size.height},
                           {b.origin.x + endPoint.x * b.size.width, b.origin.y + endPoint.y * b.size.height},
                           kCGGradientDrawsBeforeStartLocation | kCGGradientDrawsAfterEndLocation);
}
