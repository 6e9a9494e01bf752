// The record rows.
#include "MainMudule/MineModule/ATWithdrawRecordCell.h"

#include "Shared/ATDateHelper.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIFont+ATAdditions.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/views/ConstraintMaker.h"

#include <algorithm>
#include <cmath>

namespace {

// Builds and lays out the rows of the withdrawal and prize lists. The constructors create the
// subviews once; after that configList only changes texts, colours and images. Frames are computed
// by hand in layoutSubviews from the measured width of the amount, which is why each configList
// ends by asking for a new layout. The prize row reuses the withdrawal row's subviews and layout
// and differs through infoFirst_, its fixed icon and its own configList.
std::shared_ptr<UILabel> label(const UIColor& colour, const UIFont& font) {
    auto l = std::make_shared<UILabel>();
    l->setTextColor(colour);
    l->setFont(font);
    return l;
}

// Text that does not parse as a colour gives black.
UIColor hex(const char* text) {
    return UIColor_colorWithHexString(text).value_or(UIColor::blackColor());
}

} // namespace

ATWithdrawRecordCell::ATWithdrawRecordCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
    commonInit(false);
}

// Runs once per cell: a second call would add another set of subviews over the first.
void ATWithdrawRecordCell::commonInit(bool withInfoFirst) {
    infoFirst_ = withInfoFirst;
    setSelectionStyle(UITableViewCellSelectionStyle::none);
    iconView_ = std::make_shared<UIImageView>();
    // Half of the 32-point side set in layoutSubviews, so the icon shows as a circle.
    iconView_->layer().setCornerRadius(16);
    iconView_->setClipsToBounds(true);
    titleLabel_ = label(UIColor_textBlackColor(), UIFont::systemFontOfSize(16));
    dateLabel_ = label(UIColor_textLightGrayColor(), UIFont::systemFontOfSize(13));
    infoLabel_ =
        label(withInfoFirst ? UIColor_textDarkGrayColor() : UIColor_textLightGrayColor(), UIFont::systemFontOfSize(13));
    amountLabel_ = label(UIColor_textBlackColor(), UIFont_at_regularFontOrSystemOfSize(19));
    amountLabel_->setTextAlignment(NSTextAlignment::right);
    for (const std::shared_ptr<UIView>& v :
         std::initializer_list<std::shared_ptr<UIView>>{iconView_, titleLabel_, dateLabel_, infoLabel_, amountLabel_})
        contentView()->addSubview(v);
    // The subviews are placed by frames and give the content view no height, so automatic row
    // heights need this constraint.
    contentView()->mas_makeConstraints([](ConstraintMaker& make) { make.height().equalTo(kRowHeight); });
}

void ATWithdrawRecordCell::configList(const ATWithdrawRecordItem& item) {
    iconView_->setImage(UIImage::imageNamed(item.way == 0 ? "icon_pay_way_wechat" : "icon_pay_way_ali"));
    titleLabel_->setText(item.title);
    dateLabel_->setText(ATDateHelper::cellDisplayTime(item.ctime));
    infoLabel_->setText(item.info);
    // Each branch sets the same three properties, so a reused row keeps no colour or sign from its
    // previous item.
    if (item.status == 0) {
        infoLabel_->setTextColor(hex("#FF7800"));
        amountLabel_->setText(item.amount);
        amountLabel_->setTextColor(hex("#FF7800"));
    } else if (item.status == 2) {
        infoLabel_->setTextColor(hex("#ED583A"));
        amountLabel_->setText(item.amount);
        amountLabel_->setTextColor(UIColor_textBlackColor());
    } else {
        infoLabel_->setTextColor(UIColor_textLightGrayColor());
        amountLabel_->setText("-" + item.amount);
        amountLabel_->setTextColor(UIColor_textBlackColor());
    }
    setNeedsLayout();
}

void ATWithdrawRecordCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const double width = contentView()->bounds().size.width;
    iconView_->setFrame(CGRectMake(17, 19, 32, 32));
    const double left = 17 + 32 + 10;
    // The amount gets its measured width rounded up, but at most half the row. At width 375 a
    // measured 80.2 gives 81, which leaves the title 375 - 59 - 16 - 81 - 8 = 211.
    const double amountWidth = std::min(std::ceil(amountLabel_->intrinsicContentSize().width), width / 2);
    amountLabel_->setFrame(CGRectMake(width - 16 - amountWidth, 19, amountWidth, 20));
    const double textWidth = std::max(0.0, width - left - 16 - amountWidth - 8);
    titleLabel_->setFrame(CGRectMake(left, 19, textWidth, 20));
    const auto& second = infoFirst_ ? infoLabel_ : dateLabel_;
    const auto& third = infoFirst_ ? dateLabel_ : infoLabel_;
    second->setFrame(CGRectMake(left, 19 + 20 + 3, std::max(0.0, width - left - 16), 17));
    // Starts at 62 and ends at 79, inside the 95 points of the row.
    third->setFrame(CGRectMake(left, 19 + 20 + 3 + 17 + 3, std::max(0.0, width - left - 16), 17));
}

// The base constructor has already run commonInit(false), so the line order and the information
// colour are changed afterwards. The icon is set once here because the prize configList leaves it
// alone.
ATPrizeRecordCell::ATPrizeRecordCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : ATWithdrawRecordCell(style, reuseIdentifier) {
    infoFirst_ = true;
    infoLabel_->setTextColor(UIColor_textDarkGrayColor());
    iconView_->setImage(UIImage::imageNamed("icon_mine_prize"));
}

void ATPrizeRecordCell::configList(const ATPrizeRecordItem& item) {
    titleLabel_->setText(item.title);
    dateLabel_->setText(ATDateHelper::cellDisplayTime(item.ctime));
    infoLabel_->setText(item.info);
    amountLabel_->setText("+" + item.amount);
    setNeedsLayout();
}
