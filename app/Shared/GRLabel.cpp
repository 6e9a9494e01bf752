// Vertically aligned text.
#include "Shared/GRLabel.h"

void GRLabel::setVerticalAlignment(std::int32_t a) {
    verticalAlignment_ = a;
    // drawTextInRect asks for the aligned rectangle each time it runs, so a redraw is enough to
    // move the text.
    setNeedsDisplay();
}

CGRect GRLabel::textRectForBounds(CGRect bounds, int numberOfLines) const {
    CGRect r = UILabel::textRectForBounds(bounds, numberOfLines);
    switch (verticalAlignment_) {
        case top:
            r.origin.y = bounds.origin.y;
            break;
        case bottom:
            r.origin.y = bounds.origin.y + bounds.size.height - r.size.height;
            break;
        default:
            // Any value outside the enum lands here too. A text 20 high in bounds 44 high starts
            // 12 below their top.
            r.origin.y = bounds.origin.y + (bounds.size.height - r.size.height) / 2;
            break;
    }
    return r;
}

void GRLabel::drawTextInRect(CGRect rect) {
    UILabel::drawTextInRect(textRectForBounds(rect, numberOfLines()));
}
