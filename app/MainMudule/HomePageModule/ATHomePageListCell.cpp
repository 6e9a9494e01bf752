// The brand row: built once, filled for every brand it shows.
#include "MainMudule/HomePageModule/ATHomePageListCell.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "LoginModule/ATAccountManager.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIFont+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "packages/webimage/UIImageView+WebCache.h"
#include "uikit/views/ConstraintMaker.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

// Shows one brand per row, with the work split between filling and layout. configList writes the
// texts, decides which optional lines appear and stores their vertical positions and the measured
// widths. layoutSubviews then calls placeFrames, which turns those stored values into frames for
// the current width without needing the brand again. The row's height comes from rowHeightFor,
// whose figures must match the gaps used in configList.
constexpr double kLeft = 16 + 80 + 8; // the text column: right of the logo

UIColor bonusRed() {
    return UIColor_colorWithHexString("#EC5132", 1);
}

std::shared_ptr<UILabel> grayLine() {
    auto label = std::make_shared<UILabel>();
    label->setFont(UIFont::systemFontOfSize(14));
    label->setTextColor(UIColor_textDarkGrayColor());
    return label;
}

// One picture for every row's logo placeholder.
const UIImagePtr& logoPlaceholder() {
    static const UIImagePtr image = UIImage_imageWithColor(UIColor_commonBackgroundColor());
    return image;
}

// Text in the bonus red, one run per part in that part's font: the runs are made with their attributes, so no
// pass restyles the text after it was built.
NSAttributedString redRuns(std::initializer_list<std::pair<std::string, const UIFont*>> parts) {
    NSAttributes attributes;
    attributes.foregroundColor = bonusRed();
    NSAttributedString text;
    for (const auto& [part, font] : parts) {
        attributes.font = *font;
        text.appendString(part, attributes);
    }
    return text;
}

// The space goes in only once there is text, so the result never starts with a separator: "a" and
// "b" give "a b", and an empty list gives an empty string, which hides the tag line.
std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const auto& w : words)
        text += (text.empty() ? "" : " ") + w;
    return text;
}

} // namespace

ATHomePageListCell::ATHomePageListCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
    auto& content = *contentView();
    logoView_ = std::make_shared<UIImageView>();
    logoView_->setBackgroundColor(UIColor_commonBackgroundColor());
    logoView_->layer().setCornerRadius(8);
    logoView_->setClipsToBounds(true);
    logoView_->setContentMode(UIViewContentMode::scaleAspectFill);
    content.addSubview(logoView_);
    nameLabel_ = std::make_shared<UILabel>();
    nameLabel_->setFont(UIFont::boldSystemFontOfSize(17));
    nameLabel_->setTextColor(UIColor_textBlackColor());
    content.addSubview(nameLabel_);
    // The score's background and its text are siblings, not parent and child, so they have to be
    // hidden and placed separately.
    scoreView_ = std::make_shared<UIImageView>();
    scoreView_->setBackgroundColor(UIColor_colorWithHexString("#FFD101", 0.1));
    scoreView_->layer().setCornerRadius(8);
    scoreView_->setClipsToBounds(true);
    content.addSubview(scoreView_);
    scoreLabel_ = std::make_shared<UILabel>();
    scoreLabel_->setFont(UIFont::systemFontOfSize(11));
    scoreLabel_->setTextColor(UIColor_colorWithHexString("#FF7800", 1));
    content.addSubview(scoreLabel_);
    tagLabel_ = grayLine();
    typeLabel_ = grayLine();
    styleLabel_ = grayLine();
    for (auto* line : {&tagLabel_, &typeLabel_, &styleLabel_})
        content.addSubview(*line);
    priceTagView_ = std::make_shared<ATHomePageTagView>();
    earnTagView_ = std::make_shared<ATHomePageTagView>();
    content.addSubview(priceTagView_);
    content.addSubview(earnTagView_);
    commissionView_ = std::make_shared<UIImageView>();
    commissionView_->setBackgroundColor(bonusRed());
    commissionView_->layer().setCornerRadius(10);
    commissionView_->setClipsToBounds(true);
    // Fixed at 37 by 20, the size that placeFrames gives the surrounding badge; change both
    // together.
    auto badge = std::make_shared<UILabel>(CGRectMake(0, 0, 37, 20));
    badge->setText("奖金");
    badge->setTextColor(UIColor::whiteColor());
    badge->setFont(UIFont::systemFontOfSize(13));
    badge->setTextAlignment(NSTextAlignment::center);
    commissionView_->addSubview(badge);
    content.addSubview(commissionView_);
    commissionLabel_ = std::make_shared<UILabel>();
    commissionLabel_->setFont(UIFont::systemFontOfSize(23));
    commissionLabel_->setTextColor(bonusRed());
    content.addSubview(commissionLabel_);
    // Just below required: a reused row takes its new record's height before the table gives it the new frame,
    // and the frame the table sets meanwhile wins without a conflict.
    height_ = contentView()
                  ->mas_makeConstraints([](ConstraintMaker& make) { make.height().equalTo(105.0).priority(999); })
                  .front();
}

// Each optional line adds its 20 points plus the gap above it, 5 for tags and 7 for the other two.
// A row with all three is 105 + 25 + 27 + 27 = 184 high, which leaves 15 below the bonus badge,
// just as in the shortest row.
double ATHomePageListCell::rowHeightFor(const ATHomePageBrandItem& item) {
    return 105 + (item.tagList.empty() ? 0 : 25) + (item.typeText.empty() ? 0 : 27) + (item.styleText.empty() ? 0 : 27);
}

