// Picture page: tile kinds, sizes and insets by group type.
#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiScrollImageCell.h"

#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiImageItemCell.h"
#include "uikit/drawing/UIScreen.h"

namespace {

bool wideScreen() {
    return UIScreen::mainScreen().bounds().size.width > 320;
}

// The one test that decides between the two tile kinds. Cell class, tile size, insets and line
// spacing all ask it, so they stay in step; a null group counts as untitled.
bool titled(const IDEmojiGroupPtr& g) {
    return g && (g->type == 2 || g->type == 6);
}

} // namespace

// Reads the group and items from the page at each call and keeps no copy. The page owns it through
// grid_, and the plain reference back is valid just as long as the page lives.
class IDEmojiScrollImageCell::Grid : public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
public:
    explicit Grid(IDEmojiScrollImageCell& page) : page_(page) {}
    long numberOfItemsInSection(UICollectionView&, long) override { return long(page_.dataSource_.size()); }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& cv, NSIndexPath path) override {
        auto item = itemAt(path);
        if (titled(page_.emojiGroup_)) {
            auto cell = std::dynamic_pointer_cast<IDEmojiImageTitleItemCell>(
                cv.dequeueReusableCellWithReuseIdentifier(IDEmojiImageTitleItemCell::kReuseIdentifier, path));
            // A missing item leaves the dequeued tile untouched rather than passing null on.
            if (cell && item)
                cell->setEmojiItem(item);
            return cell;
        }
        auto cell = std::dynamic_pointer_cast<IDEmojiImageItemCell>(
            cv.dequeueReusableCellWithReuseIdentifier(IDEmojiImageItemCell::kReuseIdentifier, path));
        if (cell && item)
            cell->configEmoji(item);
        return cell;
    }
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView&, NSIndexPath) override {
        // Both sizes give four tiles to a row on 320 and 375 point screens. Titled at 320: 4 * 80
        // fills the width exactly. Untitled at 375: 345 points remain inside the insets, four
        // tiles need 4 * 68 + 3 * 5 = 287 and five would need 360.
        return titled(page_.emojiGroup_) ? CGSizeMake(80, 67) : CGSizeMake(68, 68);
    }
    std::optional<UIEdgeInsets> insetForSectionAtIndex(UICollectionView&, long) override {
        const auto& g = page_.emojiGroup_;
        if (titled(g))
            return wideScreen() ? UIEdgeInsetsMake(0, 6, 10, 6) : UIEdgeInsetsMake(0, 0, 10, 0);
        if (g && (g->type == 3 || g->type == 4))
            return UIEdgeInsetsMake(20, 15, 20, 15);
        return UIEdgeInsetsMake(10, 15, 10, 15);
    }
    std::optional<double> minimumLineSpacingForSectionAtIndex(UICollectionView&, long) override {
        return titled(page_.emojiGroup_) ? 0.0 : 15.0;
    }
    std::optional<double> minimumInteritemSpacingForSectionAtIndex(UICollectionView&, long) override {
        // The same limit applies to the gaps: 5 points between titled tiles would need 335 of the
        // 320 available.
        return wideScreen() ? 5.0 : 0.0;
    }
    void didSelectItemAtIndexPath(UICollectionView& cv, NSIndexPath path) override {
        cv.deselectItemAtIndexPath(path, false);
        auto item = itemAt(path);
        if (!item)
            return;
        if (auto d = page_.delegate.lock())
            d->didClickEmojiFace(item);
    }

private:
    // The item at a path, or nullptr when it is out of range. The section is not looked at, as the
    // page has a single list.
    std::shared_ptr<IDEmoji> itemAt(NSIndexPath path) const {
        const auto& list = page_.dataSource_;
        return path.item() >= 0 && path.item() < long(list.size()) ? list[path.item()] : nullptr;
    }
    IDEmojiScrollImageCell& page_;
};

IDEmojiScrollImageCell::IDEmojiScrollImageCell() : UICollectionViewCell(kReuseIdentifier) {
    grid_ = std::make_shared<Grid>(*this);
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    collectionView_ = UICollectionView::create(CGRectZero, layout);
    collectionView_->setBackgroundColor(UIColor::clearColor());
    collectionView_->showsHorizontalScrollIndicator = false;
    collectionView_->showsVerticalScrollIndicator = false;
    collectionView_->scrollsToTop = false;
    collectionView_->registerCell(IDEmojiImageItemCell::kReuseIdentifier,
                                  [](const std::string&) { return std::make_shared<IDEmojiImageItemCell>(); });
    // Both tile kinds are registered up front because one page can be given groups of either kind
    // in turn.
    collectionView_->registerCell(IDEmojiImageTitleItemCell::kReuseIdentifier,
                                  [](const std::string&) { return std::make_shared<IDEmojiImageTitleItemCell>(); });
    collectionView_->dataSource = grid_;
    collectionView_->setDelegate(grid_);
    contentView()->addSubview(collectionView_);
}

void IDEmojiScrollImageCell::configCollect(const IDEmojiGroupPtr& group, bool scrollToTop) {
    // Compares pointers, not contents: a group edited in place is not shown again by passing the
    // same object. On a new page a null group also ends here, with the list already empty.
    if (group == emojiGroup_)
        return;
    // Must be set before reloadData, because Grid picks the tile kind and the measures from it.
    emojiGroup_ = group;
    if (scrollToTop)
        collectionView_->setContentOffset(CGPointZero, false);
    // A copy of the list; a null group empties the grid.
    dataSource_ = group ? group->data : IDEmojiList{};
    collectionView_->reloadData();
}

void IDEmojiScrollImageCell::reset() {
    collectionView_->setContentOffset(CGPointZero, false);
}

void IDEmojiScrollImageCell::layoutSubviews() {
    UICollectionViewCell::layoutSubviews();
    collectionView_->setFrame(contentView()->bounds());
}
