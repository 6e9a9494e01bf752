// The store list's header.
#include "MainMudule/HomePageModule/ATBrandListHeader.h"

#include "MainMudule/HomePageModule/ATSellerTextHelper.h"
#include "Shared/UIColor+ATAdditions.h"

// Creates the title, money line and two tags once, fills them from a seller's record and places
// them by fixed offsets. configHeader changes only contents and requests a layout; layoutSubviews
// then measures the tags, so their frames follow the latest texts.
ATBrandListHeader::ATBrandListHeader(CGRect frame)
    : UIView(frame), titleLabel_(std::make_shared<UILabel>()), priceLabel_(std::make_shared<UILabel>()),
      priceTagView_(std::make_shared<ATHomePageTagView>()), scoreTagView_(std::make_shared<ATHomePageTagView>()) {
    setBackgroundColor(UIColor::whiteColor());
    titleLabel_->setFont(UIFont::boldSystemFontOfSize(17));
    titleLabel_->setTextColor(UIColor_textBlackColor());
    for (const std::shared_ptr<UIView>& v :
         std::initializer_list<std::shared_ptr<UIView>>{titleLabel_, priceLabel_, priceTagView_, scoreTagView_})
        addSubview(v);
}

void ATBrandListHeader::configHeader(const ATDetailBrandItem& item) {
    titleLabel_->setText(item.title);
    priceLabel_->setAttributedText(ATSellerTextHelper::moneyLine(item));
    priceTagView_->configTag(ATSellerTextHelper::bonusTag(item));
    scoreTagView_->configTag(ATSellerTextHelper::keepTag(item));
    setNeedsLayout();
}

void ATBrandListHeader::layoutSubviews() {
    UIView::layoutSubviews();
    // Leaves 16 on both sides: 375 gives 343. The default zero frame would give -32, so the width
    // stops at 0.
    const double width = std::max(0.0, bounds().size.width - 32);
    titleLabel_->setFrame(CGRectMake(16, 18, width, 21));
    priceLabel_->setFrame(CGRectMake(16, 43, width, 17));
    const double bonus = priceTagView_->intrinsicContentSize().width;
    priceTagView_->setFrame(CGRectMake(16, 67, bonus, 20));
    // Starts 6 after the first tag's measured end: a first tag 50 wide puts this one at 72.
    scoreTagView_->setFrame(CGRectMake(16 + bonus + 6, 67, scoreTagView_->intrinsicContentSize().width, 20));
}
