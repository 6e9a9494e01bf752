// Bottom bar: tabs, selection and the send button.
#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiMenuBottomBar.h"

#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiGroupCell.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"

// Runs the tab strip and keeps one selected path that both taps and page swipes update. Tabs feeds
// the collection view straight from the bar's group list and passes taps to setCurIndexPath, which
// stores the path and tells the delegate. A swipe comes in through scrollToIndex, which stores the
// path but tells nobody, since the pages have already moved. The tabs are items of a single
// section, so a group's position in the list is its item index.
class IDEmojiMenuBottomBar::Tabs : public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
public:
    explicit Tabs(IDEmojiMenuBottomBar& bar) : bar_(bar) {}
    long numberOfItemsInSection(UICollectionView&, long) override { return long(bar_.emojiGroupData_.size()); }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& cv, NSIndexPath path) override {
        auto cell = std::dynamic_pointer_cast<IDEmojiGroupCell>(
            cv.dequeueReusableCellWithReuseIdentifier(IDEmojiGroupCell::kReuseIdentifier, path));
        if (cell && path.item() >= 0 && path.item() < long(bar_.emojiGroupData_.size()))
            cell->setEmojiGroup(bar_.emojiGroupData_[path.item()]);
        return cell;
    }
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView&, NSIndexPath) override { return CGSizeMake(45, 30); }
    std::optional<double> minimumLineSpacingForSectionAtIndex(UICollectionView&, long) override { return 5.0; }
    std::optional<CGSize> referenceSizeForFooterInSection(UICollectionView&, long section) override {
        // Both conditions hold only for section 0 of a bar with exactly one group; otherwise the
        // footer takes no space.
        return section + 1 == long(bar_.emojiGroupData_.size()) && bar_.emojiGroupData_.size() == 1 ? CGSizeMake(90, 30)
                                                                                                    : CGSizeZero;
    }
    void didSelectItemAtIndexPath(UICollectionView&, NSIndexPath path) override { bar_.setCurIndexPath(path); }

private:
    IDEmojiMenuBottomBar& bar_;
};

IDEmojiMenuBottomBar::IDEmojiMenuBottomBar(CGRect frame) : UIView(frame) {
    initUI();
}

std::shared_ptr<IDEmojiMenuBottomBar> IDEmojiMenuBottomBar::create(CGRect frame) {
    return std::make_shared<IDEmojiMenuBottomBar>(frame);
}

void IDEmojiMenuBottomBar::initUI() {
    setBackgroundColor(UIColor_chatBackgroundColor());
    sendButton_ = std::make_shared<UIButton>();
    sendButton_->setTitle("发送", UIControlStateNormal);
    sendButton_->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    sendButton_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    sendButton_->setTitleColor(UIColor::whiteColor(), UIControlStateHighlighted);
    sendButton_->setBackgroundImage(UIImage_imageWithColor(UIColor_buttonNormalBackgroundColor()),
                                    UIControlStateNormal);
    sendButton_->setBackgroundImage(UIImage_imageWithColor(UIColor_buttonHighlightedBackgroundColor()),
                                    UIControlStateHighlighted);
    sendButton_->layer().setCornerRadius(15);
    sendButton_->layer().setMasksToBounds(true);
    // The action holds a plain pointer to the bar, so the button must not fire after the bar is
    // destroyed.
    sendButton_->addAction([this](UIControl&) { sendButtonClick(); }, UIControlEventTouchUpInside);
    addSubview(sendButton_);

    tabs_ = std::make_shared<Tabs>(*this);
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->scrollDirection = UICollectionViewScrollDirection::horizontal;
    layout->minimumLineSpacing = 5;
    collectionView_ = UICollectionView::create(CGRectZero, layout);
    collectionView_->setContentInset(UIEdgeInsetsMake(0, 10, 0, 10));
    collectionView_->setBackgroundColor(UIColor::clearColor());
    collectionView_->showsHorizontalScrollIndicator = false;
    collectionView_->showsVerticalScrollIndicator = false;
    collectionView_->scrollsToTop = false;
    collectionView_->registerCell(IDEmojiGroupCell::kReuseIdentifier,
                                  [](const std::string&) { return std::make_shared<IDEmojiGroupCell>(); });
    collectionView_->dataSource = tabs_;
    collectionView_->setDelegate(tabs_);
    addSubview(collectionView_);
    // Gives both subviews their frames at once, and so has to come after both have been created.
    layoutSubviews();
}

void IDEmojiMenuBottomBar::layoutSubviews() {
    UIView::layoutSubviews();
    const CGRect b = bounds();
    // The button keeps 10 points free on its right and the tabs get what is left: at width 375 the
    // tabs cover 0 to 307 and the button 307 to 365.
    sendButton_->setFrame(CGRectMake(b.size.width - 10 - 58, 4, 58, 30));
    collectionView_->setFrame(CGRectMake(0, 4, std::max(0.0, b.size.width - 10 - 58), 30));
}

void IDEmojiMenuBottomBar::setEmojiGroupData(const IDEmojiGroupList& groups) {
    // Groups are compared by pointer, so changes inside a group already held do not reload the
    // tabs.
    if (groups == emojiGroupData_)
        return;
    emojiGroupData_ = groups;
    collectionView_->reloadData();
    if (!emojiGroupData_.empty() && !curIndexPath_) {
        // The first selection takes the same way as a tap, so the delegate hears of tab 0 during
        // this call.
        setCurIndexPath(NSIndexPath::indexPathForItem(0, 0));
    } else if (curIndexPath_ && curIndexPath_->item() < long(emojiGroupData_.size())) {
        // Reloading drops the collection view's selection, so the stored tab is selected again,
        // without a report to the delegate.
        collectionView_->selectItemAtIndexPath(curIndexPath_, false);
    }
}

void IDEmojiMenuBottomBar::setCurIndexPath(NSIndexPath path) {
    if (path.item() < 0 || path.item() >= long(emojiGroupData_.size()))
        return;
    // Done before the check for an unchanged path, so the tab is marked as selected even when
    // there is nothing new to report.
    collectionView_->selectItemAtIndexPath(path, false);
    if (curIndexPath_ && *curIndexPath_ == path)
        return;
    // Stored before the delegate is called, so a call back into the bar already finds the new tab
    // as the current one.
    curIndexPath_ = path;
    if (auto d = delegate.lock())
        d->emojiMenuBottomBar(*this, emojiGroupData_[path.item()], path.item());
}

void IDEmojiMenuBottomBar::scrollToIndex(long index) {
    if (index < 0 || index >= long(emojiGroupData_.size()))
        return;
    const auto path = NSIndexPath::indexPathForItem(index, 0);
    collectionView_->selectItemAtIndexPath(path, false);
    // Ending a drag on the page already selected leaves the strip's scroll position alone.
    if (curIndexPath_ && *curIndexPath_ == path)
        return;
    // A later tap on this tab counts as unchanged in setCurIndexPath and is not reported.
    curIndexPath_ = path;
    collectionView_->scrollToItemAtIndexPath(path, UICollectionViewScrollPosition::centeredHorizontally, true);
}

void IDEmojiMenuBottomBar::sendButtonClick() {
    if (auto d = delegate.lock())
        d->emojiMenuBottomBarSendButtonDown(*this);
}
