// The other side's card on the task details.
#include "WorkTasks/Employer/ATTaskPersonCardView.h"

#include "Shared/UIColor+ATAdditions.h"
#include "WorkTasks/Employer/ATWorkTaskHelper.h"
#include "WorkTasks/Records/ATWorkUserInfoItem.h"
#include "foundation/WeakSelf.h"
#include "uikit/drawing/UIScreen.h"

// Builds a card from plain subviews, puts one task's data in them and places them by computed
// frames from top to bottom. The constructor creates the views through commonInit, fill then sets
// their texts and visibility and loads the tags, and layoutForWidth places everything and returns
// the height the owner must give the card. Fill has to come before layoutForWidth, because the
// height of the tag view and of the address depend on the content. layoutSubviews repeats the
// placing when the card gets a different width.
ATTaskPersonCardView::ATTaskPersonCardView(Style style) : style_(std::move(style)) {
    commonInit();
}

// Runs inside the constructor, where no shared_ptr to the card exists yet, so whatever needs
// strongSelf (data source, delegate, button action) waits until fill.
void ATTaskPersonCardView::commonInit() {
    setBackgroundColor(UIColor::whiteColor());
    using H = ATWorkTaskHelper;
    remindLabel = H::label(UIFont::boldSystemFontOfSize(17), UIColor_textBlackColor());
    remindLabel->setText(style_.heading);
    avatarView = std::make_shared<UIImageView>();
    avatarView->setContentMode(UIViewContentMode::scaleAspectFill);
    // Half of the 46-point side set in layoutForWidth, which makes the avatar a circle; change
    // both together. The clipping below cuts the aspect-filled image to it.
    avatarView->layer().setCornerRadius(23);
    avatarView->setClipsToBounds(true);
    nameLabel = H::label(UIFont::boldSystemFontOfSize(18), H::hex("#5B6A91"));
    percentLabel = H::label(UIFont::systemFontOfSize(14), UIColor_textDarkGrayColor());
    callBtn = ATGradientButton::create();
    callBtn->setTitle(std::string("电话联系"), UIControlStateNormal);
    callBtn->titleLabel()->setFont(UIFont::systemFontOfSize(13));
    callBtn->setMCornerRadius(15);
    statusLabel = H::label(UIFont::systemFontOfSize(14), H::hex("#4BB435"));
    statusLabel->setText("对方已评");
    statusLabel->setTextAlignment(NSTextAlignment::center);
    statusLabel->setBackgroundColor(UIColor_colorWithHexString("#4BB435", 0.16));
    statusLabel->layer().setCornerRadius(12);
    statusLabel->setClipsToBounds(true);
    tagLabel = H::label(UIFont::systemFontOfSize(14), UIColor_textDarkGrayColor());
    tagLabel->setText("大家都在说:");
    const double screenWidth = UIScreen::mainScreen().bounds().size.width;
    // A starting frame only: layoutForWidth sets the real one. On a 375-point screen the width is
    // 243 here and 250 there.
    tagView = TextFlowLayoutView::create(CGRectMake(22, 0, screenWidth - 132, 0));
    tagView->setSingleSelectMode(false);
    tagView->setAllowShank(false);
    // The tags are for display; touches on them go to the views behind.
    tagView->setUserInteractionEnabled(false);
    separator_ = std::make_shared<UIView>();
    separator_->setBackgroundColor(UIColor_tableViewSeparatorColor());
    stepLineView = std::make_shared<UIImageView>();
    stepLineView->setImage(UIImage::imageNamed("icon_grab_order_step"));
    workTypeLabel = H::label(UIFont::boldSystemFontOfSize(18), UIColor_textBlackColor());
    dateLabel = H::label(UIFont::systemFontOfSize(13), UIColor_textDarkGrayColor());
    communityLabel = H::label(UIFont::boldSystemFontOfSize(18), UIColor_textBlackColor());
    addressLabel = H::label(UIFont::systemFontOfSize(13), UIColor_textDarkGrayColor(), 0);
    // The order is the stacking order. callBtn and statusLabel share the same corner, so the badge
    // would lie over the button if both were shown.
    for (const std::shared_ptr<UIView>& v : std::vector<std::shared_ptr<UIView>>{
             remindLabel, avatarView, nameLabel, percentLabel, callBtn, statusLabel, tagLabel, tagView, separator_,
             stepLineView, workTypeLabel, dateLabel, communityLabel, addressLabel})
        addSubview(v);
    // band_ stays null without the style flag, and layoutForWidth tests the pointer, not the flag.
    if (style_.bottomBand) {
        band_ = std::make_shared<UIView>();
        band_->setBackgroundColor(UIColor_commonBackgroundColor());
        addSubview(band_);
    }
}

