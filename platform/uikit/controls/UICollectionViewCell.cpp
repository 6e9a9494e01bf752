// Collection cell basics.
#include "uikit/controls/UICollectionViewCell.h"

// Adds one content view at construction and gives it the cell's whole bounds at each layout pass.
UICollectionViewCell::UICollectionViewCell(const std::string& reuseIdentifier)
    : UICollectionReusableView(reuseIdentifier), contentView_(UIView::create()) {
    addSubview(contentView_);
}

void UICollectionViewCell::layoutSubviews() {
    contentView_->setFrame(bounds());
}
