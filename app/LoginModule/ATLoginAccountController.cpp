// The code sign-in page.
#include "LoginModule/ATLoginAccountController.h"

#include "Classes/Network/ATInterfaceConfig.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "Classes/Screens/ATWebViewController.h"
#include "LoginModule/ATAccountManager.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "foundation/Log.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/Utf16.h"
#include "foundation/WeakSelf.h"
#include "packages/keyboard/KeyboardManager.h"
#include "packages/navbar/BarButtonFactory.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/drawing/UIScreen.h"

namespace {

std::string digitsOf(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9')
            digits += c;
    return digits;
}

} // namespace

std::optional<ATLoginAccountController::PhoneEdit> ATLoginAccountController::formatPhoneNumber(const std::string& typed,
                                                                                               std::size_t cursor) {
    // The cursor counts UTF-16 units, as the field's selection does; a pasted text may hold any characters.
    const std::u16string units = Utf16::fromUtf8(typed);
    cursor = std::min(cursor, units.size());
    std::string digits;
    std::size_t at = cursor;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (units[i] >= u'0' && units[i] <= u'9')
            digits += char(units[i]);
        else if (i < cursor)
            --at;
    }
    if (digits.size() >= 12)
        return std::nullopt;
    PhoneEdit edit;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i == 3 || i == 7) {
            // A blank that lands before the cursor moves it one place on.
            if (edit.text.size() < at)
                ++at;
            edit.text += ' ';
        }
        edit.text += digits[i];
    }
    edit.cursor = at;
    return edit;
}

