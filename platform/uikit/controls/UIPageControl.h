// Page dots: numberOfPages dots with the current one highlighted; a tap left or right of the centre moves one
// page and sends value-changed. Main thread only.
#pragma once

#include "uikit/controls/UIControl.h"

class UIPageControl : public UIControl {
public:
    explicit UIPageControl(CGRect frame = CGRectZero) : UIControl(frame) { setOpaque(false); }
    const char* className() const override { return "UIPageControl"; }
    long numberOfPages() const { return pages_; }
    void setNumberOfPages(long n);
    long currentPage() const { return current_; }
    void setCurrentPage(long p);
    bool hidesForSinglePage = false;
    std::optional<UIColor> pageIndicatorTintColor, currentPageIndicatorTintColor;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    CGSize sizeForNumberOfPages(long pages) const { return {double(std::max(0L, pages)) * 16, 37}; }
    CGSize intrinsicContentSize() const override { return sizeForNumberOfPages(pages_); }
    void drawRect(CGRect rect) override;

private:
    long pages_ = 0;
    long current_ = 0;
};
