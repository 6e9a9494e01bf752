// Emoji panel: pages, tab synchronisation and the hand-off to the delegate.
#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiMenuView.h"

#include "Shared/UIColor+ATAdditions.h"
#include "uikit/drawing/UIScreen.h"

// Shows each group as a section with one item that fills the paged area, and keeps the pages and
// the bottom bar in step. A tapped tab comes back through emojiMenuBottomBar and scrolls the
// pages; a finished drag goes the other way through scrollToIndex. The views are built here, but
// they get their data source and delegates only in wire(), which create() calls. Taps inside the
// pages and on the send button are passed on to the panel's own delegate, and are dropped once
// that is gone.
IDEmojiMenuView::IDEmojiMenuView(CGRect frame) : UIView(frame) {
    const double width = UIScreen::mainScreen().bounds().size.width;
    setBackgroundColor(UIColor_chatBackgroundColor());
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->scrollDirection = UICollectionViewScrollDirection::horizontal;
    layout->minimumLineSpacing = 0;
    layout->minimumInteritemSpacing = 0;
    collectionView_ = UICollectionView::create(CGRectMake(0, 0, width, kPageHeight), layout);
    collectionView_->setBackgroundColor(UIColor::clearColor());
    collectionView_->pagingEnabled = true;
    collectionView_->showsHorizontalScrollIndicator = false;
    collectionView_->showsVerticalScrollIndicator = false;
    collectionView_->scrollsToTop = false;
    collectionView_->registerCell(IDEmojiScrollFaceCell::kReuseIdentifier,
                                  [](const std::string&) { return std::make_shared<IDEmojiScrollFaceCell>(); });
    collectionView_->registerCell(IDEmojiScrollImageCell::kReuseIdentifier,
                                  [](const std::string&) { return std::make_shared<IDEmojiScrollImageCell>(); });
    addSubview(collectionView_);
    bottomBar_ = IDEmojiMenuBottomBar::create(CGRectMake(0, kPageHeight, width, kBarHeight));
    addSubview(bottomBar_);
}

std::shared_ptr<IDEmojiMenuView> IDEmojiMenuView::create(CGRect frame) {
    auto panel = std::make_shared<IDEmojiMenuView>(frame);
    // wire() uses shared_from_this(), which needs a shared_ptr that already owns the panel, so
    // this cannot move into the constructor.
    panel->wire();
    return panel;
}

void IDEmojiMenuView::wire() {
    auto self = std::static_pointer_cast<IDEmojiMenuView>(shared_from_this());
    collectionView_->dataSource = std::static_pointer_cast<UICollectionViewDataSource>(self);
    collectionView_->setDelegate(std::static_pointer_cast<UICollectionViewDelegateFlowLayout>(self));
    bottomBar_->delegate = std::static_pointer_cast<IDEmojiMenuBottomBarDelegate>(self);
}

void IDEmojiMenuView::setEmojiGroupData(const IDEmojiGroupList& groups) {
    emojiGroupData_ = groups;
    // The pages must know the new groups before the bar does: a first non-empty list makes the bar
    // select tab 0 and report it, and this panel then scrolls to section 0.
    collectionView_->reloadData();
    bottomBar_->setEmojiGroupData(groups);
}

std::shared_ptr<UICollectionViewCell> IDEmojiMenuView::cellForItemAtIndexPath(UICollectionView& cv, NSIndexPath path) {
    if (path.section < 0 || path.section >= long(emojiGroupData_.size()))
        return nullptr;
    const auto& group = emojiGroupData_[path.section];
    auto self = std::static_pointer_cast<IDEmojiMenuView>(shared_from_this());
    if (group->type == IDEmojiGroup::kTypeFace) {
        auto page = std::dynamic_pointer_cast<IDEmojiScrollFaceCell>(
            cv.dequeueReusableCellWithReuseIdentifier(IDEmojiScrollFaceCell::kReuseIdentifier, path));
        if (!page)
            return nullptr;
        page->delegate = std::static_pointer_cast<IDEmojiScrollFaceCellDelegate>(self);
        page->setEmojiGroup(group);
        // Remembered weakly so that configEmojiDeleteBtnShow can reach the page; the last face
        // page handed out wins.
        emojiCell_ = page;
        return page;
    }
    auto page = std::dynamic_pointer_cast<IDEmojiScrollImageCell>(
        cv.dequeueReusableCellWithReuseIdentifier(IDEmojiScrollImageCell::kReuseIdentifier, path));
    if (!page)
        return nullptr;
    page->delegate = std::static_pointer_cast<IDEmojiScrollImageCellDelegate>(self);
    // The request is used up once: a tap on tab 2 stores 2, the picture page built for section 2
    // gets true and the index becomes -1, so building that page again after a swipe passes false.
    const bool toTop = path.section == shouldScrollToTopIndex;
    if (toTop)
        shouldScrollToTopIndex = -1;
    page->configCollect(group, toTop);
    return page;
}

std::optional<CGSize> IDEmojiMenuView::sizeForItemAtIndexPath(UICollectionView& cv, NSIndexPath) {
    // A page is as large as the whole area, so each paging step moves by exactly one group.
    return cv.frame().size;
}

void IDEmojiMenuView::scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint, CGPoint* target) {
    const double width = scrollView.frame().size.width;
    // A zero width would make the division below meaningless.
    if (!target || width <= 0)
        return;
    // Uses the offset where the scroll will come to rest, so the tab changes as the finger lifts:
    // a target of 750 at width 375 gives tab 2.
    bottomBar_->scrollToIndex(long(target->x / width));
}

void IDEmojiMenuView::configEmojiDeleteBtnShow(bool show) {
    // The weak pointer is empty before the first face page is built and after it is destroyed.
    if (auto page = emojiCell_.lock())
        page->configDeleteBtnShow(show);
}

void IDEmojiMenuView::reset() {
    collectionView_->setContentOffset(CGPointZero, false);
}

void IDEmojiMenuView::didClickEmojiFace(const std::shared_ptr<IDEmoji>& item) {
    if (auto d = delegate.lock())
        d->emojiKeyboard(*this, item);
}

void IDEmojiMenuView::didClickDeleteBtn() {
    if (auto d = delegate.lock())
        d->emojiKeyboardDidClickDeleteBtn();
}

void IDEmojiMenuView::emojiMenuBottomBar(IDEmojiMenuBottomBar&, const IDEmojiGroupPtr&, long index) {
    // Set before scrolling, because the scroll can cause the page to be built and
    // cellForItemAtIndexPath reads this index.
    shouldScrollToTopIndex = index;
    // The bar's item index becomes a section here, since each group has its own section with item
    // 0. The jump is not a drag, so it does not come back through scrollViewWillEndDragging.
    collectionView_->scrollToItemAtIndexPath(NSIndexPath::indexPathForItem(0, index),
                                             UICollectionViewScrollPosition::none, false);
}

void IDEmojiMenuView::emojiMenuBottomBarSendButtonDown(IDEmojiMenuBottomBar&) {
    if (auto d = delegate.lock())
        d->emojiKeyboardSendButtonDown();
}
