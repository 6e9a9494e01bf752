// The pinned pager: a one-row main table whose section header is the pinned view and whose row hosts the paging
// container; the scroll hand-over keeps exactly one of the two moving.
#include "packages/pager/PinnedPagerView.h"

#include "foundation/WeakSelf.h"
#include "uikit/views/UIPanGestureRecognizer.h"

#include <cmath>

// Couples one vertical table with the scrolling lists inside its only row. Parts stands between
// them: it serves the table and the container, answering from the pager's stored fields or its
// delegate, and passes the table's scroll events on. Lists report to listDidScroll() and the table
// to mainDidScroll(); either may correct both sides, and adjusting_ keeps one correction from
// starting another. The hand-over point is maxContentOffsetY(), taken from the header height that
// applyHeader() stores. Pages are first made when reloadData() reloads the container.
struct PinnedPagerView::Parts : UITableViewDataSource,
                                UITableViewDelegate,
                                PagingListContainerDataSource,
                                UIGestureRecognizerDelegate {
    std::weak_ptr<PinnedPagerView> owner;
    // One cell for the pager's whole life, handed out on every request, so the container placed in
    // it survives table reloads.
    std::shared_ptr<UITableViewCell> row = std::make_shared<UITableViewCell>(UITableViewCellStyle::defaultStyle, "");

    // Main table.
    long numberOfRowsInSection(UITableView&, long) override { return 1; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, NSIndexPath) override { return row; }
    std::optional<double> heightForRowAtIndexPath(UITableView&, NSIndexPath) override {
        auto o = owner.lock();
        return o ? o->rowHeight() : 0;
    }
    std::optional<double> heightForHeaderInSection(UITableView&, long) override {
        auto o = owner.lock();
        return o ? o->pinHeight_ : 0;
    }
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView&, long) override {
        auto o = owner.lock();
        return o ? o->pinView_ : nullptr;
    }
    void scrollViewDidScroll(UIScrollView& scroll) override {
        if (auto o = owner.lock())
            o->mainDidScroll(scroll);
    }
    void scrollViewDidEndDragging(UIScrollView& scroll, bool decelerate) override {
        auto o = owner.lock();
        if (auto d = o ? o->delegate_.lock() : nullptr)
            d->mainTableViewDidEndDragging(scroll, decelerate);
    }

    // Container.
    long numberOfListsInListContainerView() override {
        auto o = owner.lock();
        auto d = o ? o->delegate_.lock() : nullptr;
        return d ? d->numberOfListsInPagerView() : 0;
    }
    std::shared_ptr<PagingListViewDelegate> initListForIndex(long index) override {
        auto o = owner.lock();
        auto d = o ? o->delegate_.lock() : nullptr;
        return d ? d->initListAtIndex(index) : nullptr;
    }

    // The main table's pan runs with the lists' pans (not with the container's sideways pan).
    std::optional<bool> shouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer&,
                                                                           UIGestureRecognizer& other) override {
        auto o = owner.lock();
        if (!o)
            return std::nullopt;
        if (auto d = o->delegate_.lock())
            if (auto answer = d->mainTableShouldRecognizeSimultaneouslyWith(other))
                return answer;
        // The container's pan is excluded so that a sideways page drag does not also move the main
        // table.
        UIGestureRecognizer* containerPan = o->container_->collectionView()->panGestureRecognizer().get();
        return &other != containerPan && dynamic_cast<UIPanGestureRecognizer*>(&other) != nullptr;
    }
};

std::shared_ptr<PinnedPagerView> PinnedPagerView::create(CGRect frame,
                                                         const std::shared_ptr<PinnedPagerViewDelegate>& delegate,
                                                         PagingListContainer::ScrollViewFactory factory) {
    auto pager = std::make_shared<PinnedPagerView>();
    pager->setFrame(frame);
    pager->delegate_ = delegate;
    pager->parts_ = std::make_shared<Parts>();
    pager->parts_->owner = pager;
    pager->table_ = UITableView::create(CGRectMake(0, 0, frame.size.width, frame.size.height));
    auto& table = *pager->table_;
    table.separatorStyle = UITableViewCellSeparatorStyle::none;
    table.showsVerticalScrollIndicator = false;
    table.scrollsToTop = false;
    table.dataSource = pager->parts_;
    table.setDelegate(pager->parts_);
    table.panGestureRecognizer()->delegate = pager->parts_;
    pager->addSubview(pager->table_);
    pager->headerHost_ = UIView::create();
    // The container keeps its data source weakly; parts_ in the pager is what keeps it alive.
    pager->container_ = PagingListContainer::create(pager->parts_, std::move(factory));
    pager->parts_->row->setSelectionStyle(UITableViewCellSelectionStyle::none);
    pager->parts_->row->contentView()->addSubview(pager->container_);
    // Both callbacks capture the pager weakly: it owns the container, which owns the observer and
    // the lists, so a strong capture would form a cycle.
    std::weak_ptr<PinnedPagerView> weak = pager;
    pager->container_->setListMadeObserver([weak](long, PagingListViewDelegate& list) {
        list.listViewDidScrollCallback([weak](UIScrollView& scroll) {
            if (auto self = weak.lock())
                self->listDidScroll(scroll);
        });
    });
    return pager;
}

