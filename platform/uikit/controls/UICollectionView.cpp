// Collection view: visible elements from the layout, reuse, selection.
#include "uikit/controls/UICollectionView.h"

#include "foundation/Log.h"
#include "uikit/views/UITouch.h"

#include <algorithm>

// Shows the elements a layout reports for the visible bounds, asking the data source for a view
// only when an element has none yet. A reload caches the item counts and invalidates the layout;
// each layout pass or scroll then prepares the layout if needed, moves views that left into pools,
// and places the rest. Views are tracked in shown_ by kind and index path, and pooled by kind and
// reuse identifier. Selection is held by index path, apart from the cells, so it survives their
// reuse. Without a layout argument a flow layout is made.
UICollectionView::UICollectionView(CGRect frame, std::shared_ptr<UICollectionViewLayout> layout)
    : UIScrollView(frame), layout_(layout ? std::move(layout) : std::make_shared<UICollectionViewFlowLayout>()) {
    // The layout holds a raw pointer back to this view, so the destructor and
    // setCollectionViewLayout() must clear it.
    layout_->collectionView_ = this;
}

UICollectionView::~UICollectionView() {
    // The layout may have been given to another collection view since; that view's pointer is left
    // alone.
    if (layout_ && layout_->collectionView_ == this)
        layout_->collectionView_ = nullptr;
}

std::shared_ptr<UICollectionView> UICollectionView::create(CGRect frame,
                                                           std::shared_ptr<UICollectionViewLayout> layout) {
    auto c = std::make_shared<UICollectionView>(frame, std::move(layout));
    c->didMoveToSuperview(); // wires the scroll recognisers
    return c;
}

void UICollectionView::setDelegate(const std::shared_ptr<UICollectionViewDelegateFlowLayout>& d) {
    flowDelegate_ = d;
    delegate = d;
    layout_->invalidateLayout();
    setNeedsLayout();
}

void UICollectionView::setCollectionViewLayout(std::shared_ptr<UICollectionViewLayout> layout) {
    if (!layout || layout == layout_)
        return;
    if (layout_->collectionView_ == this)
        layout_->collectionView_ = nullptr;
    // Elements with the same kind and path in the new layout keep their views and only get new
    // frames.
    layout_ = std::move(layout);
    layout_->collectionView_ = this;
    layout_->invalidateLayout();
    layoutElements();
}

void UICollectionView::registerCell(const std::string& identifier, CellFactory factory) {
    cellFactories_[identifier] = std::move(factory);
}

void UICollectionView::registerSupplementaryView(const std::string& kind, const std::string& identifier,
                                                 SupplementaryFactory factory) {
    supplementaryFactories_[kind + "/" + identifier] = std::move(factory);
}

std::shared_ptr<UICollectionViewCell> UICollectionView::dequeueReusableCellWithReuseIdentifier(const std::string& id,
                                                                                               NSIndexPath) {
    // Cells have an empty kind, so their pool key is "/" plus the identifier. Views are pooled
    // under their own reuseIdentifier(), so a factory must build cells that carry the identifier
    // it was registered for, or they are not found here again. The cast relies on such pools
    // holding only cells.
    auto& pool = pool_["/" + id];
    if (!pool.empty()) {
        auto cell = std::static_pointer_cast<UICollectionViewCell>(pool.back());
        pool.pop_back();
        // State is cleared before prepareForReuse(), so an override starts from a plain cell.
        cell->setSelected(false);
        cell->setHighlighted(false);
        cell->prepareForReuse();
        return cell;
    }
    auto it = cellFactories_.find(id);
    if (it == cellFactories_.end()) {
        LOG_ERROR("UICollectionView: no cell registered for the identifier \"{}\"", id);
        return nullptr;
    }
    return it->second(id);
}

std::shared_ptr<UICollectionReusableView>
UICollectionView::dequeueReusableSupplementaryViewOfKind(const std::string& kind, const std::string& id, NSIndexPath) {
    std::string key = kind + "/" + id;
    auto& pool = pool_[key];
    if (!pool.empty()) {
        auto v = pool.back();
        pool.pop_back();
        v->prepareForReuse();
        return v;
    }
    auto it = supplementaryFactories_.find(key);
    if (it == supplementaryFactories_.end()) {
        LOG_ERROR("UICollectionView: no {} view registered for the identifier \"{}\"", kind, id);
        return nullptr;
    }
    return it->second(id);
}

// Answers from the counts taken at the last reload, with 0 for a section out of range.
long UICollectionView::numberOfItemsInSection(long s) const {
    return s >= 0 && s < long(counts_.size()) ? counts_[std::size_t(s)] : 0;
}

