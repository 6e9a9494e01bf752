// The rounded tag.
#include "MainMudule/HomePageModule/ATHomePageTagView.h"

#include "Shared/UIColor+ATAdditions.h"

#include <cmath>

// Shows one line of styled text in a bordered pill. The owner sizes the pill from its intrinsic
// size, and layout gives the label what the side insets leave.
ATHomePageTagView::ATHomePageTagView(CGRect frame) : UIView(frame) {
    setClipsToBounds(true);
    layer().setBorderWidth(0.5);
    layer().setBorderColor(UIColor_colorWithHexString("#EC5132", 0.3));
    layer().setCornerRadius(10);
    label_ = std::make_shared<UILabel>();
    label_->setFont(UIFont::systemFontOfSize(13));
    label_->setTextColor(UIColor_colorWithHexString("#EC5132", 1));
    addSubview(label_);
}

void ATHomePageTagView::configTag(const NSAttributedString& text) {
    label_->setAttributedText(text);
    setNeedsLayout();
}

CGSize ATHomePageTagView::intrinsicContentSize() const {
    // The 14 is the two insets of 7: text 60.2 wide gives 61 + 14 = 75.
    return CGSizeMake(std::ceil(label_->intrinsicContentSize().width) + 14, 20);
}

void ATHomePageTagView::layoutSubviews() {
    UIView::layoutSubviews();
    // A pill narrower than its insets gets a label of width 0, not a negative one.
    label_->setFrame(CGRectMake(7, 0, std::max(0.0, bounds().size.width - 14), bounds().size.height));
}
