// The withdrawal page.
#include "MainMudule/MineModule/ATWithdrawController.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "LoginModule/ATAccountManager.h"
#include "MainMudule/MineModule/ATBindAliController.h"
#include "MainMudule/MineModule/ATBindAliInfoController.h"
#include "MainMudule/MineModule/ATMineLayout.h"
#include "MainMudule/MineModule/ATMineNotifications.h"
#include "MainMudule/MineModule/ATWithdrawRecordController.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIFont+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/WeakSelf.h"
#include "packages/keyboardtracker/KeyboardTracker.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controls/UINavigationBar.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/UITapGestureRecognizer.h"

namespace {

std::shared_ptr<UILabel> label(UIView& parent, const std::string& text, const UIColor& colour, const UIFont& font,
                               CGRect frame) {
    auto l = std::make_shared<UILabel>(frame);
    l->setText(text);
    l->setTextColor(colour);
    l->setFont(font);
    parent.addSubview(l);
    return l;
}

std::string available() {
    auto account = ATAccountManager::currentAccount();
    return account ? account->brokerageWithdrawal.value_or("") : std::string();
}

bool payoutBound() {
    auto account = ATAccountManager::currentAccount();
    return account && !account->aliPaymentName.value_or("").empty();
}

} // namespace

void ATWithdrawController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor_commonBackgroundColor());
    setTitle("提现");
    createUI();
    configPlatformInfo();
    configTotalRemindLabel();
    addKeyboardCtl();
    auto weak = weakSelf(this);
    NSNotificationCenter::defaultCenter().addObserver(weak, ATPageRefreshOfBindAliNoti, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->updateBindInfo();
    });
}

void ATWithdrawController::createUI() {
    UIView& root = *view();
    const CGSize screen = UIScreen::mainScreen().bounds().size;
    auto card = UIView::create(CGRectMake(0, 106, screen.width, screen.height - 150));
    card->setBackgroundColor(UIColor::whiteColor());
    card->layer().setCornerRadius(10);
    root.addSubview(card);

    label(root, "到账平台", UIColor_textBlackColor(), UIFont::systemFontOfSize(15), CGRectMake(28, 31, 70, 19));
    auto row = UIView::create(CGRectMake(110, 10, screen.width - 110 - 40, 80));
    row->setBackgroundColor(UIColor::clearColor());
    auto tap = std::make_shared<UITapGestureRecognizer>();
    auto weak = weakSelf(this);
    tap->addTarget(strongSelf(this), [weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->tapPlatformView();
    });
    row->addGestureRecognizer(tap);
    root.addSubview(row);
    platformView_ = row;
    auto icon = std::make_shared<UIImageView>(UIImage::imageNamed("icon_withdraw_ali"));
    icon->setFrame(CGRectMake(6, 22, 17, 17));
    row->addSubview(icon);
    platformIconView_ = icon;
    platformTitleLabel_ = label(*row, "支付宝", UIColor_textBlackColor(), UIFont::boldSystemFontOfSize(16),
                                CGRectMake(26, 20.5, 120, 20));
    platformInfoLabel_ = label(*row, "24小时内到账", UIColor_textLightGrayColor(), UIFont::systemFontOfSize(14),
                               CGRectMake(6, 42, 160, 18));
    addAccountLabel_ = label(*row, "添加账号", UIColor_colorWithHexString("#FF7800").value_or(UIColor::orangeColor()),
                             UIFont::systemFontOfSize(16), CGRectMake(6, 20, 120, 21));
    auto indicator = std::make_shared<UIImageView>(UIImage::imageNamed("icon_common_cell_indicator_gray"));
    indicator->setFrame(CGRectMake(screen.width - 30 - 6, 31 + 4.5, 6, 10));
    root.addSubview(indicator);

    label(*card, "提现金额", UIColor_textBlackColor(), UIFont::systemFontOfSize(15), CGRectMake(30, 32, 120, 18));
    auto field = ATTextField::create(CGRectMake(30, 32 + 18 + 9, screen.width - 60, 75));
    field->setTextFieldType(3);
    field->setAtDelegate(std::shared_ptr<ATTextFieldDelegate>(strongSelf(this)));
    field->setTextColor(UIColor_textBlackColor());
    field->textAlignment = NSTextAlignment::left;
    field->setFont(UIFont_at_regularFontOrSystemOfSize(54));
    auto sign = UIView::create(CGRectMake(0, 0, 20, 75));
    label(*sign, "¥", UIColor_textBlackColor(), UIFont::boldSystemFontOfSize(26), CGRectMake(0, 32, 18, 28));
    field->setLeftView(sign, UITextFieldViewMode::always);
    card->addSubview(field);
    textField_ = field;
    auto line = UIView::create(CGRectMake(30, CGRectGetMaxY(field->frame()) - 1 / UIScreen::mainScreen().scale(),
                                          screen.width - 60, 1 / UIScreen::mainScreen().scale()));
    line->setBackgroundColor(UIColor_tableViewSeparatorColor());
    card->addSubview(line);
    auto hint = label(*card, "", UIColor_textDarkGrayColor(), UIFont::systemFontOfSize(15),
                      CGRectMake(30, CGRectGetMaxY(line->frame()) + 15, 200, 19));
    totalRemindLabel_ = hint;
    auto all = UIButton::buttonWithType(UIButtonType::system);
    all->setTitle(std::string("全部提现"), UIControlStateNormal);
    all->setTitleColor(UIColor_colorWithHexString("#5B6A91").value_or(UIColor::blueColor()), UIControlStateNormal);
    all->titleLabel()->setFont(UIFont::boldSystemFontOfSize(14));
    all->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->allBtnClick();
        },
        UIControlEventTouchUpInside);
    card->addSubview(all);
    allBtn_ = all;

    auto submit = ATGradientButton::create();
    submit->setTitle(std::string("提现"), UIControlStateNormal);
    submit->titleLabel()->setFont(UIFont::systemFontOfSize(17));
    submit->setMCornerRadius(22);
    submit->setEnabled(false);
    submit->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->withdrawBtnClick();
        },
        UIControlEventTouchUpInside);
    root.addSubview(submit);
    withdrawBtn_ = submit;
    placeSubmit(at_mineBottomDistance(46, 12));
}

