/*
 * Shows the sheet that leads into real-name verification and decides when it is needed.
 * runRealNameGate reads the account's status and, for 0, presents the sheet with a block that
 * opens the ID-card step. The sheet builds its views in viewDidLoad; its main button dismisses it
 * and runs the block on completion, while the close button dismisses it without running the block.
 */
#include "MainMudule/AuthModule/ATAuthRemindController.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "MainMudule/AuthModule/ATAuthCardController.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/ATNavigationController.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "foundation/WeakSelf.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/drawing/CAShapeLayer.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/text/UIFont.h"

// Has to be set before presentation. The custom style leaves the presenting page's view in place,
// so it shows through the clear background and the half-transparent dim view.
ATAuthRemindController::ATAuthRemindController() {
    modalPresentationStyle = UIModalPresentationStyle::custom;
}

double ATAuthRemindController::sheetHeight() {
    return ATHasHomeIndicatorInset() ? 299 : 265;
}

void ATAuthRemindController::viewDidLoad() {
    view()->setBackgroundColor(UIColor::clearColor());
    createUI();
}

void ATAuthRemindController::createUI() {
    const CGRect bounds = view()->bounds();
    const double W = bounds.size.width, H = bounds.size.height, h = sheetHeight();
    auto dim = UIView::create(bounds);
    dim->setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
    view()->addSubview(dim);

    sheet_ = UIView::create(CGRectMake(0, H - h, W, h));
    sheet_->setBackgroundColor(UIColor::whiteColor());
    auto mask = CAShapeLayer::layer();
    CGPath corners;
    corners.addRoundedRect(CGRectMake(0, 0, W, h), 10, 10, 0, 0);
    mask->setFrame(CGRectMake(0, 0, W, h));
    mask->setPath(corners);
    // A layer mask uses only the alpha of its fill: the sheet is visible where this opaque shape
    // covers it, and the black itself is never seen.
    mask->setFillColor(UIColor::blackColor());
    sheet_->layer().setMask(mask);
    view()->addSubview(sheet_);

    auto label = [&](const char* text, const UIFont& font, const UIColor& colour, double y, double height) {
        auto l = UILabel::create(CGRectMake(0, y, W, height));
        l->setText(text);
        l->setFont(font);
        l->setTextColor(colour);
        l->setTextAlignment(NSTextAlignment::center);
        sheet_->addSubview(l);
        return l;
    };
    label("实名认证", UIFont::boldSystemFontOfSize(17), UIColor_textBlackColor(), 14, 21);
    closeBtn_ = UIButton::buttonWithType(UIButtonType::custom);
    closeBtn_->setImage(UIImage::imageNamed("btn_nav_close_black_normal"), UIControlStateNormal);
    closeBtn_->setImage(UIImage::imageNamed("btn_nav_close_black_high"), UIControlStateHighlighted);
    closeBtn_->setFrame(CGRectMake(W - 48, 0, 48, 48));
    // Both buttons belong to this page and keep their actions, so the actions hold the page weakly
    // to avoid a cycle.
    auto weak = weakSelf(this);
    closeBtn_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->navCloseClick();
        },
        UIControlEventTouchUpInside);
    sheet_->addSubview(closeBtn_);
    auto picture = UIImageView::create(UIImage::imageNamed("icon_auth_remind_auth"));
    picture->setFrame(CGRectMake((W - 36) / 2, 14 + 21 + 49, 36, 27));
    sheet_->addSubview(picture);
    // The heights add up from the top: picture at 84, heading at 123, second line at 149, button
    // from 204 to 248. That leaves 17 points below the button on a 265-high sheet and 51 on a
    // 299-high one, so a change to one height moves everything under it.
    const double headingY = 14 + 21 + 49 + 27 + 12;
    label("上传身份证", UIFont::boldSystemFontOfSize(18), UIColor_textBlackColor(), headingY, 21);
    label("平台会保护你的个人信息安全", UIFont::systemFontOfSize(15), UIColor_textDarkGrayColor(), headingY + 21 + 5,
          19);
    authBtn_ = ATGradientButton::create(CGRectMake(31, headingY + 21 + 5 + 19 + 36, W - 62, 44));
    authBtn_->setTitle("立即认证", UIControlStateNormal);
    authBtn_->titleLabel()->setFont(UIFont::systemFontOfSize(17));
    authBtn_->setClipsToBounds(true);
    authBtn_->setMCornerRadius(22);
    authBtn_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->authBtnClicked();
        },
        UIControlEventTouchUpInside);
    sheet_->addSubview(authBtn_);
}

void ATAuthRemindController::navCloseClick() {
    dismissViewControllerAnimated(false);
}

void ATAuthRemindController::authBtnClicked() {
    // The page stays alive until the sheet has gone, so the action can present from the caller's page.
    auto keep = strongSelf(this);
    dismissViewControllerAnimated(false, [keep] {
        // The block may never have been set, and calling an empty std::function throws.
        if (keep->authBtnClickBlock_)
            keep->authBtnClickBlock_();
    });
}

// Creates a new controller on each call, so pictures and texts from an earlier attempt are not
// carried over.
void ATAuthRemindController::presentAuthCardFrom(UIViewController& page) {
    page.presentViewController(ATNavigationController::create(std::make_shared<ATAuthCardController>()), true);
}

void ATAuthRemindController::runRealNameGate(const std::shared_ptr<UIViewController>& page) {
    if (!page)
        return;
    auto account = ATCurrentAccountSource::currentAccount();
    // With no current account the status counts as 0, so the sheet is presented in that case too.
    const std::uint64_t status = account ? account->authStatus : 0;
    if (status == 0) {
        auto remind = std::make_shared<ATAuthRemindController>();
        // The sheet stores this block, so a strong capture would let the sheet keep the page that
        // presents it alive. If the page has gone by the time the block runs, nothing is
        // presented.
        std::weak_ptr<UIViewController> weak = page;
        remind->setAuthBtnClickBlock([weak] {
            if (auto p = weak.lock())
                presentAuthCardFrom(*p);
        });
        page->presentViewController(remind, false);
    } else if (status == 2) {
        at_showMessageWithGestureEnable(page->view(), "等待审核中", 1.2);
    }
}
