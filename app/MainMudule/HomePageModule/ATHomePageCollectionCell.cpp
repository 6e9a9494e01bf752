// The report strip's cell.
#include "MainMudule/HomePageModule/ATHomePageCollectionCell.h"

#include "Shared/UIColor+ATAdditions.h"

// Draws a name and an address on a rounded box with a ring beside them. The constructor builds the
// views once, configList swaps the texts on reuse, and layoutSubviews fits the frames to the
// cell's current size.
ATHomePageCollectionCell::ATHomePageCollectionCell(const std::string& reuseIdentifier)
    : UICollectionViewCell(reuseIdentifier) {
    setBackgroundColor(UIColor::clearColor());
    box_ = UIView::create();
    box_->setBackgroundColor(UIColor_commonBackgroundColor());
    box_->layer().setCornerRadius(21);
    box_->setClipsToBounds(true);
    contentView()->addSubview(box_);
    ring_ = UIView::create(CGRectMake(10, 0, 8, 8));
    ring_->layer().setBorderWidth(1);
    ring_->layer().setBorderColor(UIColor_textLightGrayColor());
    // Half of the 8-point side, which turns the bordered square into a circle.
    ring_->layer().setCornerRadius(4);
    box_->addSubview(ring_);
    nameLabel_ = std::make_shared<UILabel>();
    nameLabel_->setFont(UIFont::systemFontOfSize(13));
    nameLabel_->setTextColor(UIColor_textBlackColor());
    box_->addSubview(nameLabel_);
    addressLabel_ = std::make_shared<UILabel>();
    addressLabel_->setFont(UIFont::systemFontOfSize(12));
    addressLabel_->setTextColor(UIColor_textDarkGrayColor());
    box_->addSubview(addressLabel_);
}

void ATHomePageCollectionCell::configList(const ATRecommendListItem& item) {
    nameLabel_->setText(item.ownerName);
    addressLabel_->setText(item.ownerAddress);
}

void ATHomePageCollectionCell::layoutSubviews() {
    UICollectionViewCell::layoutSubviews();
    const CGSize size = contentView()->bounds().size;
    box_->setFrame(CGRectMake(0, 0, size.width, size.height));
    // Centres the ring vertically: a cell 42 high puts it at (42 - 8) / 2 = 17.
    ring_->setFrame(CGRectMake(10, (size.height - 8) / 2, 8, 8));
    // The 30 is the 26 on the left plus 4 spare on the right; the maximum keeps a very narrow cell
    // from giving a negative width.
    nameLabel_->setFrame(CGRectMake(26, 5, std::max(0.0, size.width - 30), 17));
    addressLabel_->setFrame(CGRectMake(26, 23, std::max(0.0, size.width - 30), 16));
}
