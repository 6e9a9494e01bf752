// The title tabs: cells measured from their titles, one tap recogniser for the row, the indicator under the
// selected cell.
#include "packages/pager/TitleTabBar.h"

#include "packages/pager/PagingListContainer.h"

#include "foundation/WeakSelf.h"
#include "uikit/views/UIGestureRecognizer.h"
#include "uikit/views/UITapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

// Passes the pan recogniser's question on to the bar's simultaneousGestureHook. The bar owns this
// object through hook_, so the way back is a weak pointer; a strong one would keep both alive
// forever. With the bar gone or no hook set it gives no answer (nullopt) rather than false.
struct TitleTabBar::GestureHook : UIGestureRecognizerDelegate {
    std::weak_ptr<TitleTabBar> bar;
    std::optional<bool> shouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer& own,
                                                                           UIGestureRecognizer& other) override {
        auto b = bar.lock();
        if (!b || !b->simultaneousGestureHook)
            return std::nullopt;
        return b->simultaneousGestureHook(own, other);
    }
};

namespace {

// Mixes the two colours component by component, alpha included: t = 0 gives `from`, t = 1 gives
// `to`. t is not clamped here; applyStyles passes the fraction between two pages, which stays
// below 1.
UIColor blend(const UIColor& from, const UIColor& to, double t) {
    double r0, g0, b0, a0, r1, g1, b1, a1;
    from.getRed(&r0, &g0, &b0, &a0);
    to.getRed(&r1, &g1, &b1, &a1);
    return UIColor::colorWithRed(r0 + (r1 - r0) * t, g0 + (g1 - g0) * t, b0 + (b1 - b0) * t, a0 + (a1 - a0) * t);
}

} // namespace

TitleTabBar::TitleTabBar(CGRect frame) : UIView(frame) {
    scroll_ = UIScrollView::create(CGRectMake(0, 0, frame.size.width, frame.size.height));
    scroll_->showsHorizontalScrollIndicator = false;
    scroll_->showsVerticalScrollIndicator = false;
    scroll_->alwaysBounceHorizontal = false;
    addSubview(scroll_);
    indicatorView_ = UIView::create();
    scroll_->addSubview(indicatorView_);
}

// The recognisers are wired here and not in the constructor, because the weak pointers they need
// exist only once a shared_ptr owns the bar. The tap action holds the bar weakly since the bar
// itself holds the scroll view that carries the recogniser.
std::shared_ptr<TitleTabBar> TitleTabBar::create(CGRect frame) {
    auto bar = std::make_shared<TitleTabBar>(frame);
    std::weak_ptr<TitleTabBar> weak = bar;
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addAction([weak](UIGestureRecognizer& g) {
        if (auto self = weak.lock(); self && g.state() == UIGestureRecognizerState::ended)
            self->handleTap(g.locationInView(self.get()));
    });
    bar->scroll_->addGestureRecognizer(tap);
    bar->hook_ = std::make_shared<GestureHook>();
    bar->hook_->bar = weak;
    bar->scroll_->panGestureRecognizer()->delegate = bar->hook_;
    return bar;
}

void TitleTabBar::reloadData(bool reloadContainer) {
    for (auto& label : labels_)
        label->removeFromSuperview();
    labels_.clear();
    for (const auto& title : titles_) {
        auto label = std::make_shared<UILabel>();
        label->setText(title);
        label->setTextAlignment(NSTextAlignment::center);
        scroll_->addSubview(label);
        labels_.push_back(label);
    }
    const long count = long(labels_.size());
    // A default past the end falls back to the last tab: 5 with three titles gives 2. The empty
    // row is handled apart because std::clamp must not be given an upper bound (-1) below its
    // lower one.
    selectedIndex_ = count == 0 ? 0 : std::clamp(defaultSelectedIndex_, 0L, count - 1);
    laidOutWidth_ = -1;
    // Has to run after selectedIndex_ is set, which it styles, and before the offset below, which
    // reads the new cell frames and content width.
    layoutCells();
    // The row may be shorter now, or scrolled away from the tab it starts on: that tab is shown whole.
    const double w = scroll_->bounds().size.width;
    const double maxX = std::max(0.0, scroll_->contentSize().width - w);
    // Centres the tab where the row allows it, and jumps there without the animation that
    // scrollSelectedIntoView uses. The index check covers an empty row, where selectedIndex_ is 0
    // but there is no frame.
    const double x = selectedIndex_ < long(cellFrames_.size())
                         ? std::clamp(CGRectGetMidX(cellFrames_[std::size_t(selectedIndex_)]) - w / 2, 0.0, maxX)
                         : 0.0;
    scroll_->setContentOffset(CGPointMake(x, 0));
    if (auto container = container_.lock()) {
        // Told even when the caller reloads the container itself, so that a later reload there
        // starts on the same page as the tabs.
        container->setDefaultSelectedIndex(selectedIndex_);
        if (reloadContainer)
            container->reloadData();
    }
}

