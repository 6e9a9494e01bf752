// The role row.
#include "Classes/Screens/ATRoleChooseCell.h"

#include "Shared/UIColor+ATAdditions.h"

#include <algorithm>
#include <cmath>

// Draws one role as a selection mark and a name. The constructor creates both views without
// frames, configList fills them from an item and asks for a new layout, and layoutSubviews places
// them from the content view's size. The cell keeps no copy of the item, so a later change to a
// role shows only after configList runs again.
ATRoleChooseCell::ATRoleChooseCell(const std::string& reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::defaultStyle, reuseIdentifier) {
    setBackgroundColor(UIColor::clearColor());
    setSelectionStyle(UITableViewCellSelectionStyle::none);
    statusImageView_ = UIImageView::create(UIImage::imageNamed("icon_commom_select_status_normal"));
    nameLabel_ = UILabel::create();
    nameLabel_->setFont(UIFont::systemFontOfSize(16));
    nameLabel_->setTextColor(UIColor_textBlackColor());
    contentView()->addSubview(statusImageView_);
    contentView()->addSubview(nameLabel_);
}

void ATRoleChooseCell::configList(const ATRoleChooseItem& item) {
    statusImageView_->setImage(UIImage::imageNamed(item.isSelected ? "icon_commom_select_status_selected"
                                                                   : "icon_commom_select_status_normal"));
    nameLabel_->setText(item.name);
    setNeedsLayout();
}

void ATRoleChooseCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    statusImageView_->setFrame(CGRectMake(21, (b.size.height - 21) / 2, 21, 21));
    const double left = 21 + 21 + 10;
    const double height = std::ceil(nameLabel_->sizeThatFits({b.size.width - left, b.size.height}).height);
    // The name starts at 52 and leaves 16 pt free on the right; in a cell narrower than 68 pt the
    // width stops at 0 instead of going negative.
    nameLabel_->setFrame(
        CGRectMake(left, (b.size.height - height) / 2, std::max(0.0, b.size.width - left - 16), height));
}
