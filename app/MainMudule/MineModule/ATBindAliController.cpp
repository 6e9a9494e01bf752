// The payout-account pages.
#include "MainMudule/MineModule/ATBindAliController.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Database/ATAccountDBHelper.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "LoginModule/ATAccountManager.h"
#include "MainMudule/MineModule/ATBindAliInfoController.h"
#include "MainMudule/MineModule/ATMineLayout.h"
#include "MainMudule/MineModule/ATMineNotifications.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/WeakSelf.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/drawing/UIScreen.h"

namespace {

// Builds the two payout-account pages, a form that binds an account and a page that shows the
// bound one, from fixed frames stacked downwards under a shared top bar. The form's text callback
// fills name_ and account_, and doneHandle sends them. On success it writes them to the current
// account and then posts ATPageRefreshOfBindAliNoti, on which the info page reads that account
// again. The pages keep only weak pointers to their views, which live through their superviews, so
// each use locks the pointer first.
std::shared_ptr<UILabel> centredLabel(UIView& parent, const std::string& text, const UIFont& font, double top) {
    auto l = std::make_shared<UILabel>();
    l->setText(text);
    l->setTextColor(UIColor_textBlackColor());
    l->setFont(font);
    l->setTextAlignment(NSTextAlignment::center);
    l->setFrame(CGRectMake(20, top, UIScreen::mainScreen().bounds().size.width - 40, std::ceil(font.lineHeight())));
    parent.addSubview(l);
    return l;
}

// One physical pixel high: 1 / scale is a third of a point on a 3x screen. The inset of 30 at both
// sides matches the form's captions, fields and button.
std::shared_ptr<UIView> hairline(UIView& parent, double top) {
    const double width = UIScreen::mainScreen().bounds().size.width;
    auto line = UIView::create(CGRectMake(30, top, width - 60, 1 / UIScreen::mainScreen().scale()));
    line->setBackgroundColor(UIColor_tableViewSeparatorColor());
    parent.addSubview(line);
    return line;
}

// The radius 22 is half the height 44, which gives the button round ends; change the two together.
// The caller adds the action and keeps just a weak pointer, as the parent view holds the button.
std::shared_ptr<ATGradientButton> primaryButton(UIView& parent, const std::string& title, double top) {
    auto button = ATGradientButton::create(CGRectMake(30, top, UIScreen::mainScreen().bounds().size.width - 60, 44));
    button->setTitle(title, UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(17));
    button->setMCornerRadius(22);
    parent.addSubview(button);
    return button;
}

} // namespace

// The close block holds the page weakly because the page's view holds the bar and the bar holds
// the block; a strong capture would close that ring and the page would never be freed.
std::shared_ptr<ATCustomNavigationView> at_bindAliTopBar(UIViewController& page) {
    auto bar = ATCustomNavigationView::initWithTitle("", 1);
    bar->setupRightBtnWithNormalImage("btn_nav_close_black_normal", "btn_nav_close_black_high");
    auto weak = weakSelf(&page);
    bar->setDidClickRightBtnBlock([weak] {
        if (auto self = weak.lock())
            self->dismissViewControllerAnimated(true);
    });
    bar->setFrame(CGRectMake(0, 0, UIScreen::mainScreen().bounds().size.width, at_mineTopBarHeight()));
    page.view()->addSubview(bar);
    return bar;
}

void ATBindAliController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    createUI();
}

// Places everything by a running top edge, each frame starting from the bottom of the one before,
// so a changed height or gap moves all that follows. On a screen 375 wide a field starts at 30 +
// 85 + 12 = 127 and is 375 - 157 = 218 wide, ending 30 from the right edge.
void ATBindAliController::createUI() {
    UIView& root = *view();
    topBar_ = at_bindAliTopBar(*this);
    const double width = UIScreen::mainScreen().bounds().size.width;
    auto title = centredLabel(root, "添加支付宝号", UIFont::boldSystemFontOfSize(21), at_mineTopBarHeight() + 54);
    auto subtitle =
        centredLabel(root, "请仔细核对账号信息", UIFont::systemFontOfSize(15), CGRectGetMaxY(title->frame()) + 18);
    double top = CGRectGetMaxY(subtitle->frame()) + 50;
    auto self = strongSelf(this);
    const char* captions[] = {"姓名", "支付宝账号"};
    const char* hints[] = {"输入姓名", "输入账号"};
    // The tag ties a row together: 0 is the name and 1 the account in both text arrays, in the
    // choice of weak pointer below and in at_textFieldTextChange. Reordering the rows means
    // changing all of them.
    for (int tag = 0; tag < 2; ++tag) {
        hairline(root, top);
        auto caption = std::make_shared<UILabel>(CGRectMake(30, top, 85, 53));
        caption->setText(captions[tag]);
        caption->setTextColor(UIColor_textBlackColor());
        caption->setFont(UIFont::systemFontOfSize(16));
        root.addSubview(caption);
        auto field = ATTextField::create(CGRectMake(30 + 85 + 12, top, width - 30 - 85 - 12 - 30, 53));
        field->setTextFieldType(0);
        field->setFont(UIFont::systemFontOfSize(16));
        field->setPlaceholder(hints[tag]);
        field->setTag(tag);
        field->setAtDelegate(std::shared_ptr<ATTextFieldDelegate>(self));
        root.addSubview(field);
        (tag == 0 ? nameField_ : accountField_) = field;
        top += 53;
    }
    // The loop draws a line above each row, so this third one closes the last row; top is now 106
    // below the first line.
    hairline(root, top);
    auto done = primaryButton(root, "确定", top + 36);
    // Starts disabled because name_ and account_ are still empty; at_textFieldTextChange enables
    // it later.
    done->setEnabled(false);
    auto weak = weakSelf(this);
    done->addAction(
        [weak](UIControl&) {
            if (auto me = weak.lock())
                me->doneHandle();
        },
        UIControlEventTouchUpInside);
    doneBtn_ = done;
    if (auto field = nameField_.lock())
        field->becomeFirstResponder();
}

