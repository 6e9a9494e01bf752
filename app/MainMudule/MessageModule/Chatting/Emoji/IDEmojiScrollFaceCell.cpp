// Face page: sections, tile sizes, titles and the delete button.
#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiScrollFaceCell.h"

#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiFaceHeadView.h"
#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiFaceItemCell.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "uikit/drawing/UIScreen.h"

namespace {

double screenWidth() {
    return UIScreen::mainScreen().bounds().size.width;
}

} // namespace

// Answers the list's questions straight from the page's dataSource_ and group delegate. It holds a
// plain reference to the page, which owns it through lists_, so it must not be used after the page
// is gone.
class IDEmojiScrollFaceCell::Lists : public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
public:
    explicit Lists(IDEmojiScrollFaceCell& page) : page_(page) {}

    long numberOfSectionsInCollectionView(UICollectionView&) override { return long(page_.dataSource_.size()); }
    long numberOfItemsInSection(UICollectionView&, long section) override {
        // The section is checked before indexing, so an unknown one counts as empty instead of
        // reading past the vector.
        return section >= 0 && section < long(page_.dataSource_.size()) ? long(page_.dataSource_[section].size()) : 0;
    }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& cv, NSIndexPath path) override {
        auto cell = std::dynamic_pointer_cast<IDEmojiFaceItemCell>(
            cv.dequeueReusableCellWithReuseIdentifier(IDEmojiFaceItemCell::kReuseIdentifier, path));
        // Without an item the dequeued cell is returned as it came, so a path outside the lists
        // does not dereference null.
        if (auto item = itemAt(path); cell && item)
            cell->setEmojiItem(item);
        return cell;
    }
    std::shared_ptr<UICollectionReusableView>
    viewForSupplementaryElementOfKind(UICollectionView& cv, const std::string& kind, NSIndexPath path) override {
        if (kind == UICollectionElementKindSectionHeader) {
            auto head = std::dynamic_pointer_cast<IDEmojiFaceHeadView>(
                cv.dequeueReusableSupplementaryViewOfKind(kind, IDEmojiFaceHeadView::kReuseIdentifier, path));
            if (head)
                head->setTitleS(titleForSection(path.section));
            return head;
        }
        if (kind == UICollectionElementKindSectionFooter)
            return cv.dequeueReusableSupplementaryViewOfKind(kind, IDEmojiFaceFootView::kReuseIdentifier, path);
        // Any other kind gets a bare view, so the list is not handed null here.
        return std::make_shared<UICollectionReusableView>();
    }

    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView&, NSIndexPath) override { return CGSizeMake(45, 45); }
    std::optional<UIEdgeInsets> insetForSectionAtIndex(UICollectionView&, long) override {
        // At 320 points seven 45-point tiles take 315, which leaves no room for side insets; wider
        // screens get 9 on each side.
        return screenWidth() > 320 ? UIEdgeInsetsMake(0, 9, 0, 9) : UIEdgeInsetsZero;
    }
    std::optional<double> minimumLineSpacingForSectionAtIndex(UICollectionView&, long) override { return 0.0; }
    std::optional<double> minimumInteritemSpacingForSectionAtIndex(UICollectionView&, long) override {
        const double w = screenWidth();
        // Takes the seven tiles (315) and both insets (18) off the width and shares out the rest.
        // At 375 that is 42 / 7 - 1 = 5, so a row needs 315 + 6 * 5 + 18 = 363 points; the 12 left
        // over cannot hold an eighth tile. The divisor and the 315 must change together with the
        // tile size.
        return w > 320 ? (w - 315 - 18) / 7 - 1 : 0.0;
    }
    std::optional<CGSize> referenceSizeForHeaderInSection(UICollectionView&, long) override {
        return CGSizeMake(screenWidth(), 26);
    }
    std::optional<CGSize> referenceSizeForFooterInSection(UICollectionView&, long section) override {
        // Just the last section has a footer. Its 44 points let the final row scroll clear of the
        // floating delete button, which reaches 40 points up from the bottom edge (10 margin plus
        // 30 height).
        const bool last = section == long(page_.dataSource_.size()) - 1;
        return last ? CGSizeMake(screenWidth(), 44) : CGSizeZero;
    }
    void didSelectItemAtIndexPath(UICollectionView& cv, NSIndexPath path) override {
        // The selection is dropped before anything else, so no tile stays selected even when there
        // is no item or delegate.
        cv.deselectItemAtIndexPath(path, false);
        auto item = itemAt(path);
        if (!item)
            return;
        if (auto d = page_.delegate.lock())
            d->didClickEmojiFace(item);
    }

