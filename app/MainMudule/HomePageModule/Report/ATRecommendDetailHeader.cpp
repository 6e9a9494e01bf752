// The report detail header.
#include "MainMudule/HomePageModule/Report/ATRecommendDetailHeader.h"

#include "MainMudule/HomePageModule/Report/ATRecommendText.h"
#include "Shared/UIButton+ATAdditions.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIFont+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "packages/attributed/AttributedStringBuilder.h"
#include "packages/webimage/UIImageView+WebCache.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/drawing/UIScreen.h"

#include <algorithm>
#include <cmath>

// The views are made once here, without frames or record text: configList fills them and
// layoutSubviews places them. The button gets no action here, because the action needs a weak
// pointer to this object, and that exists only once create holds it in a shared_ptr.
ATRecommendDetailHeader::ATRecommendDetailHeader() {
    setBackgroundColor(UIColor::whiteColor());
    nameLabel_ = UILabel::create();
    addressLabel_ = UILabel::create();
    // Zero lifts the line limit; with the default of one line the address would not wrap and
    // addressHeight would not grow.
    addressLabel_->setNumberOfLines(0);
    addressLabel_->setFont(UIFont::systemFontOfSize(15));
    addressLabel_->setTextColor(UIColor_textBlackColor());
    moneyLabel_ = UILabel::create();
    lineView_ = UIView::create();
    lineView_->setBackgroundColor(UIColor_tableViewSeparatorColor());
    brandView_ = UIImageView::create(nullptr);
    brandView_->setContentMode(UIViewContentMode::scaleAspectFill);
    // Aspect fill lets a logo that is not square reach past the view, so clipping crops it and
    // rounds its corners.
    brandView_->setClipsToBounds(true);
    brandView_->layer().setCornerRadius(5);
    brandView_->setBackgroundColor(UIColor_commonBackgroundColor());
    brandNameLabel_ = UILabel::create();
    brandNameLabel_->setFont(UIFont::systemFontOfSize(15));
    brandNameLabel_->setTextColor(UIColor_textBlackColor());
    allBtn_ = UIButton::buttonWithType(UIButtonType::custom);
    allBtn_->setTitle("查看所有门店", UIControlStateNormal);
    allBtn_->titleLabel()->setFont(UIFont::systemFontOfSize(12));
    allBtn_->setTitleColor(UIColor_textLightGrayColor(), UIControlStateNormal);
    allBtn_->setImage(UIImage::imageNamed("icon_common_cell_indicator_gray"), UIControlStateNormal);
    earnTagView_ = std::make_shared<ATHomePageTagView>();
    keepTagView_ = std::make_shared<ATHomePageTagView>();
    bandView_ = UIView::create();
    bandView_->setBackgroundColor(UIColor_commonBackgroundColor());
    for (const std::shared_ptr<UIView>& v : std::initializer_list<std::shared_ptr<UIView>>{
             nameLabel_, addressLabel_, dateRow_.dateLabel, dateRow_.lastView, moneyLabel_, lineView_, brandView_,
             brandNameLabel_, allBtn_, earnTagView_, keepTagView_, bandView_})
        addSubview(v);
}

std::shared_ptr<ATRecommendDetailHeader> ATRecommendDetailHeader::create() {
    auto header = std::make_shared<ATRecommendDetailHeader>();
    // The header owns the button and the button owns its action, so a strong capture would close a
    // cycle and keep the header alive.
    std::weak_ptr<ATRecommendDetailHeader> weak = header;
    header->allBtn_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->allBtnClick();
        },
        UIControlEventTouchUpInside);
    return header;
}

