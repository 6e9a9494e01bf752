// The earnings card.
#include "MainMudule/MineModule/ATMineEarnView.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "LoginModule/ATAccountManager.h"
#include "MainMudule/MineModule/ATMineLayout.h"
#include "Shared/UIButton+ATAdditions.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIFont+ATAdditions.h"
#include "foundation/WeakSelf.h"
#include "packages/attributed/AttributedStringBuilder.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/UITapGestureRecognizer.h"

#include <cmath>

namespace {

// The font and colour set here apply to plain text. The two amount labels get their fonts and
// colours from amountText instead, so their size 17 does not show in the figures.
std::shared_ptr<UILabel> label(const std::string& text, const UIFont& font) {
    auto l = std::make_shared<UILabel>();
    l->setText(text);
    l->setTextColor(UIColor_textBlackColor());
    l->setFont(font);
    return l;
}

// The amount followed by a smaller "元"; an absent amount shows "元" alone.
NSAttributedString amountText(const std::optional<std::string>& amount) {
    // Each font and color call styles the piece appended just before it, so the order of the chain
    // matters. "12.50" becomes a bold 21-point "12.50" with a 10-point "元" behind it. If the app's
    // own bold font is unavailable, the system bold of the same size takes its place.
    return AttributedStringBuilder()
        .append(amount.value_or(""))
        .font(UIFont_at_boldFontOfSize(21).value_or(UIFont::boldSystemFontOfSize(21)))
        .color(UIColor_textBlackColor())
        .append("元")
        .font(UIFont::systemFontOfSize(10))
        .color(UIColor_textBlackColor())
        .build();
}

} // namespace

// Building takes two steps because commonInit asks for weak and strong references to the view,
// which need an owning shared_ptr that does not exist yet inside a constructor. Views must come
// from here: after the bare constructor the subview pointers are still null, and layoutSubviews
// and reloadData dereference them unchecked.
std::shared_ptr<ATMineEarnView> ATMineEarnView::create() {
    auto view = std::make_shared<ATMineEarnView>();
    view->commonInit();
    return view;
}

double ATMineEarnView::columnWidth() {
    // The 75 equals the withdraw button's 60 plus its right inset of 15, and the 30 covers the
    // inset before each column. A 390-point screen gives 265 * 0.5 = 132.5, rounded up to 133. The
    // width follows the screen and not the card's bounds, so a card of another width keeps the
    // same columns.
    return std::ceil(float(UIScreen::mainScreen().bounds().size.width - 30 - 20 - 75) * 0.5f);
}

void ATMineEarnView::commonInit() {
    // The view owns its buttons and they hold these actions, so a strong capture would form a
    // cycle that keeps the card alive.
    auto weak = weakSelf(this);
    titleLabel_ = label("我的奖金", UIFont::boldSystemFontOfSize(14));
    addSubview(titleLabel_);

    recordBtn_ = UIButton::buttonWithType(UIButtonType::system);
    recordBtn_->setTitle(std::string("提现记录"), UIControlStateNormal);
    recordBtn_->setTitleColor(UIColor_textLightGrayColor(), UIControlStateNormal);
    recordBtn_->titleLabel()->setFont(UIFont::systemFontOfSize(13));
    recordBtn_->setImage(UIImage::imageNamed("icon_common_cell_indicator_gray"), UIControlStateNormal);
    setImagePositionWithType(*recordBtn_, 1, 4);
    recordBtn_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->withdrawRecordBtnClick();
        },
        UIControlEventTouchUpInside);
    addSubview(recordBtn_);

    withdrawBtn_ = ATGradientButton::create();
    withdrawBtn_->setTitle(std::string("提现"), UIControlStateNormal);
    withdrawBtn_->titleLabel()->setFont(UIFont::systemFontOfSize(12));
    withdrawBtn_->setMCornerRadius(14);
    withdrawBtn_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->withdrawBtnClick();
        },
        UIControlEventTouchUpInside);
    addSubview(withdrawBtn_);

    totalLabel_ = label("", UIFont::systemFontOfSize(17));
    addSubview(totalLabel_);
    totalCaption_ = label("全部奖金", UIFont::systemFontOfSize(12));
    addSubview(totalCaption_);
    notWithdrawnLabel_ = label("", UIFont::systemFontOfSize(17));
    addSubview(notWithdrawnLabel_);
    availableCaption_ = label("未提现", UIFont::systemFontOfSize(12));
    addSubview(availableCaption_);
    separator_ = UIView::create();
    separator_->setBackgroundColor(UIColor_tableViewSeparatorColor());
    addSubview(separator_);

    containerView_ = UIView::create();
    containerView_->setBackgroundColor(UIColor::clearColor());
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addTarget(strongSelf(this), [weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->tapContainerView();
    });
    containerView_->addGestureRecognizer(tap);
    // Added last so that it lies above the total's amount and caption; being clear, it takes the
    // tap while both stay visible.
    addSubview(containerView_);
}