void TitleTabBar::layoutSubviews() {
    UIView::layoutSubviews();
    // layoutCells puts colours and indicator back on the selected tab, so running it on each pass
    // at an unchanged width would undo the in-between look of a swipe.
    if (bounds().size.width != laidOutWidth_)
        layoutCells();
}

// Measures the cells, places them from left to right and finishes by styling them for the selected
// tab. Cell i, label i and width i belong together, so the three lists always come out equally
// long.
void TitleTabBar::layoutCells() {
    const CGSize size = bounds().size;
    laidOutWidth_ = size.width;
    scroll_->setFrame(CGRectMake(0, 0, size.width, size.height));
    cellFrames_.clear();
    const std::size_t n = labels_.size(); // the titles of the last reloadData
    std::vector<double> widths;
    double natural = 0;
    // The text is read from the labels and not from titles_: after setTitles without a reloadData
    // the two may differ in number, and the row keeps showing the old titles.
    for (const auto& shown : labels_) {
        const std::string title = shown->text();
        // Measured in the wider of the two fonts, so the row does not move when the selection changes.
        UILabel probe;
        probe.setText(title);
        probe.setFont(titleFont);
        double w = probe.intrinsicContentSize().width;
        probe.setFont(titleSelectedFont);
        w = std::max(w, probe.intrinsicContentSize().width);
        widths.push_back(std::ceil(w) + cellWidthIncrement);
        natural += widths.back();
    }
    const double insetLeft = contentEdgeInsetLeft, insetRight = contentEdgeInsetRight;
    double x = insetLeft;
    double spacing = cellSpacing;
    if (averageCellSpacing && n > 0) {
        const double room = size.width - insetLeft - insetRight;
        // Spreads only when the natural row leaves room. Widths 50, 60 and 70 with spacing 20 need
        // 220; in a room of 300 each cell becomes 100 wide with no gaps. In a room of 200 the
        // cells keep their own widths and spacing, and the row scrolls. n > 0 is checked first
        // because n - 1 is unsigned.
        if (natural + cellSpacing * double(n - 1) < room) {
            // Spread: every cell gets the same width.
            for (auto& w : widths)
                w = room / double(n);
            spacing = 0;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        cellFrames_.push_back(CGRectMake(x, 0, widths[i], size.height));
        labels_[i]->setFrame(cellFrames_.back());
        // No spacing follows the last cell, so the content ends exactly contentEdgeInsetRight
        // after it.
        x += widths[i] + (i + 1 < n ? spacing : 0);
    }
    scroll_->setContentSize(CGSizeMake(std::max(size.width, x + insetRight), size.height));
    applyStyles(double(selectedIndex_));
    placeIndicator(double(selectedIndex_));
}

// Styles each label for a page ratio. The font follows selectedIndex_ alone, so it changes when
// the selection does and not during a swipe. Between pages the gradient colours depend on the
// ratio only: at 1.25 tab 1 is a quarter of the way to the normal colour, tab 2 a quarter of the
// way to the selected one, and the others are normal.
void TitleTabBar::applyStyles(double ratio) {
    const long left = long(std::floor(ratio));
    const double t = ratio - double(left);
    for (long i = 0; i < long(labels_.size()); ++i) {
        auto& label = *labels_[i];
        const bool selected = i == selectedIndex_;
        label.setFont(selected ? titleSelectedFont : titleFont);
        UIColor colour = selected ? titleSelectedColor : titleColor;
        if (titleColorGradientEnabled && t > 0) {
            if (i == left)
                colour = blend(titleSelectedColor, titleColor, t);
            else if (i == left + 1)
                colour = blend(titleColor, titleSelectedColor, t);
            else
                colour = titleColor;
        }
        label.setTextColor(colour);
    }
}

// Puts the indicator between the centres of the two cells around the ratio: centres 150 and 250 at
// ratio 1.5 give 200. The ratio is clamped first, so a container pulled past its first or last
// page leaves the indicator under the end tab.
void TitleTabBar::placeIndicator(double ratio) {
    if (cellFrames_.empty()) {
        indicatorView_->setHidden(true);
        return;
    }
    indicatorView_->setHidden(false);
    const long last = long(cellFrames_.size()) - 1;
    ratio = std::clamp(ratio, 0.0, double(last));
    const long left = long(std::floor(ratio));
    // On the last cell both neighbours are the same, which keeps the index inside cellFrames_.
    const long right = std::min(left + 1, last);
    const double t = ratio - double(left);
    const double centreLeft = CGRectGetMidX(cellFrames_[left]);
    const double centre = centreLeft + (CGRectGetMidX(cellFrames_[right]) - centreLeft) * t;
    const double h = bounds().size.height;
    indicatorView_->setFrame(CGRectMake(centre - indicator.width / 2, h - indicator.verticalOffset - indicator.height,
                                        indicator.width, indicator.height));
    indicatorView_->setBackgroundColor(indicator.color);
    indicatorView_->layer().setCornerRadius(indicator.cornerRadius);
}

void TitleTabBar::scrollSelectedIntoView() {
    if (selectedIndex_ < 0 || selectedIndex_ >= long(cellFrames_.size()))
        return;
    const double w = scroll_->bounds().size.width;
    const double maxX = std::max(0.0, scroll_->contentSize().width - w);
    // Centred but held within the content: in a bar 300 wide with content 600, a cell centred at
    // 250 scrolls to 100, one at 80 to 0 and one at 580 to 300.
    const double x = std::clamp(CGRectGetMidX(cellFrames_[selectedIndex_]) - w / 2, 0.0, maxX);
    scroll_->setContentOffset(CGPointMake(x, 0), true);
}

void TitleTabBar::handleTap(CGPoint p) {
    if (!touchesEnabled)
        return;
    // The point comes in the bar's coordinates while the cell frames are in the content's: a tap
    // at 30 with the row scrolled by 200 is at 230. A tap in a gap between cells selects nothing.
    const CGPoint inContent = CGPointMake(p.x + scroll_->contentOffset().x, p.y);
    for (long i = 0; i < long(cellFrames_.size()); ++i) {
        if (CGRectContainsPoint(cellFrames_[i], inContent)) {
            selectItemAtIndex(i);
            return;
        }
    }
}

void TitleTabBar::selectItemAtIndex(long index) {
    if (index < 0 || index >= long(labels_.size()))
        return;
    // Read before setSelected overwrites selectedIndex_. The selection also moves before the
    // container scrolls, so when the container reports that page, contentScrollViewDidEndScrolling
    // finds it already selected and runs no swipe callbacks.
    const bool changed = index != selectedIndex_;
    setSelected(index, false);
    if (auto container = container_.lock())
        container->scrollToIndex(index, true);
    if (didClickSelectedItemAtIndex)
        didClickSelectedItemAtIndex(index);
    if (changed && didSelectedItemAtIndex)
        didSelectedItemAtIndex(index);
}

// Moves the selection and its looks but runs no callbacks; those are left to the callers, which
// know whether a tap or a swipe caused it. selectedIndex_ is set first because the styles and the
// scrolling read it.
void TitleTabBar::setSelected(long index, bool) {
    selectedIndex_ = index;
    applyStyles(double(index));
    placeIndicator(double(index));
    scrollSelectedIntoView();
}

void TitleTabBar::setListContainer(const std::shared_ptr<PagingListContainer>& container) {
    container_ = container;
    if (!container)
        return;
    std::weak_ptr<TitleTabBar> weak = strongSelf(this);
    // The container keeps these observers, so they hold the bar weakly and do nothing once it is
    // gone.
    container->setPositionObserver([weak](double ratio) {
        if (auto self = weak.lock())
            self->contentScrollViewDidScroll(ratio);
    });
    container->setPageObserver([weak](long page) {
        if (auto self = weak.lock())
            self->contentScrollViewDidEndScrolling(page);
    });
}

// Only the looks follow the swipe. selectedIndex_ stays until contentScrollViewDidEndScrolling
// names the page reached.
void TitleTabBar::contentScrollViewDidScroll(double ratio) {
    applyStyles(ratio);
    placeIndicator(ratio);
}

void TitleTabBar::contentScrollViewDidEndScrolling(long page) {
    if (page < 0 || page >= long(labels_.size()))
        return;
    // A swipe that fell back to its own page, or the end of the paging a tap began. The looks are
    // put back on the whole page and no callback runs.
    if (page == selectedIndex_) {
        applyStyles(double(page));
        placeIndicator(double(page));
        return;
    }
    setSelected(page, true);
    if (didScrollSelectedItemAtIndex)
        didScrollSelectedItemAtIndex(page);
    if (didSelectedItemAtIndex)
        didSelectedItemAtIndex(page);
}