// Call this before heightForWidth, which measures the address set here. The tag widths and the
// address height may change with the record, hence the layout request at the end.
void ATRecommendDetailHeader::configList(const ATRecommendListItem& r) {
    nameLabel_->setAttributedText(ATRecommendNameText(r));
    addressLabel_->setText(r.ownerAddress);
    dateRow_.config(r, UIColor_textBlackColor());
    if (r.processStatus == 4)
        moneyLabel_->setAttributedText(ATRecommendAmountsText(r));
    else
        moneyLabel_->setAttributedText(AttributedStringBuilder()
                                           .append(r.processStr)
                                           .font(UIFont::systemFontOfSize(15))
                                           .color(UIColor_textDarkGrayColor())
                                           .build());
    sd_setImageWithURL(brandView_, r.brandLogo, UIImage_imageWithColor(UIColor_commonBackgroundColor()));
    brandNameLabel_->setText(r.brandName);
    earnTagView_->configTag(ATRecommendEarnTagText(r));
    keepTagView_->configTag(ATRecommendKeepTagText(r));
    setNeedsLayout();
}

void ATRecommendDetailHeader::allBtnClick() {
    // Calling an empty std::function throws, so a tap without a block set does nothing.
    if (clickAllBrandListBlock)
        clickAllBrandListBlock();
}

// The 30 is the 15-point margin on both sides and has to match the label's frame in
// layoutSubviews. Rounding up keeps the last line whole: a measured 35.2 gives 36, and an empty
// address still takes 18.
double ATRecommendDetailHeader::addressHeight(double width) const {
    return std::max(18.0, std::ceil(addressLabel_->sizeThatFits(CGSizeMake(width - 30, 1000)).height));
}

// With a 36-point address on a scale 2 screen this is 194 + 36 + 0.5 = 230.5. A changed step in
// layoutSubviews has to be carried into the 194.
double ATRecommendDetailHeader::heightForWidth(double width) const {
    return 194 + addressHeight(width) + 1 / UIScreen::mainScreen().scale();
}

// y runs down the header, each block adding its height and the gap below it. The clamps to 0 keep
// widths from going negative while the header is still narrow or has no size.
void ATRecommendDetailHeader::layoutSubviews() {
    UIView::layoutSubviews();
    const double width = bounds().size.width;
    double y = 8;
    nameLabel_->setFrame(CGRectMake(15, y, std::max(0.0, width - 45), 21));
    y += 21 + 7;
    const double address = addressHeight(width);
    addressLabel_->setFrame(CGRectMake(15, y, std::max(0.0, width - 30), address));
    y += address + 6;
    dateRow_.layout(15, y);
    y += 19 + 6;
    moneyLabel_->setFrame(CGRectMake(15, y, std::max(0.0, width - 30), 21));
    y += 21 + 12;
    const double pixel = 1 / UIScreen::mainScreen().scale();
    lineView_->setFrame(CGRectMake(15, y, std::max(0.0, width - 30), pixel));
    y += pixel + 15;
    brandView_->setFrame(CGRectMake(15, y, 46, 46));
    // 85 wide, or as wide as the title, the 1-point gap and the arrow need where the font runs wider.
    const auto arrow = allBtn_->imageForState(UIControlStateNormal);
    const double allWidth = std::max(85.0, std::ceil(allBtn_->titleLabel()->intrinsicContentSize().width) + 1 +
                                               (arrow ? arrow->size().width : 0));
    // The brand name line is 17 high, so y + 8.5 is its middle; the 40-point button is centred
    // there, which gives a taller touch area than the text.
    allBtn_->setFrame(CGRectMake(width - 15 - allWidth, y + 8.5 - 20, allWidth, 40));
    setImagePositionWithType(*allBtn_, 1, 1);
    // 66 is 15 + the 46-point logo + 5. At width 375 with an 85-point button the name gets 375 -
    // 15 - 85 - 5 - 66 = 204.
    brandNameLabel_->setFrame(CGRectMake(66, y, std::max(0.0, width - 15 - allWidth - 5 - 66), 17));
    const CGSize earn = earnTagView_->intrinsicContentSize(), keep = keepTagView_->intrinsicContentSize();
    earnTagView_->setFrame(CGRectMake(66, y + 17 + 8, earn.width, 20));
    keepTagView_->setFrame(CGRectMake(66 + earn.width + 5, y + 17 + 8, keep.width, 20));
    y += 46 + 16;
    bandView_->setFrame(CGRectMake(0, y, width, 9));
}