void UICollectionView::reloadData() {
    // Old views are pooled before the layout pass below, so the data source can dequeue them for
    // the new content.
    for (auto& [key, v] : shown_) {
        v->removeFromSuperview();
        pool_[key.first + "/" + v->reuseIdentifier()].push_back(v);
    }
    shown_.clear();
    selected_.clear();
    auto source = dataSource.lock();
    long sections = source ? std::max(0L, source->numberOfSectionsInCollectionView(*this)) : 0;
    counts_.assign(std::size_t(sections), 0);
    for (long s = 0; s < sections; ++s)
        counts_[std::size_t(s)] = std::max(0L, source->numberOfItemsInSection(*this, s));
    // Must be set before layoutElements(), which does nothing until data has been loaded.
    loaded_ = true;
    layout_->invalidateLayout();
    layoutElements();
}

void UICollectionView::prepareIfNeeded() {
    // Only the size is compared. Scrolling moves the origin of the bounds and so does not prepare
    // the layout again.
    if (layout_->isValid() && preparedSize_ == bounds().size)
        return;
    layout_->prepareLayout();
    layout_->valid_ = true;
    preparedSize_ = bounds().size;
    setContentSize(layout_->collectionViewContentSize());
}

void UICollectionView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    if (!loaded_)
        return reloadData();
    layoutElements();
}