private:
    // The item at a path, or nullptr when section or item is out of range. The sizes are cast to
    // long so that a negative index is compared as negative.
    std::shared_ptr<IDEmoji> itemAt(NSIndexPath path) const {
        const auto& lists = page_.dataSource_;
        if (path.section < 0 || path.section >= long(lists.size()))
            return nullptr;
        const auto& list = lists[path.section];
        return path.item() >= 0 && path.item() < long(list.size()) ? list[path.item()] : nullptr;
    }
    IDEmojiScrollFaceCell& page_;
};

// The titles rely on the order in which setEmojiGroup pushes the lists: recent, faces, emoji. Any
// section above 1 gets the emoji title.
std::string IDEmojiScrollFaceCell::titleForSection(long section) {
    if (section == 0)
        return "常用表情";
    if (section == 1)
        return "全部表情";
    return "emoji表情";
}

IDEmojiScrollFaceCell::IDEmojiScrollFaceCell() : UICollectionViewCell(kReuseIdentifier) {
    lists_ = std::make_shared<Lists>(*this);
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->scrollDirection = UICollectionViewScrollDirection::vertical;
    collectionView_ = UICollectionView::create(CGRectZero, layout);
    collectionView_->setBackgroundColor(UIColor::clearColor());
    collectionView_->pagingEnabled = false;
    collectionView_->showsHorizontalScrollIndicator = false;
    collectionView_->showsVerticalScrollIndicator = false;
    collectionView_->scrollsToTop = false;
    // The identifiers registered here are the ones Lists dequeues by, so they must be in place
    // before the list first asks for a cell, header or footer.
    collectionView_->registerCell(IDEmojiFaceItemCell::kReuseIdentifier,
                                  [](const std::string&) { return std::make_shared<IDEmojiFaceItemCell>(); });
    collectionView_->registerSupplementaryView(
        UICollectionElementKindSectionHeader, IDEmojiFaceHeadView::kReuseIdentifier,
        [](const std::string&) { return std::make_shared<IDEmojiFaceHeadView>(); });
    collectionView_->registerSupplementaryView(
        UICollectionElementKindSectionFooter, IDEmojiFaceFootView::kReuseIdentifier,
        [](const std::string&) { return std::make_shared<IDEmojiFaceFootView>(); });
    collectionView_->dataSource = lists_;
    collectionView_->setDelegate(lists_);
    contentView()->addSubview(collectionView_);

    deleteButton_ = std::make_shared<UIButton>();
    deleteButton_->setImage(UIImage::imageNamed("icon_chatting_input_delete_normal"), UIControlStateNormal);
    deleteButton_->setBackgroundImage(UIImage_imageWithColor(UIColor::whiteColor()), UIControlStateNormal);
    deleteButton_->setBackgroundImage(UIImage_imageWithColor(UIColor_chatBackgroundColor()), UIControlStateHighlighted);
    // Half of the 30-point height set in layoutSubviews, which gives round ends; the mask is what
    // clips the background images to that shape.
    deleteButton_->layer().setCornerRadius(15);
    deleteButton_->layer().setMasksToBounds(true);
    deleteButton_->addAction([this](UIControl&) { deleteButtonClick(); }, UIControlEventTouchUpInside);
    // Added after the list so that it lies above the tiles and receives the taps there.
    contentView()->addSubview(deleteButton_);
}

// Copies the lists, so a later change to the group shows only after another call, while the items
// themselves stay shared. A null group, or one without a recent list, leaves no sections at all. A
// recent list that exists but is empty still takes section 0, which keeps the titles of the other
// two right.
void IDEmojiScrollFaceCell::setEmojiGroup(const IDEmojiGroupPtr& group) {
    emojiGroup_ = group;
    dataSource_.clear();
    if (group && group->recentData) {
        dataSource_.push_back(*group->recentData);
        dataSource_.push_back(group->data);
        dataSource_.push_back(group->emojiData);
    }
    collectionView_->reloadData();
}

void IDEmojiScrollFaceCell::configDeleteBtnShow(bool show) {
    deleteButton_->setHidden(!show);
}

void IDEmojiScrollFaceCell::deleteButtonClick() {
    if (auto d = delegate.lock())
        d->didClickDeleteBtn();
}

void IDEmojiScrollFaceCell::reset() {
    collectionView_->setContentOffset(CGPointZero, false);
}

void IDEmojiScrollFaceCell::layoutSubviews() {
    UICollectionViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    collectionView_->setFrame(b);
    // Pinned 10 points from the right and bottom edges: in a 375 by 200 page the origin is (307,
    // 160).
    deleteButton_->setFrame(CGRectMake(b.size.width - 10 - 58, b.size.height - 10 - 30, 58, 30));
}
