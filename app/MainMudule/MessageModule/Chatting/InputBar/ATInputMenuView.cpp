// Quick-menu strip layout.
#include "MainMudule/MessageModule/Chatting/InputBar/ATInputMenuView.h"

#include "MainMudule/MessageModule/Chatting/InputBar/ATInputMenuCell.h"
#include "Shared/UIColor+ATAdditions.h"

// Sets up the flow layout and the collection view but connects no data source or delegate;
// create() does that.
ATInputMenuView::ATInputMenuView(CGRect frame) : UIView(frame) {
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->scrollDirection = UICollectionViewScrollDirection::horizontal;
    // 7 points above and below leave 26 of the strip's 40 points, the height of a chip.
    layout->sectionInset = UIEdgeInsetsMake(7, 10, 7, 10);
    layout->minimumLineSpacing = 9;
    layout->minimumInteritemSpacing = 9;
    collectionView_ = UICollectionView::create(bounds(), layout);
    collectionView_->setBackgroundColor(UIColor_chatBackgroundColor());
    collectionView_->pagingEnabled = false;
    collectionView_->showsHorizontalScrollIndicator = false;
    collectionView_->showsVerticalScrollIndicator = false;
    collectionView_->scrollsToTop = false;
    collectionView_->registerCell(ATInputMenuCell::kReuseIdentifier, [](const std::string&) {
        auto cell = std::make_shared<ATInputMenuCell>();
        // Chips are display only, so each cell is made with its interaction off.
        cell->setUserInteractionEnabled(false);
        return cell;
    });
    addSubview(collectionView_);
}

// The view is its own data source and delegate, and both need a shared_ptr to it, which exists
// only after make_shared. A view built with the constructor alone would have no source for its
// chips.
std::shared_ptr<ATInputMenuView> ATInputMenuView::create(CGRect frame) {
    auto view = std::make_shared<ATInputMenuView>(frame);
    auto self = std::static_pointer_cast<ATInputMenuView>(view->shared_from_this());
    view->collectionView_->dataSource = std::static_pointer_cast<UICollectionViewDataSource>(self);
    view->collectionView_->setDelegate(std::static_pointer_cast<UICollectionViewDelegateFlowLayout>(self));
    return view;
}

void ATInputMenuView::configDataList(const std::vector<ATInputMenuItem>& list) {
    // The list is stored before the reload because the callbacks for count, size and cell read
    // dataList_.
    dataList_ = list;
    collectionView_->reloadData();
}

CGSize ATInputMenuView::itemSize(const ATInputMenuItem& item) {
    NSAttributes a;
    a.font = UIFont::systemFontOfSize(12);
    const CGRect r =
        NSAttributedString(item.title(), a)
            .boundingRectWithSize({100, 26}, NSStringDrawingUsesLineFragmentOrigin | NSStringDrawingUsesFontLeading |
                                                 NSStringDrawingTruncatesLastVisibleLine);
    // The 40 is the chip's fixed part: 5 left margin, 16 icon, 6 gap and 13 right margin. A title
    // 24 wide gives a chip of 65 x 26.
    return CGSizeMake(r.size.width + 1 + 40, 26);
}

std::shared_ptr<UICollectionViewCell> ATInputMenuView::cellForItemAtIndexPath(UICollectionView& cv, NSIndexPath path) {
    auto cell = std::dynamic_pointer_cast<ATInputMenuCell>(
        cv.dequeueReusableCellWithReuseIdentifier(ATInputMenuCell::kReuseIdentifier, path));
    // A path outside the current list returns the cell without configuring it, so a reused one
    // keeps its earlier look.
    if (cell && path.item() >= 0 && path.item() < long(dataList_.size()))
        cell->configCell(dataList_[path.item()]);
    return cell;
}

std::optional<CGSize> ATInputMenuView::sizeForItemAtIndexPath(UICollectionView&, NSIndexPath path) {
    // Same bounds as in cellForItemAtIndexPath(); a path outside the list takes no room.
    if (path.item() < 0 || path.item() >= long(dataList_.size()))
        return CGSizeZero;
    return itemSize(dataList_[path.item()]);
}

void ATInputMenuView::layoutSubviews() {
    UIView::layoutSubviews();
    // create() may be called with an empty frame, so the collection view gets its real size here.
    collectionView_->setFrame(bounds());
}
