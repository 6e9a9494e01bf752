// The report row.
#include "MainMudule/HomePageModule/Report/ATRecommendListCell.h"

#include "MainMudule/HomePageModule/Report/ATRecommendText.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIFont+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "packages/attributed/AttributedStringBuilder.h"
#include "packages/webimage/UIImageView+WebCache.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/drawing/UIScreen.h"

#include <algorithm>
#include <cmath>

namespace {

// The card's margin at the left, right and top of the row, and the padding inside the card.
// heightFor and layoutSubviews both build on them, so a new value reaches both.
constexpr double kSide = 9, kInset = 15;

// Used for drawing in configList and for measuring in secondLineHeight, so the measured text is
// the text shown.
NSAttributedString secondLine(const ATRecommendListItem& r) {
    if (ATRecommendListCell::showsAmounts(r.processStatus))
        return ATRecommendAmountsText(r);
    return AttributedStringBuilder()
        .append(r.processStr)
        .font(UIFont::systemFontOfSize(15))
        .color(UIColor_textLightBlackColor())
        .build();
}

// Measures with a throwaway label, so no cell is needed. The width expected is the card's, not the
// row's: a 375-point row has a 357-point card and 339 points for text. One short line still takes
// 21.
double secondLineHeight(const ATRecommendListItem& r, double cardWidth) {
    UILabel probe;
    probe.setNumberOfLines(0);
    probe.setAttributedText(secondLine(r));
    return std::max(21.0, std::ceil(probe.sizeThatFits(CGSizeMake(cardWidth - 2 * kInset, 1000)).height));
}

} // namespace

// Gives only the look; the caller adds the action. A radius of half the button's height rounds the
// ends fully, as with 15 on the 30-point buttons of the row.
std::shared_ptr<UIButton> ATRecommendOutlineButton(const std::string& title, const UIFont& font, double radius) {
    auto button = UIButton::buttonWithType(UIButtonType::custom);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor_textDarkGrayColor(), UIControlStateNormal);
    button->setTitleColor(UIColor_textLightGrayColor(), UIControlStateHighlighted);
    button->titleLabel()->setFont(font);
    button->layer().setBorderWidth(0.5);
    button->layer().setBorderColor(UIColor_colorWithHexString("#B2B2B2", 1));
    button->layer().setCornerRadius(radius);
    button->setClipsToBounds(true);
    return button;
}

// Builds the views without actions; create adds those, since they need a weak pointer to a cell
// already held by a shared_ptr.
ATRecommendListCell::ATRecommendListCell(const std::string& reuseIdentifier, std::uint64_t listType)
    : UITableViewCell(UITableViewCellStyle::defaultStyle, reuseIdentifier), listType_(listType) {
    setSelectionStyle(UITableViewCellSelectionStyle::none);
    setBackgroundColor(UIColor_commonBackgroundColor());
    contentView()->setBackgroundColor(UIColor_commonBackgroundColor());
    cardView_ = UIView::create();
    cardView_->setBackgroundColor(UIColor::whiteColor());
    cardView_->layer().setCornerRadius(8);
    cardView_->setClipsToBounds(true);
    contentView()->addSubview(cardView_);
    nameLabel_ = UILabel::create();
    arrowView_ = UIImageView::create(UIImage::imageNamed("icon_common_cell_indicator"));
    addressLabel_ = UILabel::create();
    addressLabel_->setFont(UIFont::systemFontOfSize(15));
    addressLabel_->setTextColor(UIColor_textLightBlackColor());
    moneyLabel_ = UILabel::create();
    // Lets the line wrap, which secondLineHeight allows for by measuring with the same setting.
    moneyLabel_->setNumberOfLines(0);
    lineView_ = UIView::create();
    lineView_->setBackgroundColor(UIColor_tableViewSeparatorColor());
    brandView_ = UIImageView::create(nullptr);
    brandView_->setContentMode(UIViewContentMode::scaleAspectFill);
    brandView_->setClipsToBounds(true);
    brandView_->layer().setCornerRadius(5);
    brandView_->setBackgroundColor(UIColor_commonBackgroundColor());
    brandNameLabel_ = UILabel::create();
    brandNameLabel_->setFont(UIFont::systemFontOfSize(15));
    brandNameLabel_->setTextColor(UIColor_textLightBlackColor());
    earnTagView_ = std::make_shared<ATHomePageTagView>();
    keepTagView_ = std::make_shared<ATHomePageTagView>();
    recommandBtn_ = ATGradientButton::create();
    recommandBtn_->setTitle("推荐至其他", UIControlStateNormal);
    recommandBtn_->titleLabel()->setFont(UIFont::boldSystemFontOfSize(13));
    recommandBtn_->setMCornerRadius(15);
    questionBtn_ = ATRecommendOutlineButton("有异议", UIFont::boldSystemFontOfSize(13), 15);
    confirmBtn_ = ATRecommendOutlineButton("确认无误", UIFont::boldSystemFontOfSize(13), 15);
    chatBtn_ = ATRecommendOutlineButton("联系客服", UIFont::boldSystemFontOfSize(13), 15);
    // All of these sit in the card, so their frames in layoutSubviews count from the card's corner
    // and not from the row's.
    for (const std::shared_ptr<UIView>& v : std::initializer_list<std::shared_ptr<UIView>>{
             nameLabel_, arrowView_, addressLabel_, dateRow_.dateLabel, dateRow_.lastView, moneyLabel_, lineView_,
             brandView_, brandNameLabel_, earnTagView_, keepTagView_, recommandBtn_, questionBtn_, confirmBtn_,
             chatBtn_})
        cardView_->addSubview(v);
}