void ATWithdrawController::placeSubmit(double bottomOffset) {
    submitOffset_ = bottomOffset;
    auto submit = withdrawBtn_.lock();
    if (!submit)
        return;
    const CGSize size = view()->bounds().size.height > 0 ? view()->bounds().size : UIScreen::mainScreen().bounds().size;
    submit->setFrame(CGRectMake(12, size.height - bottomOffset - 44, size.width - 24, 44));
}

void ATWithdrawController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    placeSubmit(submitOffset_);
}

void ATWithdrawController::configPlatformInfo() {
    const bool bound = payoutBound();
    if (auto v = platformIconView_.lock())
        v->setHidden(!bound);
    if (auto v = platformTitleLabel_.lock())
        v->setHidden(!bound);
    if (auto v = platformInfoLabel_.lock())
        v->setHidden(!bound);
    if (auto v = addAccountLabel_.lock())
        v->setHidden(bound);
}

void ATWithdrawController::configTotalRemindLabel() {
    const std::string amount = available();
    if (auto hint = totalRemindLabel_.lock()) {
        hint->setText("当前可提现金额" + amount + "元，");
        CGRect frame = hint->frame();
        frame.size.width = std::ceil(hint->intrinsicContentSize().width);
        hint->setFrame(frame);
        if (auto all = allBtn_.lock())
            all->setFrame(CGRectMake(CGRectGetMaxX(frame) + 5, CGRectGetMidY(frame) - 22, 64, 44));
    }
    if (auto field = textField_.lock())
        field->setMaxPrice(at_amountValue(amount));
}

void ATWithdrawController::addKeyboardCtl() {
    auto weak = weakSelf(this);
    KeyboardTracker::addKeyboardNonpanningWithActionHandler(*view(), [weak](CGRect keyboard, bool, bool closing) {
        if (auto self = weak.lock()) {
            self->placeSubmit(closing ? at_mineBottomDistance(46, 12) : keyboard.size.height + 12);
            self->view()->layoutIfNeeded();
        }
    });
    addKeyboardCtl_ = true;
}

void ATWithdrawController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    if (auto* nav = navigationController())
        nav->navigationBar()->setBarTintColor(UIColor_commonBackgroundColor());
}

void ATWithdrawController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    if (auto* nav = navigationController())
        nav->navigationBar()->setBarTintColor(UIColor_commonBackgroundColor());
    if (!addKeyboardCtl_)
        addKeyboardCtl();
    if (auto field = textField_.lock())
        field->becomeFirstResponder();
}

void ATWithdrawController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    if (auto* nav = navigationController())
        nav->navigationBar()->setBarTintColor(UIColor_commonBackgroundColor());
}

void ATWithdrawController::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    if (auto* nav = navigationController())
        nav->navigationBar()->setBarTintColor(UIColor::whiteColor());
    if (addKeyboardCtl_) {
        KeyboardTracker::removeKeyboardControl(*view());
        addKeyboardCtl_ = false;
    }
}

void ATWithdrawController::updateBindInfo() {
    configPlatformInfo();
}

void ATWithdrawController::tapPlatformView() {
    std::shared_ptr<UIViewController> page;
    if (payoutBound())
        page = std::make_shared<ATBindAliInfoController>();
    else
        page = std::make_shared<ATBindAliController>();
    if (auto* nav = navigationController())
        nav->presentViewController(page, true);
}

void ATWithdrawController::allBtnClick() {
    if (auto field = textField_.lock()) {
        field->setText(available());
        at_textFieldTextChange(*field);
    }
}

void ATWithdrawController::at_textFieldTextChange(ATTextField& field) {
    if (field.text() == ".")
        field.setText("0.");
    if (auto submit = withdrawBtn_.lock())
        submit->setEnabled(at_amountValue(field.text()) > 0.009);
}

void ATWithdrawController::at_textFieldDidMatchMaxPrice(ATTextField&) {
    at_showMessageWithGestureEnable(view(), "输入金额不可大于当前可提现金额", 0.5);
}

void ATWithdrawController::withdrawBtnClick() {
    auto field = textField_.lock();
    if (!field)
        return;
    at_showActivity(view());
    auto weak = weakSelf(this);
    ATUdpNetwork::shared()->reqWithInterface(
        "qly.UserData.userWithdraw", {{"way", "2"}, {"amount", field->text()}},
        [weak](unsigned status, std::int32_t, const std::optional<std::string>& message,
               const std::optional<nlohmann::json>&) {
            if (status != ATUdpNetwork::kStatusSuccess) {
                if (auto self = weak.lock())
                    at_showError(self->view(), message, 1.2);
                return;
            }
            NSNotificationCenter::defaultCenter().postNotificationName(ATPageRefreshOfWithdrawFinishNoti);
            auto self = weak.lock();
            if (!self)
                return;
            self->configTotalRemindLabel();
            at_showSuccess(self->view(), message, 1.2, [weak] {
                auto page = weak.lock();
                auto* nav = page ? page->navigationController() : nullptr;
                if (!nav)
                    return;
                auto stack = nav->viewControllers();
                if (!stack.empty())
                    stack.pop_back();
                stack.push_back(std::make_shared<ATWithdrawRecordController>());
                nav->setViewControllers(stack, true);
            });
        });
}
