// The favourite and history brand row.
#include "MainMudule/HomePageModule/ATCollectBrandCell.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "LoginModule/ATAccountManager.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIFont+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "packages/attributed/AttributedStringBuilder.h"
#include "packages/webimage/UIImageView+WebCache.h"

#include <cmath>

namespace {

// Draws one brand row in two steps. configList writes the texts, hides what the member may not see
// and stacks the description lines from the top, leaving their y positions in the labels and the
// top of the price row in priceTop_. layoutSubviews then measures the texts and sets the final
// frames from those positions and the row's width. rowHeightFor adds up the same gaps without a
// cell, so a changed distance must be changed in all the places that use it.
constexpr double kLeft = 16 + 80 + 8;

// Built on first use and then shared by all rows, so scrolling creates no further images.
const UIImagePtr& placeholder() {
    static const UIImagePtr image = UIImage_imageWithColor(UIColor_commonBackgroundColor());
    return image;
}

std::shared_ptr<UILabel> line() {
    auto label = std::make_shared<UILabel>();
    label->setFont(UIFont::systemFontOfSize(14));
    label->setTextColor(UIColor_textDarkGrayColor());
    return label;
}

// The blank goes in front of a word once there is text before it: {"a", "b"} gives "a b", and an
// empty list gives "".
std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const auto& w : words)
        text += (text.empty() ? "" : " ") + w;
    return text;
}

// All three conditions must hold; without a current account the answer is false. It is asked on
// each configList, so a row already on screen keeps its state until it is configured again.
bool approvedMember() {
    auto account = ATAccountManager::currentAccount();
    return account && account->uid > 0 && account->professionStatus == 2;
}

} // namespace

// Sets everything that stays the same for the cell's whole life; texts, visibility and positions
// wait for configList and layoutSubviews, since a reused cell does not run this again.
ATCollectBrandCell::ATCollectBrandCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : SwipeTableCell(style, reuseIdentifier) {
    UIView& content = *contentView();
    content.setBackgroundColor(UIColor::whiteColor());
    logoView_ = std::make_shared<UIImageView>();
    logoView_->setBackgroundColor(UIColor_commonBackgroundColor());
    logoView_->layer().setCornerRadius(8);
    logoView_->setClipsToBounds(true);
    nameLabel_ = std::make_shared<UILabel>();
    nameLabel_->setFont(UIFont::boldSystemFontOfSize(17));
    nameLabel_->setTextColor(UIColor_textBlackColor());
    scoreView_ = UIView::create();
    scoreView_->setBackgroundColor(UIColor_colorWithHexString("#FFD101", 0.1));
    scoreView_->layer().setCornerRadius(8);
    scoreLabel_ = std::make_shared<UILabel>();
    scoreLabel_->setFont(UIFont::systemFontOfSize(11));
    scoreLabel_->setTextColor(UIColor_colorWithHexString("#FF7800", 1));
    tagLabel_ = line();
    typeLabel_ = line();
    styleLabel_ = line();
    priceTagView_ = std::make_shared<ATHomePageTagView>();
    earnTagView_ = std::make_shared<ATHomePageTagView>();
    commissionView_ = UIView::create(CGRectMake(0, 0, 37, 20));
    commissionView_->setBackgroundColor(UIColor_colorWithHexString("#EC5132", 1));
    commissionView_->layer().setCornerRadius(10);
    commissionView_->setClipsToBounds(true);
    // Needs no member: its text and frame are fixed, the superview keeps it alive, and hiding
    // commissionView_ hides it too.
    auto pill = std::make_shared<UILabel>(CGRectMake(0, 0, 37, 20));
    pill->setText("奖金");
    pill->setFont(UIFont::systemFontOfSize(13));
    pill->setTextColor(UIColor::whiteColor());
    pill->setTextAlignment(NSTextAlignment::center);
    commissionView_->addSubview(pill);
    commissionLabel_ = std::make_shared<UILabel>();
    // The order is also the drawing order of these siblings: scoreView_ has to come before
    // scoreLabel_, or the badge's background would cover its text.
    for (const std::shared_ptr<UIView>& v : std::initializer_list<std::shared_ptr<UIView>>{
             logoView_, nameLabel_, scoreView_, scoreLabel_, tagLabel_, typeLabel_, styleLabel_, priceTagView_,
             earnTagView_, commissionView_, commissionLabel_})
        content.addSubview(v);
}

// With no description line the height is 105, with all three 105 + 25 + 27 + 27 = 184. The pill's
// 20 is counted even when the pill is hidden, so the height does not depend on who is signed in.
double ATCollectBrandCell::rowHeightFor(const ATHomePageBrandItem& item) {
    return 15 + 20 + (item.tagList.empty() ? 0 : 25) + (item.typeText.empty() ? 0 : 27) +
           (item.styleText.empty() ? 0 : 27) + 7 + 20 + 8 + 20 + 15;
}

