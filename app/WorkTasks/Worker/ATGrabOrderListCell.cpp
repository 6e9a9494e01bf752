// The open-order row and the switch card above the list.
#include "WorkTasks/Worker/ATGrabOrderListCell.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "LoginModule/ATAccountManager.h"
#include "Shared/ATDateHelper.h"
#include "Shared/UIColor+ATAdditions.h"
#include "WorkTasks/Employer/ATWorkTaskHelper.h"
#include "foundation/WeakSelf.h"

namespace {
// Draws an open task as a card with a grab button, and the switch card shown above the list. The
// table asks rowHeight for a height before a row is laid out, and layoutSubviews later places the
// views with the same distances, so both must change together. Both measure the wrapping address
// through one helper, with the same font, line height and width. Taps and flips are only passed on
// through blocks; the owner makes the requests.
double addressHeight(const std::string& text, double width) {
    return ATWorkTaskHelper::wrappedHeight(text, UIFont::systemFontOfSize(13), width, 16.0);
}
// Left edge of the texts: the step line starts at 20 and is 7 wide, then a gap of 10, so 37.
constexpr double kTextLeft = 20 + 7 + 10;
} // namespace

ATGrabOrderListCell::ATGrabOrderListCell(UITableViewCellStyle style, const std::string& id)
    : UITableViewCell(style, id) {
    using H = ATWorkTaskHelper;
    setSelectionStyle(UITableViewCellSelectionStyle::none);
    setBackgroundColor(UIColor_commonBackgroundColor());
    contentView()->setBackgroundColor(UIColor_commonBackgroundColor());
    cardView = std::make_shared<UIView>();
    cardView->setBackgroundColor(UIColor::whiteColor());
    cardView->layer().setCornerRadius(10);
    cardView->layer().setBorderWidth(0.5);
    cardView->layer().setBorderColor(UIColor::clearColor());
    contentView()->addSubview(cardView);
    stepLineView = std::make_shared<UIImageView>();
    stepLineView->setImage(UIImage::imageNamed("icon_grab_order_step"));
    workTypeLabel = H::label(UIFont::boldSystemFontOfSize(18), UIColor_textBlackColor());
    dateLabel = H::label(UIFont::systemFontOfSize(13), UIColor_textDarkGrayColor());
    communityLabel = H::label(UIFont::boldSystemFontOfSize(18), UIColor_textBlackColor());
    addressLabel = H::label(UIFont::systemFontOfSize(13), UIColor_textDarkGrayColor(), 0);
    grabBtn = ATGradientButton::create();
    grabBtn->setTitle(std::string("抢单"), UIControlStateNormal);
    grabBtn->titleLabel()->setFont(UIFont::boldSystemFontOfSize(18));
    grabBtn->setMCornerRadius(22);
    for (const std::shared_ptr<UIView>& v : std::vector<std::shared_ptr<UIView>>{stepLineView, workTypeLabel, dateLabel,
                                                                                 communityLabel, addressLabel, grabBtn})
        cardView->addSubview(v);
}

void ATGrabOrderListCell::configList(const std::shared_ptr<ATGrabOrderItem>& record) {
    item = record;
    // A reused cell is configured many times, but the button may get its action only once;
    // otherwise one tap would fire once for every record the cell has shown. The action reads item
    // at tap time, so it follows the current record.
    if (grabBtn->actionCount(UIControlEventTouchUpInside) == 0) {
        std::weak_ptr<ATGrabOrderListCell> weak = strongSelf(this);
        grabBtn->addAction(
            [weak](UIControl&) {
                if (auto self = weak.lock())
                    self->grabBtnClicked();
            },
            UIControlEventTouchUpInside);
    }
    // With a null record the labels keep their old text, but item is already null, so the button
    // does nothing.
    if (!record)
        return;
    workTypeLabel->setText(record->professionName);
    dateLabel->setText(ATDateHelper::commonDisplayTime(record->workTime, false));
    communityLabel->setText(record->smallAddress);
    addressLabel->setText(record->distanceAndAddress());
    // The new address may wrap to another number of lines, which moves the button.
    setNeedsLayout();
}

