// The owner row.
#include "MainMudule/HomePageModule/Report/ATOwnerListCell.h"

#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIFont+ATAdditions.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/views/ConstraintMaker.h"

#include <algorithm>

// Shows one owner as two lines of text with an edit icon at the right. The constructor builds the
// views once, configList refills them whenever the table reuses the cell, and layoutSubviews
// frames them by hand because the phone starts where the name ends.
ATOwnerListCell::ATOwnerListCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
    nameLabel_ = UILabel::create();
    nameLabel_->setFont(UIFont::boldSystemFontOfSize(16));
    nameLabel_->setTextColor(UIColor_textBlackColor());
    phoneLabel_ = UILabel::create();
    phoneLabel_->setFont(UIFont_at_regularFontOrSystemOfSize(16));
    phoneLabel_->setTextColor(UIColor_textBlackColor());
    addressLabel_ = UILabel::create();
    addressLabel_->setFont(UIFont::systemFontOfSize(14));
    addressLabel_->setTextColor(UIColor_textDarkGrayColor());
    editView_ = UIImageView::create(UIImage::imageNamed("icon_home_owner_list_edit"));
    for (const std::shared_ptr<UIView>& v :
         std::initializer_list<std::shared_ptr<UIView>>{nameLabel_, phoneLabel_, addressLabel_, editView_})
        contentView()->addSubview(v);
    // The subviews are framed by hand and give the table nothing to measure, so this constraint
    // supplies the height for automatic row sizing: 17 + 20 + 7 + 18 + 17 = 79.
    contentView()->mas_makeConstraints([](ConstraintMaker& make) { make.height().equalTo(kHeight); });
}

void ATOwnerListCell::configList(const ATOwnerListItem& owner) {
    nameLabel_->setText(owner.name);
    phoneLabel_->setText(owner.phone);
    addressLabel_->setText(owner.address);
    // A new name usually has another width, which moves the phone, so the frames must be worked
    // out again.
    setNeedsLayout();
}

void ATOwnerListCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGSize size = contentView()->bounds().size;
    // The name gets at most half the row, so that a long one leaves room for the phone. At width
    // 375 a name of 48 puts the phone at 15 + 48 + 16 = 79, ending at 340; a name cut to 187.5
    // puts it at 218.5 with 121.5 left.
    const double nameWidth = std::min(nameLabel_->sizeThatFits(CGSizeMake(200, 20)).width, size.width / 2);
    nameLabel_->setFrame(CGRectMake(15, 17, nameWidth, 20));
    const double phoneLeft = 15 + nameWidth + 16;
    phoneLabel_->setFrame(CGRectMake(phoneLeft, 17, std::max(0.0, size.width - 35 - phoneLeft), 20));
    addressLabel_->setFrame(CGRectMake(15, 17 + 20 + 7, std::max(0.0, size.width - 15 - 50), 18));
    // The 16 by 16 fallback keeps the arithmetic valid when the image did not load.
    const CGSize icon = editView_->image() ? editView_->image()->size() : CGSizeMake(16, 16);
    editView_->setFrame(
        CGRectMake(size.width - 15 - icon.width, (size.height - icon.height) / 2, icon.width, icon.height));
}
