// The home top bar.
#include "MainMudule/HomePageModule/ATHomePageNavView.h"

#include "Shared/UIColor+ATAdditions.h"
#include "foundation/WeakSelf.h"
#include "uikit/drawing/UIImage.h"

#include <algorithm>
#include <cmath>

// Builds the home bar in two steps and lays it out by frame. The bar is first made as a shared
// object and only then filled, because build takes a weak reference to the bar, which needs a
// shared owner that does not exist yet inside a constructor. Layout relies on the subviews made
// there, so a bar has to come from create. A tap runs from a button through a small handler to the
// callback the owner has set, and does nothing when none is set.
std::shared_ptr<ATHomePageNavView> ATHomePageNavView::create(CGRect frame) {
    auto bar = std::make_shared<ATHomePageNavView>(frame);
    bar->build();
    return bar;
}

void ATHomePageNavView::build() {
    setBackgroundColor(UIColor_mainColor());
    std::weak_ptr<ATHomePageNavView> weak = strongSelf(this);
    // Turns a member handler into a button action. The bar owns its buttons and they keep their
    // actions, so a strong capture here would be a cycle that keeps the bar alive for good.
    auto on = [weak](void (ATHomePageNavView::*handler)()) {
        return [weak, handler](UIControl&) {
            if (auto self = weak.lock())
                ((*self).*handler)();
        };
    };
    cityBtn_ = UIButton::buttonWithType(UIButtonType::custom);
    cityBtn_->setBackgroundColor(UIColor::clearColor());
    cityBtn_->addAction(on(&ATHomePageNavView::didClickCityChooseBtn), UIControlEventTouchUpInside);
    cityTitleLabel_ = std::make_shared<UILabel>();
    cityTitleLabel_->setText("合肥");
    cityTitleLabel_->setTextColor(UIColor_textBlackColor());
    cityTitleLabel_->setTextAlignment(NSTextAlignment::center);
    cityTitleLabel_->setFont(UIFont::systemFontOfSize(17));
    // The label lies over the button, so it takes no touches itself and the tap lands on cityBtn_.
    cityTitleLabel_->setUserInteractionEnabled(false);
    cityBtn_->addSubview(cityTitleLabel_);
    arrowView_ = std::make_shared<UIImageView>(UIImage::imageNamed("icon_home_arrow"));
    arrowView_->setHidden(true);
    cityBtn_->addSubview(arrowView_);
    addSubview(cityBtn_);

    searchBtn_ = UIButton::buttonWithType(UIButtonType::custom);
    searchBtn_->setBackgroundColor(UIColor::whiteColor());
    searchBtn_->layer().setCornerRadius(16);
    searchBtn_->setClipsToBounds(true);
    searchBtn_->layer().setBorderWidth(0.5);
    searchBtn_->layer().setBorderColor(UIColor::clearColor());
    searchBtn_->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    searchBtn_->setTitleColor(UIColor_textBlackColor(), UIControlStateNormal);
    searchBtn_->setTitleColor(UIColor_textDarkGrayColor(), UIControlStateHighlighted);
    searchBtn_->setImage(UIImage::imageNamed("icon_search_normal"), UIControlStateNormal);
    searchBtn_->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::left);
    searchBtn_->setContentEdgeInsets(UIEdgeInsetsMake(0, 12, 0, 0));
    searchBtn_->setTitleEdgeInsets(UIEdgeInsetsMake(0, 5, 0, 0));
    searchBtn_->addAction(on(&ATHomePageNavView::didClickSearchBtn), UIControlEventTouchUpInside);
    addSubview(searchBtn_);

    navScannerBtn_ = UIButton::buttonWithType(UIButtonType::custom);
    navScannerBtn_->setImage(UIImage::imageNamed("icon_homepage_scavenging_normal"), UIControlStateNormal);
    navScannerBtn_->setImage(UIImage::imageNamed("icon_homepage_scavenging_normal"), UIControlStateHighlighted);
    navScannerBtn_->addAction(on(&ATHomePageNavView::didClickNavRight), UIControlEventTouchUpInside);
    navScannerBtn_->setHidden(true);
    addSubview(navScannerBtn_);
}

void ATHomePageNavView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    // Everything is centred on the scan button: 41 high, its bottom 4 above the bar's bottom.
    const double centreY = size.height - 4 - 41.0 / 2;
    // In a bar 64 high this spans 19 to 60, centre 39.5; the city button (22 to 57) and the search
    // field (23.5 to 55.5) share that centre.
    navScannerBtn_->setFrame(CGRectMake(size.width - 9 - 41, size.height - 4 - 41, 41, 41));
    // Rounded up so that a fraction of a point does not cut the text short; 30 is the least width.
    const double labelWidth = std::max(30.0, std::ceil(cityTitleLabel_->intrinsicContentSize().width));
    // Left inset, label, gap and arrow. A label 35 wide gives 65, so the button runs from 3 to 68
    // and the search field starts at 68. The arrow's room is kept while it is hidden.
    const double cityWidth = 15 + labelWidth + 4 + 11;
    cityBtn_->setFrame(CGRectMake(3, centreY - 35.0 / 2, cityWidth, 35));
    cityTitleLabel_->setFrame(CGRectMake(15, (35 - 30) / 2.0, labelWidth, 30));
    arrowView_->setFrame(CGRectMake(15 + labelWidth + 4, (35 - 8) / 2.0, 11, 8));
    const double searchLeft = CGRectGetMaxX(cityBtn_->frame());
    searchBtn_->setFrame(CGRectMake(searchLeft, centreY - 16, size.width - 20 - searchLeft, 32));
}

void ATHomePageNavView::updateSearchPlaceholderText(const std::optional<std::string>& text) {
    searchBtn_->setTitle(text, UIControlStateNormal);
}

void ATHomePageNavView::didClickCityChooseBtn() {
    if (navCityClickBlock)
        navCityClickBlock();
}

void ATHomePageNavView::didClickSearchBtn() {
    if (navSearchClickBlock)
        navSearchClickBlock();
}

void ATHomePageNavView::didClickNavRight() {
    if (navScanClickBlock)
        navScanClickBlock();
}
