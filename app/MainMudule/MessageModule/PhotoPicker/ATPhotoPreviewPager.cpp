// The page list of the preview screens.
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPreviewPager.h"

#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerPreviewCell.h"
#include "foundation/WeakSelf.h"
#include "uikit/drawing/UIScreen.h"

#include <algorithm>
#include <cmath>

// Builds a horizontal paged list over modelArray_ and converts between item indexes and scroll
// offsets. Both directions, scrollToPage and pageIndexAtOffset, rest on this one page width, so it
// must stay equal to the item width plus the line spacing set in addPageList, and to the width the
// screens give the list. A subclass calls addPageList first, then sets the list's frame, and fills
// in each page's callbacks through configurePage.
double ATPhotoPreviewPager::pageWidth() {
    return UIScreen::mainScreen().bounds().size.width + 20;
}

void ATPhotoPreviewPager::addPageList() {
    flowLayout_ = std::make_shared<UICollectionViewFlowLayout>();
    flowLayout_->scrollDirection = UICollectionViewScrollDirection::horizontal;
    flowLayout_->itemSize = UIScreen::mainScreen().bounds().size;
    flowLayout_->minimumLineSpacing = 20;
    flowLayout_->minimumInteritemSpacing = 0;
    // With a 375 point screen, item i starts at 10 + i * 395 in the content. Scrolled to i * 395
    // it sits 10 points inside the list, which itself begins 10 points left of the screen, so the
    // page fills the screen exactly.
    flowLayout_->sectionInset = UIEdgeInsets{0, 10, 0, 10};
    collectionView_ = UICollectionView::create(CGRectZero, flowLayout_);
    collectionView_->pagingEnabled = true;
    collectionView_->showsHorizontalScrollIndicator = false;
    collectionView_->showsVerticalScrollIndicator = false;
    // The list reaches under the picker's navigation bar: black there too when the bars fade out.
    collectionView_->setBackgroundColor(UIColor::blackColor());
    collectionView_->registerCell(ATPhotoPickerPreviewCell::kReuseIdentifier,
                                  [](const std::string&) { return ATPhotoPickerPreviewCell::create(); });
    auto self = strongSelf(this);
    collectionView_->dataSource = std::static_pointer_cast<UICollectionViewDataSource>(self);
    collectionView_->setDelegate(std::static_pointer_cast<UICollectionViewDelegateFlowLayout>(self));
    view()->addSubview(collectionView_);
}

std::optional<std::size_t> ATPhotoPreviewPager::pageIndexAtOffset() const {
    if (modelArray_.empty() || !collectionView_)
        return std::nullopt;
    const double P = pageWidth();
    // Adding half a page before the floor picks the nearest page: with P = 395, offset 590 gives 1
    // and offset 600 gives 2. Pulling far past the first page gives -1, which becomes 0 before any
    // unsigned cast.
    const double raw = std::floor((collectionView_->contentOffset().x + P / 2) / P);
    return raw < 0 ? 0 : std::min(static_cast<std::size_t>(raw), modelArray_.size() - 1);
}

void ATPhotoPreviewPager::scrollToPage(std::size_t index) {
    // Pending layout runs first so the offset is applied to a content size that matches the
    // current items.
    collectionView_->layoutIfNeeded();
    collectionView_->setContentOffset(CGPointMake(double(index) * pageWidth(), 0));
}

std::shared_ptr<ATPhotoPickerPreviewCell> ATPhotoPreviewPager::cellAtPage(std::size_t index) const {
    if (!collectionView_ || index >= modelArray_.size())
        return nullptr;
    return std::dynamic_pointer_cast<ATPhotoPickerPreviewCell>(
        collectionView_->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(long(index), 0)));
}

std::shared_ptr<UICollectionViewCell> ATPhotoPreviewPager::cellForItemAtIndexPath(UICollectionView& view,
                                                                                  NSIndexPath path) {
    auto cell = std::static_pointer_cast<ATPhotoPickerPreviewCell>(
        view.dequeueReusableCellWithReuseIdentifier(ATPhotoPickerPreviewCell::kReuseIdentifier, path));
    const auto index = static_cast<std::size_t>(path.item());
    if (index >= modelArray_.size())
        return cell;
    // Cells are reused, so the zoom left by the previous item is cleared before the new one is
    // set.
    cell->resetScale();
    cell->setModel(modelArray_[index]);
    configurePage(*cell, index);
    return cell;
}
