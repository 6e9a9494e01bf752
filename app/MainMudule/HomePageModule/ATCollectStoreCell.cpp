// The favourite shop row.
#include "MainMudule/HomePageModule/ATCollectStoreCell.h"

#include "MainMudule/HomePageModule/ATSellerTextHelper.h"
#include "Shared/UIButton+ATAdditions.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "packages/webimage/UIImageView+WebCache.h"
#include "uikit/drawing/UIImage.h"

namespace {
// Shows one shop and forwards its two buttons to callbacks. configList stores the seller and fills
// the views, then layoutSubviews places them with fixed offsets and the tags' own widths. The
// button handlers pass on the stored item, so a reused cell reports the seller it was last given.
// One plain-colour placeholder image is created on first use and shared by the cells.
const UIImagePtr& placeholder() {
    static const UIImagePtr image = UIImage_imageWithColor(UIColor_commonBackgroundColor());
    return image;
}
} // namespace

ATCollectStoreCell::ATCollectStoreCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
    logoView_ = std::make_shared<UIImageView>();
    logoView_->setBackgroundColor(UIColor_commonBackgroundColor());
    logoView_->setContentMode(UIViewContentMode::scaleAspectFit);
    logoView_->layer().setCornerRadius(6);
    logoView_->setClipsToBounds(true);
    logoView_->setImage(placeholder());
    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setFont(UIFont::boldSystemFontOfSize(17));
    titleLabel_->setTextColor(UIColor_textBlackColor());
    priceLabel_ = std::make_shared<UILabel>();
    priceLabel_->setAdjustsFontSizeToFitWidth(true);
    priceTagView_ = std::make_shared<ATHomePageTagView>();
    scoreTagView_ = std::make_shared<ATHomePageTagView>();
    chatBtn_ = UIButton::buttonWithType(UIButtonType::custom);
    chatBtn_->setTitle("咨询", UIControlStateNormal);
    chatBtn_->setTitleColor(UIColor_textBlackColor(), UIControlStateNormal);
    chatBtn_->titleLabel()->setFont(UIFont::systemFontOfSize(11));
    chatBtn_->setImage(UIImage::imageNamed("icon_brand_detail_chat"), UIControlStateNormal);
    // The action captures a plain this: the cell holds the button, so an owning pointer here would
    // form a cycle.
    chatBtn_->addAction([this](UIControl&) { chatBtnBtnClick(); }, UIControlEventTouchUpInside);
    recommendBtn_ = ATGradientButton::create();
    recommendBtn_->setMCornerRadius(20);
    recommendBtn_->addAction([this](UIControl&) { didClickRecommendBtn(); }, UIControlEventTouchUpInside);
    for (const std::shared_ptr<UIView>& v : std::initializer_list<std::shared_ptr<UIView>>{
             logoView_, titleLabel_, priceLabel_, priceTagView_, scoreTagView_, chatBtn_, recommendBtn_})
        contentView()->addSubview(v);
}

void ATCollectStoreCell::configList(const std::shared_ptr<ATDetailBrandItem>& item) {
    item_ = item;
    // A null item leaves the previous texts and images in place, but item_ is already empty, so
    // taps on the buttons do nothing.
    if (!item)
        return;
    titleLabel_->setText(item->title);
    priceLabel_->setAttributedText(ATSellerTextHelper::moneyLine(*item));
    priceTagView_->configTag(ATSellerTextHelper::bonusTag(*item));
    scoreTagView_->configTag(ATSellerTextHelper::keepTag(*item));
    sd_setImageWithURL(logoView_, item->brandLogo, placeholder());
    recommendBtn_->setTitle(ATSellerTextHelper::recommendTitle(*item), UIControlStateNormal);
    // The tag widths follow their texts, so new content needs a new layout even when the cell's
    // size is unchanged.
    setNeedsLayout();
}

void ATCollectStoreCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const double width = contentView()->bounds().size.width, left = 16 + 66 + 10;
    logoView_->setFrame(CGRectMake(16, 13, 66, 66));
    titleLabel_->setFrame(CGRectMake(left, 12, std::max(0.0, width - 16 - left), 21));
    priceLabel_->setFrame(CGRectMake(left, 38, std::max(0.0, width - 16 - left), 16));
    const double bonus = priceTagView_->intrinsicContentSize().width;
    priceTagView_->setFrame(CGRectMake(left, 61, bonus, 20));
    // The second tag starts 6 after the first: a first tag 80 wide puts it at 92 + 80 + 6 = 178.
    scoreTagView_->setFrame(CGRectMake(left + bonus + 6, 61, scoreTagView_->intrinsicContentSize().width, 20));
    const double actionTop = 13 + 66 + 18;
    // Centres the 56-high button on the 40-high one beside it: actionTop is 97, the shared centre
    // 117, so this one starts at 89. The other ends at 137, which with 13 below gives the row
    // height of 150.
    chatBtn_->setFrame(CGRectMake(9, actionTop + 20 - 28, 56, 56));
    setImagePositionWithType(*chatBtn_, 2, 3);
    recommendBtn_->setFrame(CGRectMake(9 + 56 + 8, actionTop, std::max(0.0, width - 16 - 9 - 56 - 8), 40));
}

void ATCollectStoreCell::chatBtnBtnClick() {
    if (clickDetailChatBlock && item_)
        clickDetailChatBlock(item_);
}

void ATCollectStoreCell::didClickRecommendBtn() {
    if (clickDetailRecommendBlock && item_)
        clickDetailRecommendBlock(item_);
}