void ATLoginAccountController::viewDidLoad() {
    UIView& root = *view();
    root.setBackgroundColor(UIColor::whiteColor());
    const double width = UIScreen::mainScreen().bounds().size.width;
    const double top = 88;
    auto weak = weakSelf(this);

    auto back =
        enableReturn ? UIImage::imageNamed("icon_nav_back_normal") : UIImage::imageNamed("btn_nav_close_black_normal");
    auto backHigh =
        enableReturn ? UIImage::imageNamed("icon_nav_back_high") : UIImage::imageNamed("btn_nav_close_black_high");
    auto item = BarButtonFactory::itemWithImage(back, backHigh, UIEdgeInsetsZero, [weak] {
        if (auto self = weak.lock())
            self->navGoBack();
    });
    if (enableReturn)
        navigationItem().setLeftBarButtonItem(item);
    else
        navigationItem().setRightBarButtonItem(item);

    titleLabel_ = std::make_shared<UILabel>(CGRectMake(30, top + 27, width - 60, 23));
    titleLabel_->setText("手机号码登录");
    titleLabel_->setFont(UIFont::boldSystemFontOfSize(19));
    titleLabel_->setTextColor(UIColor_textBlackColor());
    root.addSubview(titleLabel_);

    const double phoneTop = top + 27 + 23 + 27;
    countBtn_ = CountDownButton::create(CGRectMake(width - 30 - 85, phoneTop + (47 - 28) / 2, 85, 28));
    countBtn_->setTitle("获取验证码", UIControlStateNormal);
    countBtn_->titleLabel()->setFont(UIFont::systemFontOfSize(13));
    countBtn_->setTitleColor(UIColor_textBlackColor(), UIControlStateNormal);
    countBtn_->setTitleColor(UIColor_textDarkGrayColor(), UIControlStateHighlighted);
    countBtn_->setTitleColor(UIColor_buttonDisableBackgroundColor(), UIControlStateDisabled);
    countBtn_->setBackgroundColor(UIColor_buttonNormalBackgroundColor());
    countBtn_->layer().setBorderWidth(0.5);
    countBtn_->layer().setBorderColor(UIColor_tableViewSeparatorColor());
    countBtn_->layer().setCornerRadius(3);
    countBtn_->setClipsToBounds(true);
    countBtn_->setEnabled(false);
    countBtn_->setCountDownChanging([](CountDownButton&, long left) { return "剩余" + std::to_string(left) + "秒"; });
    countBtn_->setCountDownFinished([](CountDownButton& button, long) {
        CGRect frame = button.frame();
        frame.origin.x += frame.size.width - 105;
        frame.size.width = 105;
        button.setFrame(frame);
        button.setEnabled(true);
        return std::string("点击重新获取");
    });
    countBtn_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->getSmsCode();
        },
        UIControlEventTouchUpInside);
    root.addSubview(countBtn_);

    phoneField_ = std::make_shared<UITextField>(CGRectMake(30, phoneTop, width - 30 - 85 - 30 - 20, 47));
    phoneField_->keyboardType = UIKeyboardType::numberPad;
    phoneField_->setFont(UIFont::systemFontOfSize(20));
    NSAttributes placeholder;
    placeholder.font = UIFont::systemFontOfSize(17);
    placeholder.foregroundColor = UIColor_textPlaceholderColor();
    phoneField_->setAttributedPlaceholder(NSAttributedString("输入手机号", placeholder));
    phoneField_->clearButtonMode = UITextFieldViewMode::whileEditing;
    phoneField_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->phoneNumberFormat();
        },
        UIControlEventEditingChanged);
    root.addSubview(phoneField_);

    auto divider =
        std::make_shared<UIView>(CGRectMake(30, phoneTop + 47, width - 60, 1.0 / UIScreen::mainScreen().scale()));
    divider->setBackgroundColor(UIColor_colorWithHexString("D8D8D8").value_or(UIColor::lightGrayColor()));
    root.addSubview(divider);

    codeView_ = DDCodeSplitInputView::create(CGRectMake(30, phoneTop + 47 + 10, width - 60, 47));
    codeView_->length = 4;
    codeView_->placeholderText = "输入短信验证码";
    codeView_->font = UIFont::systemFontOfSize(20);
    codeView_->textColor = UIColor_textBlackColor();
    codeView_->placeHolderTextColor = UIColor_textPlaceholderColor();
    codeView_->bottomLineHeight = 0.5;
    codeView_->bottomLineMargin = 17;
    codeView_->bottomLineColor = UIColor_colorWithHexString("D8D8D8").value_or(UIColor::lightGrayColor());
    codeView_->showCursor = true;
    codeView_->setCursorColor(UIColor_textGreenColor());
    codeView_->delegate = weak;
    root.addSubview(codeView_);

    const double voiceTop = phoneTop + 47 + 10 + 47 + 10;
    voiceBtn_ = UIButton::buttonWithType(UIButtonType::system);
    voiceBtn_->setFrame(CGRectMake(30, voiceTop, 220, 30));
    voiceBtn_->setTitle("收不到验证码？试试语音验证码", UIControlStateNormal);
    voiceBtn_->setTitleColor(UIColor_colorWithHexString("#5B6A91").value_or(UIColor::blueColor()),
                             UIControlStateNormal);
    voiceBtn_->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    voiceBtn_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->getVoiceCodeClick();
        },
        UIControlEventTouchUpInside);
    root.addSubview(voiceBtn_);

    const double agreeTop = voiceTop + 30 + 25;
    agreeBtn_ = UIButton::buttonWithType(UIButtonType::custom);
    agreeBtn_->setFrame(CGRectMake(20, agreeTop + 8 - 17.5, 35, 35));
    agreeBtn_->setImage(UIImage::imageNamed("icon_login_protocol_agree_normal"), UIControlStateNormal);
    agreeBtn_->setImage(UIImage::imageNamed("icon_login_protocol_agree_selected"), UIControlStateSelected);
    agreeBtn_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->clickAgreeBtn();
        },
        UIControlEventTouchUpInside);
    root.addSubview(agreeBtn_);

    ATLinkTextStyle style;
    style.font = UIFont::systemFontOfSize(13);
    style.textColor = UIColor_textDarkGrayColor();
    style.linkColor = UIColor_textLinkColor();
    style.lineSpacing = 2;
    agreementView_ = ATLinkText_textView(
        CGRectMake(20 + 35 - 8, agreeTop, width - 20 - 35 + 8 - 20, 16),
        ATLinkText_attributedString("登录即同意《用户协议》与《隐私协议》", style,
                                    {{"用户协议", "userProtocol"}, {"隐私协议", "privateProtocol"}}),
        style, false);
    agreementView_->setDelegate(strongSelf(this));
    root.addSubview(agreementView_);

    loginBtn_ = ATGradientButton::create(CGRectMake(30, agreeTop + 16 + 20, width - 60, 48));
    loginBtn_->setTitle("登录", UIControlStateNormal);
    loginBtn_->titleLabel()->setFont(UIFont::systemFontOfSize(17));
    loginBtn_->setEnabled(false);
    loginBtn_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->loginHandle();
        },
        UIControlEventTouchUpInside);
    root.addSubview(loginBtn_);
}

void ATLoginAccountController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    // The page places its fields itself; a tap on the code boxes must not count as a tap outside any input.
    KeyboardManager::shared().setEnable(false);
}

void ATLoginAccountController::viewDidAppear(bool) {
    phoneField_->becomeFirstResponder();
}

void ATLoginAccountController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    KeyboardManager::shared().setEnable(true);
}

std::optional<bool> ATLoginAccountController::shouldInteractWithURL(UITextView&, const std::string& url, NSRange) {
    std::string address;
    if (url == "userProtocol")
        address = ATInterfaceConfig::shared().userProtocolUrl();
    else if (url == "privateProtocol")
        address = ATInterfaceConfig::shared().privacyUrl();
    else
        return true;
    auto web = std::make_shared<ATWebViewController>();
    web->url = address;
    auto weak = weakSelf(this);
    web->navigationItem().setLeftBarButtonItem(
        BarButtonFactory::itemWithImage(UIImage::imageNamed("icon_nav_back_normal"),
                                        UIImage::imageNamed("icon_nav_back_high"), UIEdgeInsetsZero, [weak] {
                                            if (auto self = weak.lock())
                                                self->navGoBack();
                                        }));
    if (navigationController())
        navigationController()->pushViewController(web, true);
    return false;
}

