// The plus panel's grid and page indicator.
#include "MainMudule/MessageModule/Chatting/IDMoreMenuView.h"

#include "Shared/UIColor+ATAdditions.h"
#include "foundation/WeakSelf.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/UIFont.h"

#include <cmath>

// setup() hands weak references to this view to the grid and the page control, which needs a
// shared_ptr owner to exist already. That is why it runs here after make_shared and not in the
// constructor.
std::shared_ptr<IDMoreMenuView> IDMoreMenuView::create(CGRect frame) {
    auto v = std::make_shared<IDMoreMenuView>(frame);
    v->setup();
    return v;
}

IDMoreMenuView::IDMoreMenuView(CGRect frame) : UIView(frame) {}

// Cells are counted down each column, while the list reads across each row. With i = page * 8 +
// cell, clearing the low three bits gives the page's first index, i % 2 adds 4 for the lower row,
// and (i % 8) / 2 is the column. Page 1, cell 3: i = 11, so 8 + 4 + 1 = 13. The masks assume
// kPerPage is 8.
std::size_t IDMoreMenuView::listIndexForCell(std::size_t page, std::size_t cell) {
    std::size_t i = page * kPerPage + cell;
    return (i & ~std::size_t(7)) + (i % 2) * 4 + (i % 8) / 2;
}

void IDMoreMenuView::setup() {
    const double width = UIScreen::mainScreen().bounds().size.width;
    setBackgroundColor(UIColor_colorWithHex(0xF6F6F6));
    grid_ = UIScrollView::create(CGRectMake(0, 0, width, 210));
    grid_->setBackgroundColor(UIColor_colorWithHex(0xF6F6F6));
    grid_->setContentInset(UIEdgeInsets{4, 0, 12, 0});
    grid_->pagingEnabled = true;
    grid_->showsHorizontalScrollIndicator = false;
    grid_->delegate = weakSelf(this);
    addSubview(grid_);
    pageControl_ = std::make_shared<UIPageControl>(CGRectMake(0, 215, width, 16));
    pageControl_->pageIndicatorTintColor = UIColor_colorWithHex(0xB8B8B8);
    pageControl_->currentPageIndicatorTintColor = UIColor_colorWithHex(0x141719);
    // The view owns the page control, so a strong capture in its action would keep both alive for
    // good.
    auto weak = weakSelf(this);
    pageControl_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->pageControlChanged();
        },
        UIControlEventValueChanged);
    addSubview(pageControl_);
}

// The page count rounds up: 8 items give 1 page, 9 give 2 and an empty list gives 0.
void IDMoreMenuView::setDataSource(const std::vector<IDMoreMenuItem>& items) {
    items_ = items;
    rebuild();
    pageControl_->setNumberOfPages(long((items_.size() + kPerPage - 1) / kPerPage));
}

void IDMoreMenuView::rebuild() {
    for (auto& c : cells_)
        c->removeFromSuperview();
    cells_.clear();
    // Sized up front because the loop below meets list positions out of order (0, 4, 1, 5, ...),
    // and each button is stored at its item's index.
    buttons_.assign(items_.size(), nullptr);
    const double width = UIScreen::mainScreen().bounds().size.width;
    // At a width of 375 this is 87.75, so four columns with three 0.5 gaps run from x 12 to 364.5
    // of their page.
    const double cellW = double(float((width - 24) * 0.25));
    const std::size_t pages = (items_.size() + kPerPage - 1) / kPerPage;
    auto weak = weakSelf(this);
    for (std::size_t page = 0; page < pages; ++page) {
        for (std::size_t cell = 0; cell < kPerPage; ++cell) {
            const std::size_t column = cell / 2, row = cell % 2;
            auto box = UIView::create(
                CGRectMake(double(page) * width + 12 + double(column) * (cellW + 0.5), double(row) * 96, cellW, 96));
            grid_->addSubview(box);
            cells_.push_back(box);
            const std::size_t index = listIndexForCell(page, cell);
            // The last page still gets eight boxes. The loop goes on after an empty one because a
            // later cell may hold an item: with five items, cell 3 maps to index 5 (empty) but
            // cell 4 to index 2.
            if (index >= items_.size()) {
                box->setUserInteractionEnabled(false);
                continue;
            }
            const auto& item = items_[index];
            auto icon = UIButton::buttonWithType(UIButtonType::custom);
            icon->setFrame(CGRectMake((cellW - 64) / 2, 12, 64, 64));
            icon->setImage(UIImage::imageNamed(item.imagePath), UIControlStateNormal);
            icon->setImage(UIImage::imageNamed(item.highImagePath), UIControlStateHighlighted);
            // The action keeps the index, not the item, and reads items_ when tapped; the bounds
            // check covers a button that outlives its list.
            icon->addAction(
                [weak, index](UIControl&) {
                    auto self = weak.lock();
                    if (!self || index >= self->items_.size())
                        return;
                    if (auto d = self->delegate.lock())
                        d->didClickMoreMenuFunctionItem(self->items_[index]);
                },
                UIControlEventTouchUpInside);
            box->addSubview(icon);
            buttons_[index] = icon;
            auto title = std::make_shared<UILabel>(CGRectMake(0, 82, cellW, 16));
            title->setText(item.title);
            title->setTextAlignment(NSTextAlignment::center);
            title->setFont(UIFont::systemFontOfSize(12));
            title->setTextColor(UIColor_colorWithHex(0x666666));
            box->addSubview(title);
        }
    }
    // At least one page wide, even with no items. The 192 points of rows plus the 4 and 12 insets
    // make 208, which fits the grid's 210, so there is nothing to scroll vertically.
    grid_->setContentSize(CGSizeMake(width * double(std::max<std::size_t>(pages, 1)), 96 * 2));
}

// Whole pages scrolled become the indicator's page: offset 750 at width 375 gives page 2.
void IDMoreMenuView::scrollViewDidEndDecelerating(UIScrollView& scrollView) {
    const double width = UIScreen::mainScreen().bounds().size.width;
    pageControl_->setCurrentPage(long(scrollView.contentOffset().x / width));
}

// The opposite direction to scrollViewDidEndDecelerating(): the target rectangle is exactly one
// grid wide, so making it visible lands on the chosen page.
void IDMoreMenuView::pageControlChanged() {
    CGRect f = grid_->frame();
    grid_->scrollRectToVisible(
        CGRectMake(f.size.width * double(pageControl_->currentPage()), 0, f.size.width, f.size.height), true);
}
