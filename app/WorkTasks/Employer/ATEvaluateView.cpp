// One evaluation level: icon and title.
#include "WorkTasks/Employer/ATEvaluateView.h"

#include "Shared/UIColor+ATAdditions.h"
#include "WorkTasks/Employer/ATWorkTaskHelper.h"

// Shows one evaluation level as an icon over a title. configView and configInfoView set the title
// and visibility, then both go through showLevel, which picks the icon and colour from the type
// and the selected state.
ATEvaluateView::ATEvaluateView(CGRect frame) : UIView(frame) {
    iconView_ = std::make_shared<UIImageView>();
    addSubview(iconView_);
    titleLabel_ = ATWorkTaskHelper::label(UIFont::systemFontOfSize(15), UIColor_textDarkGrayColor());
    titleLabel_->setTextAlignment(NSTextAlignment::center);
    addSubview(titleLabel_);
}

void ATEvaluateView::layoutSubviews() {
    UIView::layoutSubviews();
    const double w = bounds().size.width;
    // In an 80-point box the icon starts at x = 21 and the title at y = 56, ending at 72.
    iconView_->setFrame(CGRectMake((w - 38) / 2, 9, 38, 38));
    titleLabel_->setFrame(CGRectMake(0, 9 + 38 + 9, w, 16));
}

void ATEvaluateView::showLevel(int type, bool selected) {
    const char* level = type == -1 ? "notSatisfied" : type == 1 ? "satisfied" : "general";
    // Type -1 when selected gives "icon_evaluate_notSatisfied_selected"; the image names must
    // follow this pattern.
    iconName_ = std::string("icon_evaluate_") + level + (selected ? "_selected" : "_normal");
    iconView_->setImage(UIImage::imageNamed(iconName_));
    titleLabel_->setTextColor(selected ? ATWorkTaskHelper::hex("#FF7800") : UIColor_textDarkGrayColor());
}

void ATEvaluateView::configView(const ATEvaluateItem& item) {
    // The view may have been hidden by an earlier call, so it is shown again.
    setHidden(false);
    titleLabel_->setText(item.typeName);
    showLevel(item.type, item.isSelected);
}

void ATEvaluateView::configInfoView(const ATEvaluateInfoItem& item) {
    // The test is whether a type is present, not its value: a given 0 is shown as "一般".
    setHidden(!item.type);
    if (!item.type)
        return;
    const int type = *item.type;
    titleLabel_->setText(type == -1 ? "不满意" : type == 1 ? "满意" : "一般");
    showLevel(type, true);
}
