// Face page section titles.
#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiFaceHeadView.h"

#include "Shared/UIColor+ATAdditions.h"

// Builds a section title whose single label is created once here, filled by setTitleS and placed
// again on each layout pass.
IDEmojiFaceHeadView::IDEmojiFaceHeadView() : UICollectionReusableView(kReuseIdentifier) {
    setBackgroundColor(UIColor_chatBackgroundColor());
    titleLabel_ = UILabel::create();
    titleLabel_->setFont(UIFont::systemFontOfSize(11));
    titleLabel_->setTextColor(UIColor::blackColor());
    titleLabel_->setTextAlignment(NSTextAlignment::left);
    addSubview(titleLabel_);
}

void IDEmojiFaceHeadView::setTitleS(const std::string& title) {
    titleS_ = title;
    titleLabel_->setText(title);
}

void IDEmojiFaceHeadView::layoutSubviews() {
    UICollectionReusableView::layoutSubviews();
    const CGRect b = bounds();
    // The label runs from 16 points in to the right edge; a view narrower than 16 points gives
    // width 0, not a negative one.
    titleLabel_->setFrame(CGRectMake(16, 0, std::max(0.0, b.size.width - 16), b.size.height));
}
