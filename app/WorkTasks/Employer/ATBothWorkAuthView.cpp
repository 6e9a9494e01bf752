// The real-name banner.
#include "WorkTasks/Employer/ATBothWorkAuthView.h"

#include "Shared/UIColor+ATAdditions.h"
#include "WorkTasks/Employer/ATWorkTaskHelper.h"

// Assembles a one-line banner from two icons and two labels, created once with fixed texts and
// placed by hand on each layout pass. The left pair is measured from the left edge and the right
// pair from the right edge, so the notice between them takes up changes in width.
ATBothWorkAuthView::ATBothWorkAuthView(CGRect frame) : UIView(frame) {
    commonInit();
}

void ATBothWorkAuthView::commonInit() {
    setBackgroundColor(UIColor_colorWithHexString("#FFFFFF", 0.3));
    layer().setCornerRadius(15);
    layer().setBorderColor(UIColor::clearColor());
    setClipsToBounds(true);
    icon_ = std::make_shared<UIImageView>();
    icon_->setImage(UIImage::imageNamed("icon_bothWork_auth"));
    addSubview(icon_);
    notice_ = ATWorkTaskHelper::label(UIFont::systemFontOfSize(14), UIColor_textBlackColor());
    // The label begins exactly at the icon's right edge (12 + 13 = 25), so the leading space is
    // what separates the text from the icon.
    notice_->setText(" 您还没有「实名认证」");
    addSubview(notice_);
    action_ = ATWorkTaskHelper::label(UIFont::systemFontOfSize(14), ATWorkTaskHelper::hex("#FF7800"));
    action_->setText("去认证");
    action_->setTextAlignment(NSTextAlignment::right);
    addSubview(action_);
    arrow_ = std::make_shared<UIImageView>();
    arrow_->setImage(UIImage::imageNamed("icon_common_cell_indicator_orange"));
    addSubview(arrow_);
}

void ATBothWorkAuthView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize s = bounds().size;
    icon_->setFrame(CGRectMake(12, (s.height - 15) / 2 + 1, 13, 15));
    // At width 300 the notice spans 25 to 220, the action 222 to 282 and the arrow 285 to 290. The
    // lower bound of 0 keeps the width from going negative in a view narrower than 105, such as
    // one with a zero frame.
    notice_->setFrame(CGRectMake(25, 0, std::max(0.0, s.width - 25 - 80), s.height));
    arrow_->setFrame(CGRectMake(s.width - 10 - 5, (s.height - 9) / 2, 5, 9));
    action_->setFrame(CGRectMake(s.width - 18 - 60, 0, 60, s.height));
}
