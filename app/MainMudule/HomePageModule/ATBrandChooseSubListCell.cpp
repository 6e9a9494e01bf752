// The picker's brand row.
#include "MainMudule/HomePageModule/ATBrandChooseSubListCell.h"

#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIFont+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "packages/attributed/AttributedStringBuilder.h"
#include "packages/webimage/UIImageView+WebCache.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/views/ConstraintMaker.h"

// Builds a brand row once and refills it from a brand record. The constructor creates the views
// and fixes the content height, configList writes the name, logo and the two rates, and
// layoutSubviews sets the frames from the content size. The row keeps no reference to the record,
// so a changed brand shows after the next configList. The bonus wording is made in bonusText, and
// configList takes its figures from there.
ATBrandChooseSubListCell::ATBrandChooseSubListCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
    setSelectionStyle(UITableViewCellSelectionStyle::none);
    statusView_ = UIImageView::create(UIImage::imageNamed("icon_commom_select_status_normal"));
    logoView_ = std::make_shared<UIImageView>();
    logoView_->setBackgroundColor(UIColor_commonBackgroundColor());
    logoView_->setContentMode(UIViewContentMode::scaleAspectFill);
    logoView_->setClipsToBounds(true);
    logoView_->layer().setCornerRadius(8);
    nameLabel_ = std::make_shared<UILabel>();
    nameLabel_->setTextColor(UIColor_textBlackColor());
    nameLabel_->setFont(UIFont::boldSystemFontOfSize(16));
    scoreLabel_ = std::make_shared<UILabel>();
    scoreLabel_->setFont(UIFont::systemFontOfSize(13));
    earnLabel_ = std::make_shared<UILabel>();
    earnLabel_->setFont(UIFont::systemFontOfSize(14));
    earnLabel_->setTextColor(UIColor_colorWithHexString("#EC5132", 1));
    for (const std::shared_ptr<UIView>& v :
         std::initializer_list<std::shared_ptr<UIView>>{statusView_, logoView_, nameLabel_, scoreLabel_, earnLabel_})
        contentView()->addSubview(v);
    contentView()->mas_makeConstraints([](ConstraintMaker& make) { make.height().equalTo(90.0); });
}

// Compares the two rates as text, not as numbers. "5" and "5" give "奖金:5%", "3" and "8" give
// "奖金:3%~8%", while "5" and "5.0" count as different and give "奖金:5%~5.0%".
std::string ATBrandChooseSubListCell::bonusText(const std::string& minRatio, const std::string& maxRatio) {
    return minRatio == maxRatio ? "奖金:" + maxRatio + "%" : "奖金:" + minRatio + "%~" + maxRatio + "%";
}

void ATBrandChooseSubListCell::configList(const ATHomePageBrandItem& item) {
    nameLabel_->setText(item.brandName);
    sd_setImageWithURL(logoView_, item.brandLogo, UIImage_imageWithColor(UIColor_commonBackgroundColor()));
    const UIFont regular = UIFont_at_regularFontOrSystemOfSize(14);
    scoreLabel_->setAttributedText(AttributedStringBuilder()
                                       .append("守约率:")
                                       .font(UIFont::systemFontOfSize(14))
                                       .append(item.keepRatio + "%")
                                       .font(regular)
                                       .all()
                                       .color(UIColor_textBlackColor())
                                       .build());
    // Cuts the label off again so that label and figures can have their own fonts. size() and
    // substr both count bytes, so the cut falls exactly after the colon: "奖金:3%~8%" leaves
    // "3%~8%". The literal must stay the same as the prefix in bonusText, or the cut would land in
    // the wrong place.
    const std::string rate = bonusText(item.keepMinRatio, item.keepMaxRatio).substr(std::string("奖金:").size());
    earnLabel_->setAttributedText(AttributedStringBuilder()
                                      .append("奖金:")
                                      .font(UIFont::systemFontOfSize(14))
                                      .append(rate)
                                      .font(regular)
                                      .all()
                                      .color(UIColor_colorWithHexString("#EC5132", 1))
                                      .build());
}

void ATBrandChooseSubListCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGSize size = contentView()->bounds().size;
    // In the 90 high content the mark starts at 34.5, and the 60 high logo at 15 has the same
    // middle, 45.
    statusView_->setFrame(CGRectMake(16, (size.height - 21) / 2, 21, 21));
    logoView_->setFrame(CGRectMake(16 + 21 + 16, 15, 60, 60));
    // The text column follows the logo's frame, so the logo has to be placed first. Its right edge
    // is 53 + 60 = 113, which puts the texts at 128; a 375 wide row leaves them 231. The clamp
    // gives 0 instead of a negative width when the row is still narrower than that.
    const double left = CGRectGetMaxX(logoView_->frame()) + 15;
    const double width = std::max(0.0, size.width - 16 - left);
    nameLabel_->setFrame(CGRectMake(left, 17, width, 20));
    scoreLabel_->setFrame(CGRectMake(left, 41, width, 18));
    earnLabel_->setFrame(CGRectMake(left, 63, width, 18));
}