void ATHomePageListCell::configList(const ATHomePageBrandItem& item) {
    nameLabel_->setText(item.brandName);
    sd_setImageWithURL(logoView_, item.brandLogo, logoPlaceholder());
    scoreLabel_->setText("守约率" + item.keepRatio + "%");

    // The optional lines, each below the last one shown.
    double last = 15 + 20;
    auto line = [&](UILabel& label, const std::string& text, double gap) {
        label.setText(text);
        label.setHidden(text.empty());
        if (!text.empty()) {
            label.setFrame(CGRectMake(kLeft, last + gap, 0, 20)); // width set in placeFrames
            last += gap + 20;
        }
    };
    line(*tagLabel_, joined(item.tagList), 5);
    line(*typeLabel_, item.typeText, 7);
    line(*styleLabel_, item.styleText, 7);
    priceTop_ = last + 7;

    const UIFont plain13 = UIFont::systemFontOfSize(13), figures13 = UIFont_at_regularFontOrSystemOfSize(13),
                 figures23 = UIFont_at_regularFontOrSystemOfSize(23),
                 figures17 = UIFont_at_regularFontOrSystemOfSize(17);
    priceTagView_->configTag(redRuns({{"均价:", &plain13},
                                      {"¥" + item.pricePrice().value_or(""), &figures13},
                                      {"/", &plain13},
                                      {item.priceUnit().value_or(""), &figures13}}));
    earnTagView_->configTag(redRuns({{"已发奖金:", &plain13}, {"¥" + item.giveMoney, &figures13}}));
    // The bounds are compared as text. "5" and "5" give a single "5%", "3" and "8" give "3%~8%",
    // and "5" with "5.0" still counts as a range.
    if (item.keepMinRatio == item.keepMaxRatio)
        commissionLabel_->setAttributedText(redRuns({{item.keepMaxRatio, &figures23}, {"%", &figures17}}));
    else
        commissionLabel_->setAttributedText(redRuns(
            {{item.keepMinRatio, &figures23}, {"%~", &figures17}, {item.keepMaxRatio, &figures23}, {"%", &figures17}}));

    // Read at fill time, so a row already on screen keeps its look after the member's status
    // changes until it is filled again. The average price stays visible to everyone.
    const bool approved =
        ATAccountManager::currentAccount() && ATAccountManager::currentAccount()->professionStatus == 2;
    // Set in both directions on each fill, because a reused row still carries the state of its
    // previous brand.
    for (UIView* v : {static_cast<UIView*>(earnTagView_.get()), static_cast<UIView*>(commissionLabel_.get()),
                      static_cast<UIView*>(commissionView_.get()), static_cast<UIView*>(scoreView_.get()),
                      static_cast<UIView*>(scoreLabel_.get())})
        v->setHidden(!approved);

    // The texts' sizes, measured once per fill; layouts reuse them.
    scoreWidth_ = std::ceil(scoreLabel_->intrinsicContentSize().width) + 10;
    priceWidth_ = priceTagView_->intrinsicContentSize().width;
    earnWidth_ = earnTagView_->intrinsicContentSize().width;
    const CGSize rateSize = commissionLabel_->intrinsicContentSize();
    rateSize_ = CGSizeMake(std::ceil(rateSize.width), std::ceil(rateSize.height));
    height_->setConstant(rowHeightFor(item));
    // Requests a new layout pass even if the row's size is unchanged, since the stored positions
    // and widths may differ from those of the previous brand.
    setNeedsLayout();
}

void ATHomePageListCell::layoutSubviews() {
    // The base class goes first because it sizes the content view, whose width placeFrames reads.
    UITableViewCell::layoutSubviews();
    placeFrames();
}

void ATHomePageListCell::placeFrames() {
    const double width = contentView()->bounds().size.width;
    logoView_->setFrame(CGRectMake(16, 15, 80, 80));
    // Placed before the name, which ends 10 points left of it. With a width of 375 and a score
    // width of 70 the score starts at 289, so the name gets 289 - 10 - 104 = 175. The clamp to 0
    // keeps the width from turning negative in a very narrow row.
    scoreView_->setFrame(CGRectMake(width - 16 - scoreWidth_, 15 + 2, scoreWidth_, 16));
    scoreLabel_->setFrame(CGRectInset(scoreView_->frame(), 5, 0));
    nameLabel_->setFrame(CGRectMake(kLeft, 15, std::max(0.0, scoreView_->frame().origin.x - 10 - kLeft), 20));
    for (auto* line : {&tagLabel_, &typeLabel_, &styleLabel_}) {
        // Only the vertical position is kept, as configList stored it in the frame; the width
        // follows the current row.
        CGRect f = (*line)->frame();
        (*line)->setFrame(CGRectMake(kLeft, f.origin.y, std::max(0.0, width - 16 - kLeft), 20));
    }
    priceTagView_->setFrame(CGRectMake(kLeft, priceTop_, priceWidth_, 20));
    earnTagView_->setFrame(CGRectMake(CGRectGetMaxX(priceTagView_->frame()) + 5, priceTop_, earnWidth_, 20));
    // The rate is centred on the 20-point badge. With priceTop_ at 42 the badge starts at 70 and
    // its middle is at 80, so a rate 28 high starts at 66.
    const double badgeTop = priceTop_ + 20 + 8;
    commissionView_->setFrame(CGRectMake(kLeft, badgeTop, 37, 20));
    commissionLabel_->setFrame(
        CGRectMake(kLeft + 37 + 2, badgeTop + 10 - rateSize_.height / 2, rateSize_.width, rateSize_.height));
}