double PinnedPagerView::rowHeight() const {
    // Sized so that pinned view and row fill the pager once the header is gone. With height 800,
    // pin 44 and offset 20 the row is 736; under a header of 200 the content is 980, which scrolls
    // by at most 180, the value of maxContentOffsetY().
    return std::max(0.0, bounds().size.height - pinHeight_ - pinSectionHeaderVerticalOffset);
}

double PinnedPagerView::maxContentOffsetY() const {
    // Rounding down keeps the hand-over point within reach of the table: a header of 200.5 hands
    // over at 200.
    return std::floor(headerHeight_) - pinSectionHeaderVerticalOffset;
}

void PinnedPagerView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    if (table_->frame().size != size)
        table_->setFrame(CGRectMake(0, 0, size.width, size.height));
    container_->setFrame(CGRectMake(0, 0, size.width, rowHeight()));
    // The table gets its row height from rowHeight(), so a new pager height needs a reload; a
    // change of width alone does not. The starting value of -1 makes the first layout reload.
    if (laidOutHeight_ != size.height) {
        laidOutHeight_ = size.height;
        table_->reloadData();
    }
}

void PinnedPagerView::applyHeader() {
    auto d = delegate_.lock();
    headerHeight_ = d ? std::max(0.0, d->tableHeaderViewHeightInPagerView()) : 0;
    const double width = bounds().size.width;
    headerHost_->setFrame(CGRectMake(0, 0, width, headerHeight_));
    // Clears out a header the delegate no longer returns, and leaves the present one attached.
    // Without a delegate every subview goes.
    for (const auto& sub : std::vector<std::shared_ptr<UIView>>(headerHost_->subviews()))
        if (auto header = d ? d->tableHeaderViewInPagerView() : nullptr; sub != header)
            sub->removeFromSuperview();
    if (auto header = d ? d->tableHeaderViewInPagerView() : nullptr) {
        if (header->superview() != headerHost_)
            headerHost_->addSubview(header);
        header->setFrame(CGRectMake(0, 0, width, headerHeight_));
    }
    // Assigned after the host has its new frame, so the table receives it at the current height.
    table_->setTableHeaderView(headerHost_);
}

void PinnedPagerView::reloadData() {
    auto d = delegate_.lock();
    pinView_ = d ? d->viewForPinSectionHeaderInPagerView() : nullptr;
    pinHeight_ = d ? d->heightForPinSectionHeaderInPagerView() : 0;
    applyHeader();
    // Needs the new pinHeight_, which rowHeight() subtracts, and must come before the container's
    // reload, which takes its page offset from the container's width.
    container_->setFrame(CGRectMake(0, 0, bounds().size.width, rowHeight()));
    container_->reloadData();
    table_->reloadData();
}

void PinnedPagerView::resizeTableHeaderViewHeight() {
    applyHeader();
    table_->reloadData();
}

void PinnedPagerView::listDidScroll(UIScrollView& list) {
    // Offsets set below, or in mainDidScroll(), can call back into this method. Returning here
    // also keeps a list that is merely being reset from becoming scrollingList_.
    if (adjusting_)
        return;
    scrollingList_ = strongSelf(&list);
    adjusting_ = true;
    const double max = maxContentOffsetY();
    // With the hand-over at 200 and the table at 120, a list that moved by 8 is put back to its
    // top. With the table at 200 or beyond, the list keeps its offset and the table is set to
    // exactly 200.
    if (table_->contentOffset().y < max) {
        // The header still shows: the list stays at its top.
        if (list.contentOffset().y != list.minimumContentOffset().y)
            list.setContentOffset(CGPointMake(list.contentOffset().x, list.minimumContentOffset().y));
    } else {
        table_->setContentOffset(CGPointMake(0, max));
    }
    adjusting_ = false;
}

void PinnedPagerView::mainDidScroll(UIScrollView& main) {
    if (!adjusting_) {
        adjusting_ = true;
        const double max = maxContentOffsetY();
        auto list = scrollingList_.lock();
        // A list that is away from its top holds the table in place: with the hand-over at 200, a
        // drag that took the table to 190 is undone until the list is back at its top.
        if (list && list->contentOffset().y > list->minimumContentOffset().y)
            main.setContentOffset(CGPointMake(0, max));
        // Tested after the correction above, so it holds only if the header really shows. Every
        // kept page is reset, not just the one on screen, so a page swiped to later also starts at
        // its top.
        if (main.contentOffset().y < max) {
            for (const auto& [index, page] : container_->validLists())
                if (auto s = page->listScrollView(); s && s->contentOffset().y != s->minimumContentOffset().y)
                    s->setContentOffset(CGPointMake(s->contentOffset().x, s->minimumContentOffset().y));
        }
        // Stops the table from running past the hand-over point while the last scrolled list rests
        // at its top; the test above covers a list that is further down.
        if (main.contentOffset().y > max && list && list->contentOffset().y <= list->minimumContentOffset().y)
            main.setContentOffset(CGPointMake(0, max));
        adjusting_ = false;
    }
    // Outside the guard, so the delegate also hears of scroll events raised by the corrections,
    // and the outer call reports the offset after them.
    if (auto d = delegate_.lock())
        d->mainTableViewDidScroll(main);
}
