// Quick-menu chip: picture and text by kind and status.
#include "MainMudule/MessageModule/Chatting/InputBar/ATInputMenuCell.h"

#include "Shared/UIColor+ATAdditions.h"

ATInputMenuCell::ATInputMenuCell() : UICollectionViewCell(kReuseIdentifier) {
    setBackgroundColor(UIColor::clearColor());
    containerView_ = UIView::create();
    containerView_->setBackgroundColor(UIColor::whiteColor());
    containerView_->layer().setMasksToBounds(true);
    // Half of the 26-point height that ATInputMenuView::itemSize() gives a chip, so its ends are
    // full half circles.
    containerView_->layer().setCornerRadius(13);
    containerView_->layer().setBorderWidth(0.5);
    containerView_->layer().setBorderColor(UIColor::clearColor());
    contentView()->addSubview(containerView_);
    iconView_ = UIImageView::create();
    containerView_->addSubview(iconView_);
    titleLabel_ = UILabel::create();
    titleLabel_->setFont(UIFont::systemFontOfSize(12));
    titleLabel_->setTextColor(UIColor_textBlackColor());
    containerView_->addSubview(titleLabel_);
}

void ATInputMenuCell::configCell(const ATInputMenuItem& item) {
    static const char* kinds[] = {"gift", "traffic", "coupons"};
    // `type` indexes the three-entry table below, so this check has to come first. The type is
    // unsigned, which leaves no negative case.
    if (item.type > ATInputMenuItem::kTypeCoupon)
        return;
    const bool received = item.status != ATInputMenuItem::kStatusNotReceived;
    // The picture name is put together from kind and state: type 1 with status 0 gives
    // "icon_chat_input_menu_traffic_unget".
    iconView_->setImage(
        UIImage::imageNamed(std::string("icon_chat_input_menu_") + kinds[item.type] + (received ? "_get" : "_unget")));
    titleLabel_->setText(received ? "已领" : "未领");
    titleLabel_->setTextColor(received ? UIColor_textBlackColor() : UIColor_textLightGrayColor());
}

void ATInputMenuCell::layoutSubviews() {
    UICollectionViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    containerView_->setFrame(b);
    iconView_->setFrame(CGRectMake(5, (b.size.height - 16) / 2, 16, 16));
    // The text starts at 27 and leaves 13 free on the right. Together that is the 40 itemSize()
    // adds to the text width, so a change here must be made there too.
    const double left = 5 + 16 + 6;
    titleLabel_->setFrame(CGRectMake(left, 0, std::max(0.0, b.size.width - 13 - left), b.size.height));
}
