// Page dots.
#include "uikit/controls/UIPageControl.h"

#include "uikit/drawing/CGContext.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/views/UITouch.h"

#include <algorithm>

// Keeps a page count and a current page held between 0 and the last page, and draws one dot per
// page. Taps and code both change the page through setCurrentPage, which redraws only on a change;
// hidesForSinglePage is read only when the count is set.
void UIPageControl::setNumberOfPages(long n) {
    pages_ = std::max(0L, n);
    current_ = std::clamp(current_, 0L, std::max(0L, pages_ - 1));
    setHidden(hidesForSinglePage && pages_ <= 1);
    setNeedsDisplay();
}

void UIPageControl::setCurrentPage(long p) {
    long c = std::clamp(p, 0L, std::max(0L, pages_ - 1));
    if (c == current_)
        return;
    current_ = c;
    setNeedsDisplay();
}

void UIPageControl::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    // Read before the base class handles the touch's end, so the answer does not depend on what
    // that call does to the tracking state.
    bool inside = isTracking() && isTouchInside();
    UIControl::touchesEnded(touches, event);
    if (!inside || touches.empty())
        return;
    long before = current_;
    bool right = touches.front()->locationInView(this).x > bounds().size.width / 2;
    setCurrentPage(current_ + (right ? 1 : -1));
    if (current_ != before)
        sendActionsForControlEvents(UIControlEventValueChanged);
}

void UIPageControl::drawRect(CGRect rect) {
    auto* ctx = UIGraphicsGetCurrentContext();
    if (!ctx || pages_ == 0)
        return;
    double width = double(pages_) * 16;
    // A 7 pt dot sits in the middle of each 16 pt slot: 3 pages in a width of 100 start at 26 +
    // 4.5 = 30.5.
    double x = (rect.size.width - width) / 2 + 4.5;
    for (long i = 0; i < pages_; ++i, x += 16) {
        ctx->setFillColor(i == current_ ? currentPageIndicatorTintColor.value_or(UIColor::whiteColor())
                                        : pageIndicatorTintColor.value_or(UIColor::colorWithWhite(1, 0.3)));
        ctx->fillEllipseInRect(CGRectMake(x, rect.size.height / 2 - 3.5, 7, 7));
    }
}