std::shared_ptr<ATRecommendListCell> ATRecommendListCell::create(const std::string& reuseIdentifier,
                                                                 std::uint64_t listType) {
    auto cell = std::make_shared<ATRecommendListCell>(reuseIdentifier, listType);
    std::weak_ptr<ATRecommendListCell> weak = cell;
    // The member pointer names the block without reading it, so a block set or replaced after
    // create is the one called. Each tap passes the record held at that moment, which keeps a
    // reused cell from reporting its earlier row.
    auto wire = [weak](UIButton& button, Action ATRecommendListCell::*block) {
        button.addAction(
            [weak, block](UIControl&) {
                // Does nothing if the cell is gone or the block is empty; calling an empty
                // std::function would throw.
                if (auto self = weak.lock(); self && (*self).*block)
                    ((*self).*block)(self->item);
            },
            UIControlEventTouchUpInside);
    };
    wire(*cell->recommandBtn_, &ATRecommendListCell::clickRecommandBlock);
    wire(*cell->questionBtn_, &ATRecommendListCell::clickQuestionBlock);
    wire(*cell->confirmBtn_, &ATRecommendListCell::clickConfirmBlock);
    wire(*cell->chatBtn_, &ATRecommendListCell::clickChatBlock);
    return cell;
}

// A null report clears item but leaves the views as they were, and a tap then hands null to the
// block.
void ATRecommendListCell::configList(const std::shared_ptr<ATRecommendListItem>& report) {
    item = report;
    if (!report)
        return;
    const ATRecommendListItem& r = *report;
    nameLabel_->setAttributedText(ATRecommendNameText(r));
    sd_setImageWithURL(brandView_, r.brandLogo, UIImage_imageWithColor(UIColor_commonBackgroundColor()));
    brandNameLabel_->setText(r.brandName);
    // The two parts are joined without a separator, and the label keeps to one line, unlike the
    // address in the detail header.
    addressLabel_->setText(r.ownerAddress + r.floor);
    dateRow_.config(r, UIColor_textLightBlackColor());
    moneyLabel_->setAttributedText(secondLine(r));
    earnTagView_->configTag(ATRecommendEarnTagText(r));
    keepTagView_->configTag(ATRecommendKeepTagText(r));
    // Only these two buttons follow the code here. They are set on each call, both ways, because a
    // reused cell still carries the state of its last record.
    questionBtn_->setHidden(!offersQuestion(r.processStatus));
    confirmBtn_->setHidden(!offersConfirm(r.processStatus));
    // Hiding a button moves those to its left, and the second line may have a new height, so the
    // frames have to be worked out again.
    setNeedsLayout();
}

