// The mine tab's top bar.
#include "MainMudule/MineModule/ATMineNavView.h"

#include "Shared/UIColor+ATAdditions.h"
#include "foundation/WeakSelf.h"
#include "uikit/drawing/UIImage.h"

// commonInit takes a weak pointer to the bar, which needs a shared owner to exist already, so it
// runs after make_shared and not in the constructor. The subviews stay null until it has run.
std::shared_ptr<ATMineNavView> ATMineNavView::create() {
    auto bar = std::make_shared<ATMineNavView>();
    bar->commonInit();
    return bar;
}

void ATMineNavView::commonInit() {
    setBtn_ = UIButton::buttonWithType(UIButtonType::system);
    setBtn_->setImage(UIImage::imageNamed("btn_nav_set_normal"), UIControlStateNormal);
    // The bar owns the button and the button owns this action, so a strong capture would keep the
    // bar alive for ever.
    auto weak = weakSelf(this);
    setBtn_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->clickSetBtn();
        },
        UIControlEventTouchUpInside);
    addSubview(setBtn_);
    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setText("我的");
    titleLabel_->setTextColor(UIColor_textBlackColor());
    titleLabel_->setFont(UIFont::boldSystemFontOfSize(18));
    titleLabel_->setTextAlignment(NSTextAlignment::center);
    addSubview(titleLabel_);
    // Comes last because it hides or shows titleLabel_, which must exist by then.
    configStateWithClearColor(true);
}

void ATMineNavView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    // In a bar 375 wide and 64 high the button lands at (289, 27); its middle is 42, so the
    // title's top is 30.
    setBtn_->setFrame(CGRectMake(size.width - 16 - 70, size.height - 7 - 30, 70, 30));
    titleLabel_->setFrame(CGRectMake(size.width / 2 - 60, CGRectGetMidY(setBtn_->frame()) - 12, 120, 24));
}

void ATMineNavView::configStateWithClearColor(bool clear) {
    clear_ = clear;
    setBackgroundColor(clear ? UIColor::clearColor() : UIColor_mainColor());
    titleLabel_->setHidden(clear);
}

void ATMineNavView::clickSetBtn() {
    if (navSetClickBlock)
        navSetClickBlock();
}
