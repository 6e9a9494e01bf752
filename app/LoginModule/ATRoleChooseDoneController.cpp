// The role review result page.
#include "LoginModule/ATRoleChooseDoneController.h"

#include "Classes/Network/ATIMClientManager.h"
#include "LoginModule/ATControllerPushHelper.h"
#include "LoginModule/ATRoleChooseController.h"
#include "Shared/ATCustomNavigationView.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/ATNavigationController.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "foundation/Log.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/WeakSelf.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/drawing/UIScreen.h"

// Shows the outcome of a role submission and offers sign-out, plus a new submission when the
// review failed. The caller sets isFailStatus and displayMsg before the view loads, because
// viewDidLoad reads them once to choose the icon, title and buttons. Signing out is asynchronous:
// existHandle starts it, and one of two notifications later leads to didExistAccountFinish or
// didExistAccountFail. Resubmitting closes this page first and then presents a new role page from
// whatever is on top.
ATRoleChooseDoneController::ATRoleChooseDoneController() {
    modalPresentationStyle = UIModalPresentationStyle::fullScreen;
}

void ATRoleChooseDoneController::viewDidLoad() {
    UIView& root = *view();
    root.setBackgroundColor(UIColor::whiteColor());
    const CGRect bounds = UIScreen::mainScreen().bounds();
    const double width = bounds.size.width;
    auto weak = weakSelf(this);

    auto bar = ATCustomNavigationView::initWithTitle("", 1);
    bar->setFrame(CGRectMake(0, 0, width, ATHasHomeIndicatorInset() ? 88 : 64));
    bar->setupRightBtnWithNormalImage("btn_nav_close_black_normal", "btn_nav_close_black_high");
    bar->setDidClickRightBtnBlock([weak] {
        if (auto self = weak.lock())
            self->dismissViewControllerAnimated(true);
    });
    root.addSubview(bar);

    // The block is centred 56 pt above the middle. On an 812 pt screen centreY is 350, which puts
    // the icon at 318, the title at 392, the message at 433 and the first button at 505.
    const double centreY = bounds.size.height / 2 - 56;
    statusImage_ = std::make_shared<UIImageView>(
        UIImage::imageNamed(isFailStatus ? "icon_common_status_fail" : "icon_common_status_done"));
    statusImage_->setFrame(CGRectMake(width / 2 - 32, centreY - 32, 64, 64));
    root.addSubview(statusImage_);

    titleLabel_ = std::make_shared<UILabel>(CGRectMake(16, centreY + 32 + 10, width - 32, 30));
    titleLabel_->setText(isFailStatus ? "审核未通过" : "提交成功");
    titleLabel_->setFont(UIFont::boldSystemFontOfSize(21));
    titleLabel_->setTextColor(UIColor_textBlackColor());
    titleLabel_->setTextAlignment(NSTextAlignment::center);
    root.addSubview(titleLabel_);

    messageLabel_ = std::make_shared<UILabel>(CGRectMake(16, centreY + 32 + 10 + 30 + 11, width - 32, 48));
    messageLabel_->setText(displayMsg.value_or(""));
    messageLabel_->setFont(UIFont::systemFontOfSize(15));
    messageLabel_->setTextColor(UIColor_textBlackColor());
    messageLabel_->setTextAlignment(NSTextAlignment::center);
    messageLabel_->setNumberOfLines(0);
    root.addSubview(messageLabel_);

    double buttonTop = messageLabel_->frame().origin.y + messageLabel_->frame().size.height + 24;
    // Each call places a button at buttonTop and moves it down by 64 pt, so the order of calls is
    // the order on screen: 505, then 569. Without the resubmit button, sign-out takes the first
    // place.
    auto makeButton = [&](const char* title, std::function<void(ATRoleChooseDoneController&)> action) {
        auto button = ATGradientButton::create(CGRectMake(width / 2 - 91, buttonTop, 182, 44));
        button->setTitle(title, UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::systemFontOfSize(18));
        button->setMCornerRadius(22);
        button->addAction(
            [weak, action](UIControl&) {
                if (auto self = weak.lock())
                    action(*self);
            },
            UIControlEventTouchUpInside);
        root.addSubview(button);
        buttonTop += 44 + 20;
        return button;
    };
    // On a page that reports a successful submission this button is not made, and reCommitBtn_
    // keeps its initial value.
    if (isFailStatus)
        reCommitBtn_ = makeButton("重新提交", [](ATRoleChooseDoneController& self) { self.reCommitHandle(); });
    exitBtn_ = makeButton("退出登录", [](ATRoleChooseDoneController& self) { self.existHandle(); });

    auto& center = NSNotificationCenter::defaultCenter();
    // Observers are registered with a weak owner and weak handlers, so the notification center
    // does not keep the page alive. They are in place before existHandle can be tapped, so its
    // result can't arrive unheard.
    std::weak_ptr<const void> owner = weak;
    center.addObserver(owner, ATUserDidUDPExistSuccessNotification, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->didExistAccountFinish();
    });
    center.addObserver(owner, ATUserDidUDPExistFailNotification, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->didExistAccountFail();
    });
}

void ATRoleChooseDoneController::reCommitHandle() {
    // The top controller is looked up in the completion, once this page is gone; looked up
    // earlier, it could be the page being closed. The closure captures nothing of this page, so it
    // doesn't matter whether the page still exists, and with no top controller nothing is
    // presented.
    dismissViewControllerAnimated(true, [] {
        if (auto top = ATControllerPushHelper::getTopDisplayCtl())
            top->presentViewController(ATNavigationController::create(std::make_shared<ATRoleChooseController>()),
                                       true);
    });
}

// Shows progress and returns at once; the call's result is not read here, as success or failure
// arrives through the notifications observed in viewDidLoad.
void ATRoleChooseDoneController::existHandle() {
    at_showKJSMessage(view(), "正在退出");
    ATIMClientManager::shared()->logout();
}

void ATRoleChooseDoneController::didExistAccountFinish() {
    LOG_WARN("账号登陆退出_退出成功");
    auto weak = weakSelf(this);
    // The page stays until the success message has finished, then closes from its completion,
    // which does nothing if the page has already gone.
    at_showSuccess(view(), std::string("账号已退出"), 1.2, [weak] {
        if (auto self = weak.lock())
            self->dismissViewControllerAnimated(true);
    });
}

// The page stays open after the error, so the member can tap sign-out again.
void ATRoleChooseDoneController::didExistAccountFail() {
    LOG_WARN("账号登陆退出_退出失败");
    at_showError(view(), std::string("退出失败，请稍后重试"), 2);
}
