// The record lists' task card.
#include "WorkTasks/Employer/ATTaskRecordCell.h"

#include "Shared/UIColor+ATAdditions.h"
#include "WorkTasks/Employer/ATWorkTaskHelper.h"
#include "foundation/WeakSelf.h"
#include "packages/attributed/AttributedStringBuilder.h"

namespace {

// Used by both rowHeight and layoutSubviews so that the reserved and the drawn height agree. The
// font must stay that of addressLabel.
double addressHeight(const std::string& text, double width) {
    return ATWorkTaskHelper::wrappedHeight(text, UIFont::systemFontOfSize(13), width, 17.0);
}

} // namespace

// Creates all subviews once; fill later shows, hides and writes them for each record. The button
// gets no action here because the cell has no shared_ptr to itself during construction.
ATTaskRecordCell::ATTaskRecordCell(UITableViewCellStyle style, const std::string& id) : UITableViewCell(style, id) {
    using H = ATWorkTaskHelper;
    setSelectionStyle(UITableViewCellSelectionStyle::none);
    setBackgroundColor(UIColor_commonBackgroundColor());
    contentView()->setBackgroundColor(UIColor_commonBackgroundColor());
    containerView = std::make_shared<UIView>();
    containerView->setBackgroundColor(UIColor::whiteColor());
    containerView->layer().setCornerRadius(10);
    containerView->layer().setBorderWidth(0.5);
    containerView->layer().setBorderColor(UIColor::clearColor());
    contentView()->addSubview(containerView);
    titleLabel = H::label(UIFont::boldSystemFontOfSize(17), UIColor_textBlackColor());
    dateLabel = H::label(UIFont::systemFontOfSize(14), UIColor_textDarkGrayColor());
    statusLabel = H::label(UIFont::systemFontOfSize(14), UIColor_textDarkGrayColor());
    statusLabel->setTextAlignment(NSTextAlignment::right);
    addressLabel = H::label(UIFont::systemFontOfSize(13), UIColor_textDarkGrayColor(), 0);
    lineView = std::make_shared<UIView>();
    lineView->setBackgroundColor(UIColor_tableViewSeparatorColor());
    avatarView = std::make_shared<UIImageView>();
    avatarView->setContentMode(UIViewContentMode::scaleAspectFill);
    avatarView->layer().setCornerRadius(23);
    avatarView->setClipsToBounds(true);
    nameLabel = H::label(UIFont::boldSystemFontOfSize(16), UIColor_textBlackColor());
    percentLabel = H::label(UIFont::systemFontOfSize(14), UIColor_textDarkGrayColor());
    callBtn = ATGradientButton::create();
    callBtn->setTitle(std::string("电话联系"), UIControlStateNormal);
    callBtn->titleLabel()->setFont(UIFont::boldSystemFontOfSize(13));
    callBtn->setMCornerRadius(15);
    for (const std::shared_ptr<UIView>& v : std::vector<std::shared_ptr<UIView>>{
             titleLabel, dateLabel, statusLabel, addressLabel, lineView, avatarView, nameLabel, percentLabel, callBtn})
        containerView->addSubview(v);
}