void ATGrabOrderListCell::grabBtnClicked() {
    if (grabOrderClickBlock && item)
        grabOrderClickBlock(item);
}

// Static, so a height needs no cell. The fixed parts add up to 206: 110 above the address, then
// 22, the button's 44, 20 below it and 10 between cards. At width 375 the card is 355 and the
// address wraps at 355 - 37 - 16 = 302.
double ATGrabOrderListCell::rowHeight(ATGrabOrderItem& record, double width) {
    const double card = width - 20;
    return 20 + 23 + 5 + 16 + 18 + 23 + 5 + addressHeight(record.distanceAndAddress(), card - kTextLeft - 16) + 22 +
           44 + 20 + 10;
}

void ATGrabOrderListCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGSize s = contentView()->bounds().size;
    // The last 10 points of the row stay outside the card and form the gap to the next one.
    cardView->setFrame(CGRectMake(10, 0, std::max(0.0, s.width - 20), std::max(0.0, s.height - 10)));
    const double w = cardView->bounds().size.width;
    workTypeLabel->setFrame(CGRectMake(kTextLeft, 20, std::max(0.0, w - kTextLeft - 10), 23));
    dateLabel->setFrame(CGRectMake(kTextLeft, 20 + 23 + 5, std::max(0.0, w - kTextLeft - 10), 16));
    const double communityTop = 20 + 23 + 5 + 16 + 18;
    communityLabel->setFrame(CGRectMake(kTextLeft, communityTop, std::max(0.0, w - kTextLeft - 10), 23));
    // The label holds the same distance and address text that rowHeight measured, so both heights
    // agree; a different text or width here would push the button past the card's edge or leave a
    // hole.
    const double h = addressHeight(addressLabel->text(), w - kTextLeft - 16);
    addressLabel->setFrame(CGRectMake(kTextLeft, communityTop + 23 + 5, std::max(0.0, w - kTextLeft - 16), h));
    // Runs from the middle of the trade line to the middle of the community line: top 20 + 11.5 =
    // 31.5, height 82 - 20 = 62, bottom 93.5, which is 82 + 11.5.
    stepLineView->setFrame(CGRectMake(20, 20 + 11.5, 7, communityTop - 20));
    grabBtn->setFrame(CGRectMake(20, communityTop + 23 + 5 + h + 22, std::max(0.0, w - 40), 44));
}

ATGrabOrderListHeader::ATGrabOrderListHeader(CGRect frame) : UIView(frame) {
    setBackgroundColor(UIColor_commonBackgroundColor());
    card_ = std::make_shared<UIView>();
    card_->setBackgroundColor(UIColor::whiteColor());
    card_->layer().setCornerRadius(10);
    card_->setClipsToBounds(true);
    addSubview(card_);
    title_ = ATWorkTaskHelper::label(UIFont::boldSystemFontOfSize(18), UIColor_textBlackColor());
    title_->setText("抢活通知开关");
    card_->addSubview(title_);
    switchView = std::make_shared<UISwitch>();
    switchView->onTintColor = UIColor_mainColor();
    switchView->addAction(
        [this](UIControl&) {
            if (didSwitchAutoChangedBlock)
                didSwitchAutoChangedBlock();
        },
        UIControlEventValueChanged);
    card_->addSubview(switchView);
}

// Sets the switch from the stored account flag, not from its last position, so it also undoes a
// flip that was not accepted. Without an account the switch shows off.
void ATGrabOrderListHeader::reloadHeader() {
    auto account = ATAccountManager::currentAccount();
    switchView->setOn(account && account->isWorkOpen, false);
}

void ATGrabOrderListHeader::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize s = bounds().size;
    card_->setFrame(CGRectMake(8, 10, std::max(0.0, s.width - 16), std::max(0.0, s.height - 20)));
    const CGSize c = card_->bounds().size;
    title_->setFrame(CGRectMake(18, 0, 200, c.height));
    // Keeps 18 from the card's right edge and centres vertically: in a header 80 high the card is
    // 60, so the switch sits at 14.5.
    switchView->setFrame(CGRectMake(c.width - 18 - 51, (c.height - 31) / 2, 51, 31));
}