void UICollectionView::layoutElements() {
    // contentOffsetDidChange() also leads here, so laying_ turns away a nested call while an outer
    // pass is still changing shown_.
    if (!loaded_ || laying_)
        return;
    laying_ = true;
    prepareIfNeeded();
    auto source = dataSource.lock();
    std::map<Key, std::shared_ptr<UICollectionReusableView>> now;
    std::vector<UICollectionViewLayoutAttributes> visible = layout_->layoutAttributesForElementsInRect(bounds());
    std::set<Key> keys;
    for (const auto& a : visible)
        keys.insert({a.representedElementKind, a.indexPath});
    // Views that left go to the pool first, so the newcomers can reuse them.
    for (auto it = shown_.begin(); it != shown_.end();) {
        if (!keys.count(it->first)) {
            it->second->removeFromSuperview();
            pool_[it->first.first + "/" + it->second->reuseIdentifier()].push_back(it->second);
            it = shown_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& a : visible) {
        Key key{a.representedElementKind, a.indexPath};
        auto v = shown_.count(key) ? shown_[key] : nullptr;
        if (!v && source) {
            if (a.representedElementCategory == UICollectionElementCategory::cell)
                v = source->cellForItemAtIndexPath(*this, a.indexPath);
            else
                v = source->viewForSupplementaryElementOfKind(*this, a.representedElementKind, a.indexPath);
            if (v)
                known_.insert(v.get());
        }
        // An element without a view is left out of the new map, so the data source is asked for it
        // again on the next pass.
        if (!v)
            continue;
        v->setFrame(a.frame);
        v->setHidden(a.hidden);
        // A dequeued cell comes back unselected, so the state is restored from selected_.
        if (auto cell = std::dynamic_pointer_cast<UICollectionViewCell>(v))
            cell->setSelected(selected_.count(a.indexPath) > 0);
        // Cells go in at the back and supplementary views at the front, which keeps headers above
        // the cells. Views already in place are not reinserted.
        if (v->superviewPointer() != this)
            insertSubviewAtIndex(
                v, a.representedElementCategory == UICollectionElementCategory::cell ? 0 : subviews().size());
        now[key] = v;
    }
    shown_ = std::move(now);
    laying_ = false;
}

// The map is sorted by kind and then path, so cells come out in index path order.
std::vector<std::shared_ptr<UICollectionViewCell>> UICollectionView::visibleCells() const {
    std::vector<std::shared_ptr<UICollectionViewCell>> out;
    for (const auto& [key, v] : shown_)
        if (key.first.empty())
            if (auto c = std::dynamic_pointer_cast<UICollectionViewCell>(v))
                out.push_back(c);
    return out;
}

std::vector<NSIndexPath> UICollectionView::indexPathsForVisibleItems() const {
    std::vector<NSIndexPath> out;
    for (const auto& [key, v] : shown_)
        if (key.first.empty())
            out.push_back(key.second);
    return out;
}

// Finds only cells on screen; for other items it returns nullptr and does not ask the data source.
std::shared_ptr<UICollectionViewCell> UICollectionView::cellForItemAtIndexPath(NSIndexPath p) const {
    auto it = shown_.find({"", p});
    return it == shown_.end() ? nullptr : std::dynamic_pointer_cast<UICollectionViewCell>(it->second);
}

std::optional<UICollectionViewLayoutAttributes>
UICollectionView::layoutAttributesForItemAtIndexPath(NSIndexPath p) const {
    return layout_->layoutAttributesForItemAtIndexPath(p);
}

std::optional<NSIndexPath> UICollectionView::indexPathForItemAtPoint(CGPoint p) const {
    // The 1 x 1 query can also catch a neighbour: at x = 99.5 it reaches 100.5 and touches an item
    // starting at 100. The containment test rules that one out.
    for (const auto& a : layout_->layoutAttributesForElementsInRect(CGRectMake(p.x, p.y, 1, 1)))
        if (a.representedElementCategory == UICollectionElementCategory::cell && CGRectContainsPoint(a.frame, p))
            return a.indexPath;
    return std::nullopt;
}

void UICollectionView::scrollToItemAtIndexPath(NSIndexPath p, UICollectionViewScrollPosition position, bool animated) {
    // Gives the first reload a chance to run before the item is looked up.
    if (!loaded_)
        layoutIfNeeded();
    auto a = layout_->layoutAttributesForItemAtIndexPath(p);
    if (!a) {
        LOG_ERROR("UICollectionView: cannot scroll to item {}, which does not exist", p.description());
        return;
    }
    CGRect r = a->frame;
    CGSize b = bounds().size;
    CGPoint o = contentOffset();
    // For an item at y 500, 100 high, in a view 400 high: top gives 500, centred 350 and bottom
    // 200. The other axis keeps its offset.
    switch (position) {
        case UICollectionViewScrollPosition::top:
            o.y = r.origin.y;
            break;
        case UICollectionViewScrollPosition::centeredVertically:
            o.y = CGRectGetMidY(r) - b.height / 2;
            break;
        case UICollectionViewScrollPosition::bottom:
            o.y = CGRectGetMaxY(r) - b.height;
            break;
        case UICollectionViewScrollPosition::left:
            o.x = r.origin.x;
            break;
        case UICollectionViewScrollPosition::centeredHorizontally:
            o.x = CGRectGetMidX(r) - b.width / 2;
            break;
        case UICollectionViewScrollPosition::right:
            o.x = CGRectGetMaxX(r) - b.width;
            break;
        case UICollectionViewScrollPosition::none:
            return scrollRectToVisible(r, animated);
    }
    // The offset is held to the scrollable range, so an item near the end may stop short of the
    // asked position: a top target of 500 with a maximum of 450 ends at 450.
    CGPoint lo = minimumContentOffset(), hi = maximumContentOffset();
    setContentOffset({std::clamp(o.x, lo.x, hi.x), std::clamp(o.y, lo.y, hi.y)}, animated);
}

void UICollectionView::selectItemAtIndexPath(std::optional<NSIndexPath> p, bool) {
    if (!allowsMultipleSelection)
        for (auto s : std::set<NSIndexPath>(selected_))
            deselectItemAtIndexPath(s, false);
    if (!p || !layout_->layoutAttributesForItemAtIndexPath(*p))
        return;
    selected_.insert(*p);
    if (auto c = cellForItemAtIndexPath(*p))
        c->setSelected(true);
}

void UICollectionView::deselectItemAtIndexPath(NSIndexPath p, bool) {
    if (!selected_.erase(p))
        return;
    if (auto c = cellForItemAtIndexPath(p))
        c->setSelected(false);
}

void UICollectionView::touchesBegan(const UITouchSet& touches, UIEvent*) {
    touched_.reset();
    // A touch that lands while the view is still decelerating records no item, so lifting the
    // finger selects nothing.
    if (touches.empty() || isDecelerating())
        return;
    touched_ = indexPathForItemAtPoint(touches.front()->locationInView(this));
    if (touched_)
        if (auto c = cellForItemAtIndexPath(*touched_))
            c->setHighlighted(true);
}

void UICollectionView::touchesCancelled(const UITouchSet&, UIEvent*) {
    if (touched_)
        if (auto c = cellForItemAtIndexPath(*touched_))
            c->setHighlighted(false);
    touched_.reset();
}

void UICollectionView::touchesEnded(const UITouchSet& touches, UIEvent*) {
    // Copied first, because touchesCancelled(), used here to remove the highlight, also resets
    // touched_.
    auto p = touched_;
    touchesCancelled(touches, nullptr);
    // The finger must lift over the item it went down on; lifting over empty space gives nullopt,
    // which does not match either.
    if (!p || touches.empty() || indexPathForItemAtPoint(touches.front()->locationInView(this)) != p)
        return;
    // The selection is recorded before the delegate hears of it. Calling selectItemAtIndexPath()
    // directly does not notify the delegate.
    selectItemAtIndexPath(*p, false);
    if (auto d = flowDelegate_.lock())
        d->didSelectItemAtIndexPath(*this, *p);
}