void ATCollectBrandCell::configList(const ATHomePageBrandItem& item) {
    nameLabel_->setText(item.brandName);
    sd_setImageWithURL(logoView_, item.brandLogo, placeholder());
    scoreLabel_->setText("守约率" + item.keepRatio + "%");
    // The bottom edge of what is placed so far, starting at the bottom of the name.
    double last = 15 + 20;
    // An empty text hides its label and leaves last alone, so the next line moves up. With tags
    // and style but no type, tags sit at 40 and last becomes 60, style sits at 67 and last becomes
    // 87, and the price row starts at 94. The width 0 is filled in by layoutSubviews.
    auto place = [&](UILabel& label, const std::string& text, double gap) {
        label.setText(text);
        label.setHidden(text.empty());
        if (!text.empty()) {
            label.setFrame(CGRectMake(kLeft, last + gap, 0, 20));
            last += gap + 20;
        }
    };
    place(*tagLabel_, joined(item.tagList), 5);
    place(*typeLabel_, item.typeText, 7);
    place(*styleLabel_, item.styleText, 7);
    priceTop_ = last + 7;

    const UIColor red = UIColor_colorWithHexString("#EC5132", 1);
    priceTagView_->configTag(AttributedStringBuilder()
                                 .append("均价:")
                                 .font(UIFont::systemFontOfSize(13))
                                 .append("¥" + item.pricePrice().value_or(""))
                                 .font(UIFont_at_regularFontOrSystemOfSize(13))
                                 .append("/")
                                 .font(UIFont::systemFontOfSize(13))
                                 .append(item.priceUnit().value_or(""))
                                 .font(UIFont_at_regularFontOrSystemOfSize(13))
                                 .all()
                                 .color(red)
                                 .build());
    earnTagView_->configTag(AttributedStringBuilder()
                                .append("已发奖金:")
                                .font(UIFont::systemFontOfSize(13))
                                .append("¥" + item.giveMoney)
                                .font(UIFont_at_regularFontOrSystemOfSize(13))
                                .all()
                                .color(red)
                                .build());
    AttributedStringBuilder rate;
    // Equal bounds are shown as one figure, "5%", different ones as a range, "3%~5%"; the figures
    // are larger than the signs.
    if (item.keepMinRatio == item.keepMaxRatio) {
        rate.append(item.keepMaxRatio)
            .font(UIFont_at_regularFontOrSystemOfSize(23))
            .append("%")
            .font(UIFont_at_regularFontOrSystemOfSize(17));
    } else {
        rate.append(item.keepMinRatio)
            .font(UIFont_at_regularFontOrSystemOfSize(23))
            .append("%~")
            .font(UIFont_at_regularFontOrSystemOfSize(17));
        rate.append(item.keepMaxRatio)
            .font(UIFont_at_regularFontOrSystemOfSize(23))
            .append("%")
            .font(UIFont_at_regularFontOrSystemOfSize(17));
    }
    commissionLabel_->setAttributedText(rate.all().color(red).build());
    // Hidden is set both ways each time, because a reused cell still carries the state of its
    // former row.
    const bool approved = approvedMember();
    for (UIView* v : {static_cast<UIView*>(scoreView_.get()), static_cast<UIView*>(scoreLabel_.get()),
                      static_cast<UIView*>(earnTagView_.get()), static_cast<UIView*>(commissionView_.get()),
                      static_cast<UIView*>(commissionLabel_.get())})
        v->setHidden(!approved);
    // The new texts have other widths and priceTop_ may have moved, so the frames must be worked
    // out again even if the cell's size is unchanged.
    setNeedsLayout();
}

void ATCollectBrandCell::layoutSubviews() {
    SwipeTableCell::layoutSubviews();
    const double width = contentView()->bounds().size.width;
    logoView_->setFrame(CGRectMake(16, 15, 80, 80));
    // The 10 is 5 of padding on each side, taken off again by the inset of the label below. A text
    // 60.3 wide gives a badge of 71.
    const double scoreWidth = std::ceil(scoreLabel_->intrinsicContentSize().width) + 10;
    scoreView_->setFrame(CGRectMake(width - 16 - scoreWidth, 15 + 2, scoreWidth, 16));
    scoreLabel_->setFrame(CGRectInset(scoreView_->frame(), 5, 0));
    // The name ends 10 before the badge, or at the right margin when the badge is hidden. At width
    // 375 with a badge of 71, the badge starts at 288, so the name ends at 278 and is 174 wide.
    const double nameRight = scoreView_->isHidden() ? width - 16 : scoreView_->frame().origin.x - 10;
    nameLabel_->setFrame(CGRectMake(kLeft, 15, std::max(0.0, nameRight - kLeft), 20));
    // Keeps the y that configList chose and replaces just the width, so configList has to run
    // first for the lines to be stacked.
    for (UILabel* l : {tagLabel_.get(), typeLabel_.get(), styleLabel_.get()})
        l->setFrame(CGRectMake(kLeft, l->frame().origin.y, std::max(0.0, width - 16 - kLeft), 20));
    const double priceWidth = priceTagView_->intrinsicContentSize().width;
    priceTagView_->setFrame(CGRectMake(kLeft, priceTop_, priceWidth, 20));
    earnTagView_->setFrame(
        CGRectMake(kLeft + priceWidth + 5, priceTop_, earnTagView_->intrinsicContentSize().width, 20));
    const double pillTop = priceTop_ + 20 + 8;
    commissionView_->setFrame(CGRectMake(kLeft, pillTop, 37, 20));
    const CGSize rate = commissionLabel_->intrinsicContentSize();
    // Centres the ratio on the pill's middle, pillTop + 10: a text 28 high starts 4 above the
    // pill.
    commissionLabel_->setFrame(CGRectMake(kLeft + 37 + 2, pillTop + 10 - std::ceil(rate.height) / 2,
                                          std::ceil(rate.width), std::ceil(rate.height)));
}
