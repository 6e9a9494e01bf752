// The report's result screen.
#include "MainMudule/HomePageModule/Report/ATOwnerCreateDoneController.h"

#include "LoginModule/ATControllerPushHelper.h"
#include "MainMudule/HomePageModule/Report/ATRecommendContainerController.h"
#include "Shared/UIColor+ATAdditions.h"
#include "foundation/WeakSelf.h"
#include "packages/attributed/AttributedStringBuilder.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/drawing/UIImage.h"

#include <cstring>

// Builds the success screen, places its views by hand and offers two exits, each of which leaves
// the sent form behind. viewDidLoad makes every subview that viewDidLayoutSubviews later frames,
// so the layout needs no null checks. While the screen is showing it changes two settings of the
// navigation controller, the bar and the swipe back; viewWillAppear and viewWillDisappear must
// stay a matching pair. The buttons reach the exit methods through weak pointers.
void ATOwnerCreateDoneController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    iconView_ = UIImageView::create(UIImage::imageNamed("icon_common_status_done"));
    titleLabel_ = UILabel::create();
    titleLabel_->setText("恭喜您，推荐成功");
    titleLabel_->setFont(UIFont::boldSystemFontOfSize(21));
    titleLabel_->setTextColor(UIColor_textBlackColor());
    titleLabel_->setTextAlignment(NSTextAlignment::center);
    infoLabel_ = UILabel::create();
    infoLabel_->setNumberOfLines(0);
    infoLabel_->setAttributedText(AttributedStringBuilder()
                                      .append("请在“个人中心-我的推荐”中查看详情")
                                      .font(UIFont::systemFontOfSize(15))
                                      .color(UIColor_textBlackColor())
                                      .lineSpacing(9)
                                      .alignment(NSTextAlignment::center)
                                      .build());
    continueBtn_ = ATGradientButton::create();
    continueBtn_->setTitle("继续推荐", UIControlStateNormal);
    continueBtn_->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    continueBtn_->setMCornerRadius(20);
    recommendBtn_ = UIButton::buttonWithType(UIButtonType::custom);
    recommendBtn_->setTitle("我的推荐", UIControlStateNormal);
    recommendBtn_->setTitleColor(UIColor_textDarkGrayColor(), UIControlStateNormal);
    recommendBtn_->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    recommendBtn_->layer().setBorderColor(UIColor_colorWithHexString("#D2D2D2", 1));
    recommendBtn_->layer().setBorderWidth(0.5);
    recommendBtn_->layer().setCornerRadius(20);
    // The screen owns the buttons and the buttons own their actions, so a strong capture would
    // close a cycle and the screen would never be freed.
    std::weak_ptr<ATOwnerCreateDoneController> weak = strongSelf(this);
    continueBtn_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->continueBtnClicked();
        },
        UIControlEventTouchUpInside);
    recommendBtn_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->backRecBtnClicked();
        },
        UIControlEventTouchUpInside);
    // The list spells out its element type because the five pointers have different types and
    // could not be deduced as one.
    for (const std::shared_ptr<UIView>& v : std::initializer_list<std::shared_ptr<UIView>>{
             iconView_, titleLabel_, infoLabel_, continueBtn_, recommendBtn_})
        view()->addSubview(v);
}

void ATOwnerCreateDoneController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    if (auto* nav = navigationController()) {
        nav->setNavigationBarHidden(true, animated);
        // The sent form still lies below on the stack, and a swipe would bring it back with its
        // inputs, ready to be sent again.
        nav->interactivePopGestureRecognizer()->setEnabled(false);
    }
}

// The bar and the gesture belong to the navigation controller, which the other screens on the
// stack share. Without this reset the next screen would inherit a hidden bar and a dead swipe.
void ATOwnerCreateDoneController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    if (auto* nav = navigationController()) {
        nav->setNavigationBarHidden(false, animated);
        nav->interactivePopGestureRecognizer()->setEnabled(true);
    }
}

// Stacks the views downward from an icon centred 100 points above the middle. On a 400 by 700 view
// the icon spans 218 to 282, the title starts at 292 and the info text at 333; if that text is 40
// high, the buttons start at 398 and 448, 10 points apart.
void ATOwnerCreateDoneController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    const CGSize size = view()->bounds().size;
    const double cx = size.width / 2, iconCentre = size.height / 2 - 100;
    iconView_->setFrame(CGRectMake(cx - 32, iconCentre - 32, 64, 64));
    double y = iconCentre + 32 + 10;
    titleLabel_->setFrame(CGRectMake(16, y, size.width - 32, 30));
    y += 30 + 11;
    const CGSize info = infoLabel_->sizeThatFits(CGSizeMake(size.width - 32, 200));
    infoLabel_->setFrame(CGRectMake(16, y, size.width - 32, info.height));
    y += info.height + 25;
    continueBtn_->setFrame(CGRectMake(cx - 78, y, 156, 40));
    recommendBtn_->setFrame(CGRectMake(cx - 78, y + 50, 156, 40));
}

void ATOwnerCreateDoneController::continueBtnClicked() {
    auto* nav = navigationController();
    if (!nav)
        return;
    // Searches from the bottom of the stack and compares class names as text. With home, owner
    // list, form and this screen stacked, it pops two screens to the list; a form opened without a
    // list falls through to the root. The return directly after the pop matters, since the loop
    // must not go on over a stack that has just changed.
    for (const auto& screen : nav->viewControllers()) {
        if (std::strcmp(screen->className(), "ATOwnerListController") == 0) {
            nav->popToViewController(screen, true);
            return;
        }
    }
    nav->popToRootViewControllerAnimated(true);
}

void ATOwnerCreateDoneController::backRecBtnClicked() {
    // The pop below takes this screen off the stack and may drop its last owner, so this pointer
    // keeps the object alive until the method ends.
    auto keep = strongSelf(this);
    if (auto* nav = navigationController())
        nav->popToRootViewControllerAnimated(false);
    // Looked up only after the pop, so that the answer is the screen now on display and not this
    // one. The pop runs without animation, which leaves the push as the only visible transition.
    auto top = ATControllerPushHelper::getTopDisplayCtl();
    if (auto* nav = top ? top->navigationController() : nullptr)
        nav->pushViewController(std::make_shared<ATRecommendContainerController>(), true);
}
