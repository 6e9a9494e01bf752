/*
 * Runs a pull-to-refresh header and a load-more footer as small state machines over a scroll view.
 * The shared base keeps the state and one text per state, and each state change puts its text in
 * the label. Forwarded scroll events move the state, and entering the refreshing state runs the
 * owner's block. The owner must then call an end method, since no further load starts before that.
 */
#include "packages/refresh/RefreshControls.h"

#include "foundation/Contract.h"

RefreshControlBase::RefreshControlBase() : UIView(CGRectMake(0, 0, 0, kHeight)) {
    label_ = UILabel::create();
    label_->setFont(UIFont::systemFontOfSize(14));
    label_->setTextColor(UIColor::colorWithWhite(0.6, 1));
    label_->setTextAlignment(NSTextAlignment::center);
    addSubview(label_);
}

// The text shows at once if the control is in that state now; otherwise setState picks it up
// later.
void RefreshControlBase::setTitle(const std::string& title, RefreshState state) {
    titles_[static_cast<int>(state)] = title;
    if (state == state_)
        label_->setText(title);
}

void RefreshControlBase::setState(RefreshState state) {
    state_ = state;
    // The label is fitted to the control here, so it takes a new size of the control at the next
    // state change.
    label_->setFrame(bounds());
    label_->setText(titles_[static_cast<int>(state)]);
}

// --- header -----------------------------------------------------------------------------------------------------

std::shared_ptr<RefreshHeader> RefreshHeader::headerWithRefreshingBlock(std::function<void()> block) {
    auto header = std::make_shared<RefreshHeader>();
    header->refreshingBlock = std::move(block);
    header->setTitle("下拉可以刷新", RefreshState::idle);
    header->setTitle("松开立即刷新", RefreshState::pulling);
    header->setTitle("正在刷新数据中...", RefreshState::refreshing);
    return header;
}

void RefreshHeader::attachTo(const std::shared_ptr<UIScrollView>& scrollView) {
    scrollView_ = scrollView;
    // Placed at a negative y, just above the content's start, so it is out of sight until the
    // content is pulled down or inset.
    setFrame(CGRectMake(0, -kHeight, scrollView->bounds().size.width, kHeight));
    scrollView->addSubview(std::static_pointer_cast<UIView>(shared_from_this()));
    setState(RefreshState::idle);
}

void RefreshHeader::beginRefreshing() {
    QUILLORY_ASSERT_MAIN_THREAD();
    if (isRefreshing())
        return;
    // State and inset are set before the block runs, so a block that finishes at once and calls
    // endRefreshing finds both to undo.
    setState(RefreshState::refreshing);
    if (auto scroll = scrollView_.lock()) {
        auto inset = scroll->contentInset();
        inset.top += kHeight;
        scroll->setContentInset(inset);
    }
    if (refreshingBlock)
        refreshingBlock();
}

void RefreshHeader::endRefreshing() {
    if (!isRefreshing())
        return;
    if (auto scroll = scrollView_.lock()) {
        auto inset = scroll->contentInset();
        // Takes off just the height that beginRefreshing added, from the inset as it is now: 10
        // became 64 and returns to 10, and a change the owner made in between is kept.
        inset.top -= kHeight;
        scroll->setContentInset(inset);
    }
    setState(RefreshState::idle);
}

void RefreshHeader::scrollViewDidScroll(UIScrollView& scrollView) {
    // Only a finger on the screen changes the state. While refreshing, scrolling must not replace
    // the loading state, or endRefreshing would return early and leave the inset in place.
    if (isRefreshing() || !scrollView.isDragging())
        return;
    // Distance pulled past the resting position. With a top inset of 20 the content rests at
    // offset -20, which gives 0; offset -80 gives 60, more than the 54 needed for pulling.
    const double pulled = -(scrollView.contentOffset().y + scrollView.contentInset().top);
    setState(pulled > kHeight ? RefreshState::pulling : RefreshState::idle);
}

void RefreshHeader::scrollViewDidEndDragging(UIScrollView&) {
    if (state() == RefreshState::pulling)
        beginRefreshing();
}

// --- footer -----------------------------------------------------------------------------------------------------

std::shared_ptr<RefreshFooter> RefreshFooter::footerWithRefreshingBlock(std::function<void()> block) {
    auto footer = std::make_shared<RefreshFooter>();
    footer->refreshingBlock = std::move(block);
    footer->setTitle("上拉加载更多", RefreshState::idle);
    footer->setTitle("正在加载更多的数据...", RefreshState::refreshing);
    footer->setTitle("已经全部加载完毕", RefreshState::noMoreData);
    return footer;
}

void RefreshFooter::attachTo(const std::shared_ptr<UIScrollView>& scrollView) {
    scrollView_ = scrollView;
    scrollView->addSubview(std::static_pointer_cast<UIView>(shared_from_this()));
    auto inset = scrollView->contentInset();
    // Room for the footer below the last row, added once on attaching and kept in all states,
    // unlike the header's inset.
    inset.bottom += kHeight;
    scrollView->setContentInset(inset);
    placeUnderContent();
    setState(RefreshState::idle);
}

void RefreshFooter::placeUnderContent() {
    if (auto scroll = scrollView_.lock())
        setFrame(CGRectMake(0, scroll->contentSize().height, scroll->bounds().size.width, kHeight));
}

void RefreshFooter::beginRefreshing() {
    QUILLORY_ASSERT_MAIN_THREAD();
    // Any state but idle refuses, so repeated scroll events during one load run the block once,
    // and the end of the data stays the end.
    if (isHidden() || state() != RefreshState::idle)
        return;
    setState(RefreshState::refreshing);
    if (refreshingBlock)
        refreshingBlock();
}

void RefreshFooter::endRefreshing() {
    // The end-of-data state is left as it is, but the footer still moves to the new end of the
    // content.
    if (isRefreshing())
        setState(RefreshState::idle);
    placeUnderContent();
}

void RefreshFooter::endRefreshingWithNoMoreData() {
    setState(RefreshState::noMoreData);
    placeUnderContent();
}

void RefreshFooter::resetNoMoreData() {
    // A load in progress is not disturbed.
    if (state() == RefreshState::noMoreData)
        setState(RefreshState::idle);
}

void RefreshFooter::scrollViewDidScroll(UIScrollView& scrollView) {
    // Done on every scroll event, so the footer catches up with a content height that changed
    // unannounced. Empty content then starts no load.
    placeUnderContent();
    if (!scrollView.isDragging() || scrollView.contentSize().height <= 0)
        return;
    const double visibleBottom = scrollView.contentOffset().y + scrollView.bounds().size.height;
    // Starts once half the footer is in view: with content 1000 high in a view of 600, from offset
    // 427 on. Content shorter than the view by at least that half passes at offset 0, so any drag
    // starts a load.
    if (visibleBottom >= scrollView.contentSize().height + kHeight / 2)
        beginRefreshing();
}
