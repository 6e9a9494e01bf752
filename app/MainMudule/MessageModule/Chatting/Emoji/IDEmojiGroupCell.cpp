// Group tab: icon and selected pill.
#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiGroupCell.h"

#include "Shared/UIColor+ATAdditions.h"

// Shows one group's icon over a rounded background that is visible only while the tab is selected.
// Setting a group loads its normal and highlighted icons together, so a later selection change
// only switches between them and shows or hides the background.
IDEmojiGroupCell::IDEmojiGroupCell() : UICollectionViewCell(kReuseIdentifier) {
    setBackgroundColor(UIColor_chatBackgroundColor());
    selectedBackground_ = UIView::create();
    selectedBackground_->setBackgroundColor(UIColor::whiteColor());
    selectedBackground_->layer().setCornerRadius(15);
    selectedBackground_->layer().setMasksToBounds(true);
    selectedBackground_->setHidden(true);
    contentView()->addSubview(selectedBackground_);
    groupIconView_ = UIImageView::create();
    groupIconView_->setContentMode(UIViewContentMode::scaleAspectFit);
    contentView()->addSubview(groupIconView_);
}

void IDEmojiGroupCell::setEmojiGroup(const IDEmojiGroupPtr& group) {
    emojiGroup_ = group;
    groupIconView_->setImage(group ? UIImage::imageNamed(group->groupIcon) : nullptr);
    groupIconView_->setHighlightedImage(group ? UIImage::imageNamed(group->groupIconHigh) : nullptr);
    // The icon's frame is worked out from the size of its image, so a new image needs a new layout
    // pass.
    setNeedsLayout();
}

void IDEmojiGroupCell::setSelected(bool selected) {
    UICollectionViewCell::setSelected(selected);
    selectedBackground_->setHidden(!selected);
    groupIconView_->setHighlighted(selected);
}

void IDEmojiGroupCell::layoutSubviews() {
    UICollectionViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    selectedBackground_->setFrame(b);
    CGSize icon = groupIconView_->image() ? groupIconView_->image()->size() : CGSizeMake(30, 30);
    // The factor 1.0 keeps small icons at their own size, and the inner max avoids dividing by
    // zero. A 60 x 40 icon gives min(1, 0.5, 0.75) = 0.5 and is drawn at 30 x 20.
    const double scale = std::min({1.0, 30 / std::max(1.0, icon.width), 30 / std::max(1.0, icon.height)});
    icon = CGSizeMake(icon.width * scale, icon.height * scale);
    groupIconView_->setFrame(
        CGRectMake(CGRectGetMidX(b) - icon.width / 2, CGRectGetMidY(b) - icon.height / 2, icon.width, icon.height));
}
