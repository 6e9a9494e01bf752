// A store row of the store list.
#include "MainMudule/HomePageModule/ATBrandListCell.h"

#include "MainMudule/HomePageModule/ATBrandDetailCell.h"
#include "MainMudule/HomePageModule/ATBrandRowParts.h"
#include "Shared/UIButton+ATAdditions.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "packages/webimage/UIImageView+WebCache.h"
#include "uikit/drawing/UIImage.h"

#include <cmath>

namespace {
// Lays out one store row with fixed frames and keeps a copy of the store it shows. The constructor
// builds the views once, configList fills them for each store the row is reused for, and
// layoutSubviews places them from the content view's width. A tap on the navigate button passes
// the kept store to the block set by the table's data source.
std::shared_ptr<UILabel> label(const UIFont& font, const UIColor& colour) {
    auto l = std::make_shared<UILabel>();
    l->setFont(font);
    l->setTextColor(colour);
    return l;
}
} // namespace

ATBrandListCell::ATBrandListCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
    setSelectionStyle(UITableViewCellSelectionStyle::none);
    iconView_ = ATStoreLogoView();
    brandNameLabel_ = label(UIFont::boldSystemFontOfSize(16), UIColor_textBlackColor());
    brandAddrLabel_ = label(UIFont::systemFontOfSize(13), UIColor_textBlackColor());
    brandTimeLabel_ = label(UIFont::systemFontOfSize(12), UIColor_textDarkGrayColor());
    statusView_ = UIView::create();
    statusView_->layer().setBorderColor(UIColor_colorWithHexString("#5B6A91", 1));
    statusView_->layer().setBorderWidth(0.5);
    statusView_->layer().setCornerRadius(8);
    statusLabel_ = label(UIFont::systemFontOfSize(11), UIColor_colorWithHexString("#5B6A91", 1));
    statusLabel_->setText("营业中");
    statusView_->addSubview(statusLabel_);
    navigateBtn_ = ATStoreNavigateButton();
    // The block and the store are read at the moment of the tap, so a reused row reports the store
    // it shows now. Before the first configList, or without a block, a tap does nothing.
    navigateBtn_->addAction(
        [this](UIControl&) {
            if (clickNavigateBtnBlock && item_)
                clickNavigateBtnBlock(*item_);
        },
        UIControlEventTouchUpInside);
    for (const std::shared_ptr<UIView>& v : std::initializer_list<std::shared_ptr<UIView>>{
             iconView_, brandNameLabel_, brandAddrLabel_, brandTimeLabel_, statusView_, navigateBtn_})
        contentView()->addSubview(v);
}

void ATBrandListCell::configList(const ATDetailStoreItem& item) {
    item_ = item;
    sd_setImageWithURL(iconView_, item.storeLogo, ATStoreLogoPlaceholder());
    brandNameLabel_->setText(item.storeName);
    brandAddrLabel_->setText(item.storeAddr);
    brandTimeLabel_->setText(item.businessTime);
    // The same positionOf check is used by the list controller when the button is tapped, so the
    // button shows just for stores whose position can be read.
    navigateBtn_->setHidden(!ATBrandDetailCell::positionOf(item));
    setNeedsLayout();
}

void ATBrandListCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    // The text column starts at 16 + 80 + 10 = 106, the value ATBrandListController uses as its
    // separator inset; change both together.
    const double width = contentView()->bounds().size.width, left = 16 + 80 + 10;
    iconView_->setFrame(CGRectMake(16, 15, 80, 80));
    brandNameLabel_->setFrame(CGRectMake(left, 15, std::max(0.0, width - left - 16), 20));
    // The address line runs from 40 to 56, so its middle is 48; a button 40 high therefore starts
    // at 28.
    navigateBtn_->setFrame(CGRectMake(width - 10 - 45, 40 + 8 - 20, 45, 40));
    setImagePositionWithType(*navigateBtn_, 1, 4);
    // Stops 8 before the button: with a width of 375 the address gets 375 − 63 − 106 = 206. The
    // clamp keeps a very narrow row from producing a negative width.
    brandAddrLabel_->setFrame(CGRectMake(left, 40, std::max(0.0, width - 10 - 45 - 8 - left), 16));
    brandTimeLabel_->setFrame(CGRectMake(left, 61, std::max(0.0, width - left - 16), 15));
    // The text width is rounded up so the label is not cut short, then 5 is added on each side:
    // 33.2 becomes 34, the badge 44 wide and the label 34.
    const double badge = std::ceil(statusLabel_->intrinsicContentSize().width) + 10;
    statusView_->setFrame(CGRectMake(left, 79, badge, 16));
    statusLabel_->setFrame(CGRectMake(5, 0, badge - 10, 16));
}