// Static, so a table can ask before a cell exists. The terms follow layoutSubviews from top to
// bottom, ending with the 30-point buttons and 16 below them; a step changed there must change
// here. The fixed terms make 236, so a 21-point second line at scale 2 gives 236 + 21 + 0.5 =
// 257.5.
double ATRecommendListCell::heightFor(const ATRecommendListItem& report, double width) {
    const double pixel = 1 / UIScreen::mainScreen().scale();
    return kSide + 14 + 21 + 7 + 18 + 6 + 19 + 6 + secondLineHeight(report, width - 2 * kSide) + 12 + pixel + 15 + 46 +
           17 + 30 + 16;
}

// Reads the order from the frames, so it is right only after a layout that follows the last
// configList. Hidden buttons are left out, as their frames may be old.
std::vector<std::string> ATRecommendListCell::buttonTitlesFromRight() const {
    std::vector<std::pair<double, std::string>> shown;
    for (const std::shared_ptr<UIButton>& b :
         {std::static_pointer_cast<UIButton>(recommandBtn_), questionBtn_, confirmBtn_, chatBtn_})
        if (!b->isHidden())
            shown.emplace_back(b->frame().origin.x, b->titleForState(UIControlStateNormal).value_or(""));
    // The larger x lies further right and comes first.
    std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> titles;
    for (auto& s : shown)
        titles.push_back(s.second);
    return titles;
}

void ATRecommendListCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGSize size = contentView()->bounds().size;
    const double cardWidth = std::max(0.0, size.width - 2 * kSide);
    // The card starts 9 below the row's top and reaches its bottom, so the gap between two cards
    // is the lower row's top margin.
    cardView_->setFrame(CGRectMake(kSide, kSide, cardWidth, std::max(0.0, size.height - kSide)));
    const double inner = std::max(0.0, cardWidth - 2 * kInset);
    double y = 14;
    nameLabel_->setFrame(CGRectMake(kInset, y, std::max(0.0, cardWidth - kInset - 30), 21));
    // Centres the 12-point arrow on the 21-point name line. The 2.0 keeps the fraction: 9 / 2.0 is
    // 4.5, where 9 / 2 would be 4.
    arrowView_->setFrame(CGRectMake(cardWidth - 15 - 7, y + (21 - 12) / 2.0, 7, 12));
    y += 21 + 7;
    addressLabel_->setFrame(CGRectMake(kInset, y, inner, 18));
    y += 18 + 6;
    dateRow_.layout(kInset, y);
    y += 19 + 6;
    // The same measurement as in heightFor, at the same card width, so the content below ends
    // where the row height expects. Without a record one line's 21 is used.
    const double money = item ? secondLineHeight(*item, cardWidth) : 21;
    moneyLabel_->setFrame(CGRectMake(kInset, y, inner, money));
    y += money + 12;
    const double pixel = 1 / UIScreen::mainScreen().scale();
    lineView_->setFrame(CGRectMake(kInset, y, inner, pixel));
    y += pixel + 15;
    brandView_->setFrame(CGRectMake(kInset, y, 46, 46));
    // 15 + 46 + 5 = 66, the left edge shared by the brand name and the first tag.
    const double brandLeft = kInset + 46 + 5;
    brandNameLabel_->setFrame(CGRectMake(brandLeft, y, std::max(0.0, cardWidth - 15 - brandLeft), 17));
    const CGSize earn = earnTagView_->intrinsicContentSize(), keep = keepTagView_->intrinsicContentSize();
    earnTagView_->setFrame(CGRectMake(brandLeft, y + 17 + 8, earn.width, 20));
    keepTagView_->setFrame(CGRectMake(brandLeft + earn.width + 5, y + 17 + 8, keep.width, 20));
    y += 46 + 17;
    // The buttons from the right edge inwards, each 5 left of the one before; hidden ones take no place.
    double right = cardWidth - 15;
    // The order here is the order on screen from the right, each with its width. In a 357-point
    // card all four start at x 256, 181, 96 and 11; with the middle two hidden the last one moves
    // to 171.
    const std::pair<std::shared_ptr<UIButton>, double> order[] = {
        {recommandBtn_, 86}, {questionBtn_, 70}, {confirmBtn_, 80}, {chatBtn_, 80}};
    for (const auto& [button, width] : order) {
        // Skipped before right moves, so the next visible button takes over the place.
        if (button->isHidden())
            continue;
        button->setFrame(CGRectMake(right - width, y, width, 30));
        right -= width + 5;
    }
}