void ATMineEarnView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    const double n = columnWidth();
    titleLabel_->setFrame(CGRectMake(15, 17, 120, 18));
    // 17 + 9 is the vertical centre of the title, and subtracting half of the button's 40 gives y
    // = 6. The tall frame widens the touch area while the text stays level with the title.
    recordBtn_->setFrame(CGRectMake(size.width - 8 - 70, 17 + 9 - 20, 70, 40));
    withdrawBtn_->setFrame(CGRectMake(size.width - 15 - 60, size.height - 32 - 28, 60, 28));
    // The lower rows are measured up from the bottom edge. At height 125 the captions start at 86
    // and the amounts at 57.
    const double captionTop = size.height - 23 - 16;
    const double amountTop = captionTop - 7 - 22;
    totalCaption_->setFrame(CGRectMake(15, captionTop, n, 16));
    totalLabel_->setFrame(CGRectMake(15, amountTop, n, 22));
    const double separatorLeft = 15 + n;
    // Centred on the withdraw button, so that button's frame must be set first; at height 125 the
    // line runs from 59 to 99.
    separator_->setFrame(CGRectMake(separatorLeft, CGRectGetMidY(withdrawBtn_->frame()) - 20, 0.5, 40));
    notWithdrawnLabel_->setFrame(CGRectMake(separatorLeft + 15, amountTop, n, 22));
    availableCaption_->setFrame(CGRectMake(separatorLeft + 15, captionTop, n, 16));
    // The total's area ends at the separator, so a tap on "未提现" opens nothing.
    containerView_->setFrame(CGRectMake(15, amountTop, n, captionTop + 16 - amountTop));
}

void ATMineEarnView::reloadData() {
    auto account = ATAccountManager::currentAccount();
    if (!account) {
        // Both texts are cleared so that figures of an earlier account do not remain after a
        // sign-out.
        totalLabel_->setText(std::string());
        notWithdrawnLabel_->setText(std::string());
        withdrawBtn_->setEnabled(false);
        return;
    }
    totalLabel_->setAttributedText(amountText(account->brokerage));
    notWithdrawnLabel_->setAttributedText(amountText(account->brokerageWithdrawal));
    // The threshold lies half a cent above zero, so "0.00" leaves the button off and "0.01" turns
    // it on, without an exact comparison of floating-point values.
    withdrawBtn_->setEnabled(at_amountValue(account->brokerageWithdrawal) > 0.005);
}

void ATMineEarnView::withdrawRecordBtnClick() {
    if (clickWithdrawRecordBlock)
        clickWithdrawRecordBlock();
}

void ATMineEarnView::withdrawBtnClick() {
    if (clickWithdrawBlock)
        clickWithdrawBlock();
}

void ATMineEarnView::tapContainerView() {
    if (clickWithdrawContainerBlock)
        clickWithdrawContainerBlock();
}
