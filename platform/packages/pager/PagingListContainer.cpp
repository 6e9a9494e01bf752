// The paging container: a horizontal flow layout of one item per page; each item's cell hosts its page's view.
#include "packages/pager/PagingListContainer.h"

#include "uikit/views/UIPanGestureRecognizer.h"
#include "uikit/views/UIScrollView.h"

#include <algorithm>
#include <cmath>

namespace {
// Turns a data source's pages into a sideways scroller in which page n sits at offset n times the
// width. reloadData() fixes the page count and the starting page; after that listAt() makes pages
// on demand and keeps them in lists_, whether a cell or showPage() asks first. Source answers the
// collection view and its pan through a weak link to the container. Finished drags and
// scrollToIndex() meet in settle(), which works out the page from the offset, moves currentIndex_,
// tells the pages and then the page observer.
constexpr const char* kCellId = "PagingListContainerCell";
}

struct PagingListContainer::Source : UICollectionViewDataSource,
                                     UICollectionViewDelegateFlowLayout,
                                     UIGestureRecognizerDelegate {
    std::weak_ptr<PagingListContainer> owner;

    // The cast below holds because create() makes Source the delegate of the collection view's pan
    // and of no other recogniser. An exact diagonal does not begin: 12 across and 5 down starts a
    // page drag, 8 and 8 does not.
    std::optional<bool> gestureRecognizerShouldBegin(UIGestureRecognizer& g) override {
        auto& pan = static_cast<UIPanGestureRecognizer&>(g);
        const CGPoint start = pan.startLocationInView(nullptr), now = pan.locationInView(nullptr);
        return std::fabs(now.x - start.x) > std::fabs(now.y - start.y);
    }
    std::optional<bool> shouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer& own,
                                                                           UIGestureRecognizer& other) override {
        auto o = owner.lock();
        if (!o)
            return std::nullopt;
        if (auto* rule = dynamic_cast<PagingScrollerGestureRule*>(o->collection_.get()))
            if (auto answer = rule->shouldRecognizeSimultaneously(own, other))
                return answer;
        // The pages' own pans (a vertical list) run alongside.
        auto view = other.view();
        return view && dynamic_cast<UIPanGestureRecognizer*>(&other) && view->isDescendantOfView(o.get());
    }

    long numberOfItemsInSection(UICollectionView&, long) override {
        auto o = owner.lock();
        return o ? o->count_ : 0;
    }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& view, NSIndexPath path) override {
        auto cell = view.dequeueReusableCellWithReuseIdentifier(kCellId, path);
        auto o = owner.lock();
        if (!cell || !o)
            return cell;
        auto content = cell->contentView();
        // A reused cell may still hold another page's view. The loop runs over a copy because each
        // removal changes the content view's own list.
        for (const auto& sub : std::vector<std::shared_ptr<UIView>>(content->subviews()))
            sub->removeFromSuperview();
        if (auto list = o->listAt(path.item())) {
            if (auto page = list->listView()) {
                page->removeFromSuperview();
                page->setFrame(CGRectMake(0, 0, view.bounds().size.width, view.bounds().size.height));
                content->addSubview(page);
            }
        }
        return cell;
    }
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& view, NSIndexPath) override {
        return view.bounds().size;
    }
    void scrollViewDidScroll(UIScrollView& scroll) override {
        auto o = owner.lock();
        const double w = scroll.bounds().size.width;
        // Reports only while a finger is tracking, so an offset set by code with no touch down
        // does not reach the observer as a drag. Offset 480 at width 320 reports 1.5.
        if (o && o->positionObserver_ && w > 0 && scroll.isTracking())
            o->positionObserver_(scroll.contentOffset().x / w);
    }
    void scrollViewDidEndDragging(UIScrollView&, bool decelerate) override {
        if (auto o = owner.lock(); o && !decelerate)
            o->settle();
    }
    void scrollViewDidEndDecelerating(UIScrollView&) override {
        if (auto o = owner.lock())
            o->settle();
    }
};