// A reused cell is filled again for another record, so every visibility flag is written in both
// directions; one set only when true would carry over from the previous row.
void ATTaskRecordCell::fill(const Content& c) {
    // Kept because layoutSubviews runs later and needs the address to place what lies below it.
    content_ = c;
    // Adds the action on the first fill only; otherwise each reuse would add one and a single tap
    // would call callBtnClicked several times.
    if (callBtn->actionCount(UIControlEventTouchUpInside) == 0) {
        std::weak_ptr<ATTaskRecordCell> weak = strongSelf(this);
        callBtn->addAction(
            [weak](UIControl&) {
                if (auto self = weak.lock())
                    self->callBtnClicked();
            },
            UIControlEventTouchUpInside);
    }
    titleLabel->setAttributedText(AttributedStringBuilder()
                                      .append("(" + c.trade + ")")
                                      .font(UIFont::boldSystemFontOfSize(17))
                                      .color(ATWorkTaskHelper::hex("#5B6A91"))
                                      .append(c.community)
                                      .font(UIFont::boldSystemFontOfSize(17))
                                      .color(UIColor_textBlackColor())
                                      .build());
    dateLabel->setText(c.date);
    statusLabel->setText(c.stateText);
    statusLabel->setTextColor(c.stateColour);
    statusLabel->setHidden(!c.showsState);
    addressLabel->setHidden(!c.address);
    // Clears the text of the previous record when this one has no address.
    addressLabel->setText(c.address.value_or(""));
    for (const std::shared_ptr<UIView>& v :
         std::vector<std::shared_ptr<UIView>>{lineView, avatarView, nameLabel, percentLabel})
        v->setHidden(!c.showsPerson);
    // Without a person the old avatar and texts stay in the views, which the loop above has
    // hidden.
    if (c.showsPerson) {
        ATWorkTaskHelper::setAvatar(avatarView, c.avatarUrl);
        nameLabel->setText(c.name);
        percentLabel->setText(c.figures);
    }
    // The call button belongs to the person block, so showsCall has no effect without showsPerson.
    callBtn->setHidden(!c.showsPerson || !c.showsCall);
    setNeedsLayout();
}

// Computes the height without a cell, by the same sums as layoutSubviews; a spacing changed in one
// must be changed in the other. With neither address nor person the row is 10 + 61 + 18 = 89 high,
// with a person 10 + 61 + 95 = 166, and an address of height h adds 6 + h.
double ATTaskRecordCell::rowHeight(const Content& c, double width) {
    // The card is 10 narrower on each side, the same width layoutSubviews reads back from
    // containerView.
    const double card = width - 20;
    double y = 17 + 21 + 6 + 17;
    if (c.address)
        y += 6 + addressHeight(*c.address, card - 18 - 16);
    if (c.showsPerson)
        y += 15 + 17 + 46 + 17;
    else
        y += 18;
    return 10 + y;
}

void ATTaskRecordCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGSize s = contentView()->bounds().size;
    // Inset left, right and at the top but not at the bottom: the top 10 points form the gap
    // between two cards and are the 10 that rowHeight adds.
    containerView->setFrame(CGRectMake(10, 10, std::max(0.0, s.width - 20), std::max(0.0, s.height - 10)));
    const double w = containerView->bounds().size.width;
    titleLabel->setFrame(CGRectMake(18, 17, std::max(0.0, w - 36), 21));
    // Ends exactly where the 90-point state label begins, at w - 108.
    dateLabel->setFrame(CGRectMake(18, 17 + 21 + 6, std::max(0.0, w - 36 - 90), 17));
    statusLabel->setFrame(CGRectMake(w - 18 - 90, 17 + 21 + 6, 90, 17));
    double y = 17 + 21 + 6 + 17;
    // Must test the same condition as rowHeight, or the person block would slip out of the card or
    // leave a gap.
    if (content_.address) {
        const double h = addressHeight(*content_.address, w - 18 - 16);
        addressLabel->setFrame(CGRectMake(18, y + 6, w - 18 - 16, h));
        y += 6 + h;
    }
    // From here on the person block is placed even when hidden; rowHeight reserves no room for it
    // then.
    lineView->setFrame(CGRectMake(20, y + 15, std::max(0.0, w - 40), ATWorkTaskHelper::hairline()));
    const double avatarTop = y + 15 + 17;
    avatarView->setFrame(CGRectMake(20, avatarTop, 46, 46));
    // What remains between the avatar's side and the button: for a card 355 wide, 355 - 20 - 78 -
    // 10 - 73 = 174.
    const double textW = std::max(0.0, w - 20 - 78 - 10 - (20 + 46 + 7));
    nameLabel->setFrame(CGRectMake(20 + 46 + 7, avatarTop + 2, textW, 20));
    percentLabel->setFrame(CGRectMake(20 + 46 + 7, avatarTop + 2 + 20 + 5, textW, 18));
    callBtn->setFrame(CGRectMake(w - 20 - 78, avatarTop + 8, 78, 30));
}