std::string ATLoginAccountController::phoneDigits() const {
    return digitsOf(phoneField_->text());
}

void ATLoginAccountController::phoneNumberFormat() {
    auto edit = formatPhoneNumber(phoneField_->text(), phoneField_->selectedRange().location);
    if (!edit) {
        phoneField_->setText(previousTextFieldContent_);
        phoneField_->setSelectedRange(previousSelection_);
        return;
    }
    const std::size_t digits = digitsOf(edit->text).size();
    if (digits == 11)
        phoneField_->resignFirstResponder();
    countBtn_->setEnabled(digits == 11);
    phoneField_->setText(edit->text);
    phoneField_->setSelectedRange(NSMakeRange(edit->cursor, 0));
    previousTextFieldContent_ = edit->text;
    previousSelection_ = NSMakeRange(edit->cursor, 0);
}

void ATLoginAccountController::getSmsCode() {
    requestCode(false);
}

void ATLoginAccountController::getVoiceCodeClick() {
    requestCode(true);
}

void ATLoginAccountController::requestCode(bool voice) {
    at_showKJSMessage(view(), "获取验证码");
    codeRequested_ = true;
    auto weak = weakSelf(this);
    ATUdpNetwork::shared()->reqWithInterface(
        "qly.login.smsCode", {{"phone", phoneDigits()}, {"sms_type", voice ? "1" : "0"}},
        [weak, voice](unsigned status, std::int32_t, const std::optional<std::string>& message,
                      const std::optional<nlohmann::json>&) {
            auto self = weak.lock();
            if (!self)
                return;
            const bool ok = status == ATUdpNetwork::kStatusSuccess;
            if (voice) {
                if (!ok)
                    return at_showError(self->view(), message, 1.2);
                at_showSuccess(self->view(), std::string("请注意来电"), 1.2);
                self->codeView_->clearInput();
                return;
            }
            if (!ok && message.value_or("").find("频繁") == std::string::npos)
                return at_showError(self->view(), message, 2);
            at_hideHUD(self->view());
            CGRect frame = self->countBtn_->frame();
            frame.origin.x += frame.size.width - 75;
            frame.size.width = 75;
            self->countBtn_->setFrame(frame);
            self->countBtn_->setEnabled(false);
            self->countBtn_->startCountDownWithSecond(60);
            self->codeView_->clearInput();
            self->codeView_->becomeResponder();
        });
}

void ATLoginAccountController::updateLoginButton() {
    loginBtn_->setEnabled(agreeBtn_->isSelected() && codeView_->text().size() == 4 && codeRequested_);
}

void ATLoginAccountController::codeSplitInputViewTextChanged(DDCodeSplitInputView& input) {
    if (input.text().size() == 4 && codeRequested_) {
        input.resignResponder();
        if (agreeBtn_->isSelected()) {
            loginHandle();
            loginBtn_->setEnabled(true);
            return;
        }
    }
    loginBtn_->setEnabled(false);
}

void ATLoginAccountController::clickAgreeBtn() {
    agreeBtn_->setSelected(!agreeBtn_->isSelected());
    updateLoginButton();
}

void ATLoginAccountController::loginHandle() {
    if (startLogining_)
        return;
    startLogining_ = true;
    auto container = navigationController() ? strongSelf(navigationController())->view() : view();
    at_showKJSMessage(container, "正在登录");
    auto weak = weakSelf(this);
    std::weak_ptr<UIView> weakContainer = container;
    ATUdpNetwork::shared()->reqWithInterface(
        "qly.login.userApp", {{"phone", phoneDigits()}, {"smscode", codeView_->text()}},
        [weak, weakContainer](unsigned status, std::int32_t, const std::optional<std::string>& message,
                              const std::optional<nlohmann::json>& data) {
            auto self = weak.lock();
            auto container = weakContainer.lock();
            if (status != ATUdpNetwork::kStatusSuccess) {
                LOG_WARN("账号登陆退出_登陆失败={}", message.value_or(""));
                if (self) {
                    self->countBtn_->stopCountDown();
                    self->startLogining_ = false;
                }
                if (container)
                    at_showError(container, message, 1);
                return;
            }
            LOG_WARN("账号登陆退出_登陆成功！！！");
            if (container)
                at_hideHUD(container);
            ATAccountManager::exitAccount();
            const bool installed = ATAccountManager::setupAccountInfo(data.value_or(nlohmann::json()));
            if (self) {
                auto handler = self->loginSuccessHandler;
                self->dismissViewControllerAnimated(false, [handler] {
                    if (handler)
                        handler();
                });
            }
            if (installed)
                NSNotificationCenter::defaultCenter().postNotificationName(ATUserDidLoginSuccessNotification);
            if (self)
                self->startLogining_ = false;
        });
}

void ATLoginAccountController::navGoBack() {
    if (enableReturn && navigationController()) {
        navigationController()->popViewControllerAnimated(true);
        return;
    }
    auto handler = loginSuccessHandler;
    dismissViewControllerAnimated(false, [handler] {
        if (handler)
            handler();
    });
}