std::shared_ptr<PagingListContainer>
PagingListContainer::create(const std::shared_ptr<PagingListContainerDataSource>& dataSource,
                            ScrollViewFactory factory) {
    auto container = std::make_shared<PagingListContainer>();
    container->dataSource_ = dataSource;
    container->source_ = std::make_shared<Source>();
    // Weak, because the container owns source_ and a strong link back would keep both alive for
    // good.
    container->source_->owner = container;
    container->layout_ = std::make_shared<UICollectionViewFlowLayout>();
    container->layout_->scrollDirection = UICollectionViewScrollDirection::horizontal;
    // Any gap here would make the distance between pages larger than the width, and the offset
    // arithmetic in settle() and scrollToIndex() would be further out with each page.
    container->layout_->minimumLineSpacing = 0;
    container->layout_->minimumInteritemSpacing = 0;
    container->collection_ =
        factory ? factory(CGRectZero, container->layout_) : UICollectionView::create(CGRectZero, container->layout_);
    auto& c = *container->collection_;
    c.pagingEnabled = true;
    c.bounces = false;
    c.showsHorizontalScrollIndicator = false;
    c.showsVerticalScrollIndicator = false;
    c.scrollsToTop = false;
    c.registerCell(kCellId, [](const std::string& id) { return std::make_shared<UICollectionViewCell>(id); });
    c.dataSource = container->source_;
    c.setDelegate(container->source_);
    c.panGestureRecognizer()->delegate = container->source_;
    container->addSubview(container->collection_);
    return container;
}

void PagingListContainer::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    // laidOutSize_ starts at -1 by -1, so the first layout gets past this test even at zero size.
    if (size == laidOutSize_)
        return;
    laidOutSize_ = size;
    collection_->setFrame(CGRectMake(0, 0, size.width, size.height));
    layout_->itemSize = size;
    for (auto& [index, list] : lists_)
        if (auto page = list->listView())
            page->setFrame(CGRectMake(0, 0, size.width, size.height));
    collection_->reloadData();
    // The same page has another offset at another width: page 2 moves from 640 at width 320 to 800
    // at width 400.
    collection_->setContentOffset(CGPointMake(double(currentIndex_) * size.width, 0));
}

void PagingListContainer::reloadData() {
    for (auto& [index, list] : lists_)
        if (auto page = list->listView())
            page->removeFromSuperview();
    lists_.clear();
    auto source = dataSource_.lock();
    count_ = source ? std::max(0L, source->numberOfListsInListContainerView()) : 0;
    // Zero pages are handled apart because std::clamp needs an upper bound that is not below the
    // lower one. With 3 pages, a default of 5 becomes 2.
    currentIndex_ = count_ == 0 ? 0 : std::clamp(defaultSelectedIndex_, 0L, count_ - 1);
    // At the new page before the cells are asked for, so only the page shown is made.
    const CGPoint target = CGPointMake(double(currentIndex_) * bounds().size.width, 0);
    collection_->setContentOffset(target);
    collection_->reloadData();
    // Set again in case the reload moved the offset. With no width yet the target is 0, and
    // layoutSubviews() later places the page from currentIndex_.
    collection_->setContentOffset(target);
    if (count_ > 0)
        showPage(currentIndex_);
}

std::shared_ptr<PagingListViewDelegate> PagingListContainer::listAt(long index) {
    if (index < 0 || index >= count_)
        return nullptr;
    if (auto it = lists_.find(index); it != lists_.end())
        return it->second;
    auto source = dataSource_.lock();
    auto list = source ? source->initListForIndex(index) : nullptr;
    // A missing page is not stored, so the next request asks the data source again.
    if (!list)
        return nullptr;
    // Stored before the observer runs, so the observer already finds the page in validLists().
    lists_[index] = list;
    if (listMadeObserver_)
        listMadeObserver_(index, *list);
    return list;
}

std::shared_ptr<PagingListViewDelegate> PagingListContainer::currentList() const {
    auto it = lists_.find(currentIndex_);
    return it == lists_.end() ? nullptr : it->second;
}

void PagingListContainer::showPage(long index) {
    // Makes the page now, so that a page shown before the first layout already exists.
    if (auto list = listAt(index))
        list->listDidAppear();
}

void PagingListContainer::scrollToIndex(long index, bool animated) {
    if (index < 0 || index >= count_)
        return;
    collection_->setContentOffset(CGPointMake(double(index) * bounds().size.width, 0), animated);
    settle();
}

void PagingListContainer::settle() {
    const double w = bounds().size.width;
    if (w <= 0 || count_ == 0)
        return;
    // Rounds to the nearest page: offset 500 at width 320 is 1.56, so page 2. The clamp keeps an
    // offset beyond either end on an existing page.
    const long page = std::clamp(long(std::lround(collection_->contentOffset().x / w)), 0L, count_ - 1);
    if (page != currentIndex_) {
        // currentList() reads currentIndex_, so the old page has to be told before the index
        // moves.
        if (auto old = currentList())
            old->listDidDisappear();
        currentIndex_ = page;
        showPage(page);
    }
    // Runs even when the page did not change, so an observer that followed a drag partway also
    // hears that it fell back.
    if (pageObserver_)
        pageObserver_(page);
}

void PagingListContainer::setScrollEnabled(bool enabled) {
    collection_->setScrollEnabled(enabled);
}

bool PagingListContainer::isScrollEnabled() const {
    return collection_->isScrollEnabled();
}