// Keeps the typed text in the page and works out the button's state afresh on each change, so
// clearing either field disables the button again. With the name "A" and an empty account it stays
// disabled.
void ATBindAliController::at_textFieldTextChange(ATTextField& field) {
    (field.tag() == 0 ? name_ : account_) = field.text();
    if (auto done = doneBtn_.lock())
        done->setEnabled(!name_.empty() && !account_.empty());
}

// Sends the two strings as they stand, without testing them for being empty; the disabled button
// is what holds back an incomplete form, so any other caller must see to that itself.
void ATBindAliController::doneHandle() {
    at_showActivity(view());
    auto self = strongSelf(this);
    std::weak_ptr<ATBindAliController> weak = self;
    // The reply handler stores these copies rather than name_ and account_, so the account gets
    // the values that were sent even if the fields are edited while the request is on its way.
    const std::string name = name_, account = account_;
    ATUdpNetwork::shared()->reqWithInterface(
        "qly.UserData.bindingAlipay", {{"alipay_name", name}, {"alipay_account", account}},
        [weak, name, account](unsigned status, std::int32_t, const std::optional<std::string>& message,
                              const std::optional<nlohmann::json>&) {
            auto page = weak.lock();
            if (!page)
                return;
            if (status != ATUdpNetwork::kStatusSuccess) {
                at_showError(page->view(), message, 1.2);
                return;
            }
            at_hideHUD(page->view());
            // With no signed-in account there is nothing to store, yet the notification and the
            // success message still follow.
            if (auto current = ATAccountManager::currentAccount()) {
                current->aliPaymentName = name;
                current->aliPaymentAccount = account;
                ATAccountDBHelper::updateAccountInfo(*current);
            }
            // Must come after the account has been updated: updateBindInfo takes its text from the
            // current account, not from the notification, and would otherwise show the old values.
            NSNotificationCenter::defaultCenter().postNotificationName(ATPageRefreshOfBindAliNoti);
            at_showMessage(page->view(), "绑定成功", 1.2, [page] { page->dismissViewControllerAnimated(true); });
        });
}

// The labels are filled once while the page is built and again at each notification. The observer
// is needed because the form is presented over this page, which stays loaded and would otherwise
// keep the old text.
void ATBindAliInfoController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    createUI();
    auto weak = weakSelf(this);
    NSNotificationCenter::defaultCenter().addObserver(weak, ATPageRefreshOfBindAliNoti, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->updateBindInfo();
    });
}

void ATBindAliInfoController::createUI() {
    UIView& root = *view();
    topBar_ = at_bindAliTopBar(*this);
    const double width = UIScreen::mainScreen().bounds().size.width;
    auto icon = std::make_shared<UIImageView>(UIImage::imageNamed("icon_pay_way_ali"));
    icon->setFrame(CGRectMake((width - 74) / 2, at_mineTopBarHeight() + 60, 74, 74));
    root.addSubview(icon);
    auto title =
        centredLabel(root, "已添加支付宝", UIFont::boldSystemFontOfSize(21), CGRectGetMaxY(icon->frame()) + 11);
    // Both labels start empty, but their height comes from the font, rounded up to a whole point
    // (25.1 becomes 26). The frames below are therefore right already, and a later change of text
    // needs no new layout.
    auto name = centredLabel(root, "", UIFont::systemFontOfSize(21), CGRectGetMaxY(title->frame()) + 32);
    auto account = centredLabel(root, "", UIFont::systemFontOfSize(21), CGRectGetMaxY(name->frame()) + 16);
    nameTitleLabel_ = name;
    accountTitleLabel_ = account;
    auto change = primaryButton(root, "更改", CGRectGetMaxY(account->frame()) + 42);
    auto weak = weakSelf(this);
    change->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->changeHandle();
        },
        UIControlEventTouchUpInside);
    changeBtn_ = change;
    // Comes last because it works through the weak label pointers; before they are assigned it
    // would find no labels and set nothing.
    updateBindInfo();
}

// Writes an empty string when there is no account or a value is unset, so text from an earlier
// binding does not linger.
void ATBindAliInfoController::updateBindInfo() {
    auto current = ATAccountManager::currentAccount();
    if (auto label = nameTitleLabel_.lock())
        label->setText(current ? current->aliPaymentName.value_or("") : std::string());
    if (auto label = accountTitleLabel_.lock())
        label->setText(current ? current->aliPaymentAccount.value_or("") : std::string());
}

// The form starts with blank fields, not with the bound values, and hands nothing back directly.
void ATBindAliInfoController::changeHandle() {
    presentViewController(std::make_shared<ATBindAliController>(), true);
}