// Each call adds one more action to callBtn, so a second fill would make one tap call
// callBtnClicked twice.
void ATTaskPersonCardView::fill(const Content& c) {
    // The card owns the button and the button owns the action, so a strong capture would keep the
    // card alive for good.
    std::weak_ptr<ATTaskPersonCardView> weak = strongSelf(this);
    tagView->dataSource = std::shared_ptr<TextFlowLayoutViewDataSource>(strongSelf(this));
    tagView->delegate = std::shared_ptr<TextFlowLayoutViewDelegate>(strongSelf(this));
    callBtn->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->callBtnClicked();
        },
        UIControlEventTouchUpInside);
    ATWorkTaskHelper::setAvatar(avatarView, c.avatarUrl);
    nameLabel->setText(c.name);
    percentLabel->setText(c.figures);
    workTypeLabel->setText(c.trade);
    dateLabel->setText(c.date);
    communityLabel->setText(c.community);
    addressLabel->setText(c.address);
    callBtn->setHidden(!c.showsCall);
    statusLabel->setHidden(!c.showsBadge);
    // Set before reloadData, since the tag view asks this card for the count and the style of each
    // tag out of tagList_.
    tagList_ = ATWorkUserInfoItem::tagsOf(c.tags);
    tagView->reloadData();
}

void ATTaskPersonCardView::callBtnClicked() {
    if (callBtnClickBlock)
        callBtnClickBlock();
}

nlohmann::json ATTaskPersonCardView::buttonConfigForRowAtIndex(TextFlowLayoutView&, long index) {
    // An index outside the list gives an empty object, not an out-of-range read.
    if (index < 0 || index >= long(tagList_.size()))
        return nlohmann::json::object();
    return ATWorkTaskHelper::profileTagStyle(tagList_[std::size_t(index)]);
}

// Each top is derived from the one above, so a change of one height moves everything below it.
// With a tag view 24 high and a 16-point address: avatar at 53, tags at 107, separator at 149,
// community at 229, bottom at 291, or 300 with the band.
double ATTaskPersonCardView::layoutForWidth(double w) {
    laidOutWidth_ = w;
    remindLabel->setFrame(CGRectMake(16, 10, w - 32, 23));
    const double avatarTop = 10 + 23 + 20;
    avatarView->setFrame(CGRectMake(16, avatarTop, 46, 46));
    // Leaves room for the 78-point button, its 16-point margin and a gap of 10. At width 375 this
    // is 271, and the labels starting at 69 get 202. The clamps below keep a narrow card from
    // giving negative widths.
    const double textRight = w - 16 - 78 - 10;
    nameLabel->setFrame(CGRectMake(16 + 46 + 7, avatarTop + 2, std::max(0.0, textRight - 69), 22));
    percentLabel->setFrame(CGRectMake(16 + 46 + 7, avatarTop + 2 + 22 + 5, std::max(0.0, textRight - 69), 16));
    callBtn->setFrame(CGRectMake(w - 16 - 78, avatarTop + 8, 78, 30));
    statusLabel->setFrame(CGRectMake(w - 16 - 71, avatarTop + 11, 71, 24));
    const double tagTop = avatarTop + 46 + 12;
    tagLabel->setFrame(CGRectMake(16, tagTop, 80, 18));
    const double tagsWidth = std::max(0.0, w - (16 + 80 + 5) - 24);
    // Raised by 4 so that a 24-point tag row lies about level with the 18-point label before it.
    tagView->setFrame(CGRectMake(16 + 80 + 5, tagTop - 4, tagsWidth, tagView->getViewHeight()));
    const double sepTop = tagTop - 4 + tagView->getViewHeight() + 18;
    separator_->setFrame(
        CGRectMake(style_.separatorInset, sepTop, w - 2 * style_.separatorInset, ATWorkTaskHelper::hairline()));
    const double x = 16 + 7 + 10;
    workTypeLabel->setFrame(CGRectMake(x, sepTop + 18, w - x - 16, 23));
    dateLabel->setFrame(CGRectMake(x, sepTop + 18 + 23 + 5, w - x - 16, 16));
    const double communityTop = sepTop + 18 + 23 + 5 + 16 + 18;
    communityLabel->setFrame(CGRectMake(x, communityTop, w - x - 16, 23));
    // At least one line is kept, so an empty address doesn't shrink the card.
    const double addressH = std::max(16.0, addressLabel->sizeThatFits(CGSizeMake(w - x - 16, 10000)).height);
    addressLabel->setFrame(CGRectMake(x, communityTop + 23 + 5, w - x - 16, addressH));
    // Runs from the middle of the trade label to the middle of the community label: both are 23
    // high, hence 11.5, and their tops are 62 apart.
    stepLineView->setFrame(CGRectMake(16, sepTop + 18 + 11.5, 7, communityTop - (sepTop + 18)));
    double bottom = communityTop + 23 + 5 + addressH + 18;
    if (band_) {
        band_->setFrame(CGRectMake(0, bottom, w, 9));
        bottom += 9;
    }
    return bottom;
}

void ATTaskPersonCardView::layoutSubviews() {
    UIView::layoutSubviews();
    // The width alone decides, so new content at an unchanged width isn't placed again here; the
    // owner calls layoutForWidth for that.
    if (bounds().size.width > 0 && bounds().size.width != laidOutWidth_)
        layoutForWidth(bounds().size.width);
}
