// ATLoginAccountController: sign-in with a phone number and a 4-digit code the service sends by SMS or reads out in
// a call. Opened by the one-tap sign-in page: pushed (`enableReturn` YES, goes back by popping) or as the root of a
// presented container (`enableReturn` NO, closes by dismissing and then runs `loginSuccessHandler`).
//
// A successful sign-in installs the account through ATAccountManager, closes the page and posts
// "ATUserDidLoginSuccessNotification" only when an account was installed. Main thread only; request completions
// hold the page weakly.
#pragma once

#include "Shared/ATGradientButton.h"
#include "Shared/ATLinkText.h"
#include "Shared/DDCodeSplitInputView.h"
#include "packages/countdown/CountDownButton.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITextField.h"

#include <functional>
#include <memory>
#include <string>

class ATLoginAccountController : public UIViewController,
                                 public DDCodeSplitInputViewDelegate,
                                 public UITextViewDelegate {
public:
    const char* className() const override { return "ATLoginAccountController"; }
    void viewDidLoad() override;
    // While the page is shown the keyboard manager is off: the page keeps its own fields clear of the keyboard.
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    bool enableReturn = false;
    std::function<void()> loginSuccessHandler;

    // Actions.
    void phoneNumberFormat();
    void getSmsCode();
    void getVoiceCodeClick();
    void clickAgreeBtn();
    void loginHandle();
    void navGoBack();
    void codeSplitInputViewTextChanged(DDCodeSplitInputView& view) override;
    // The agreement's links open their page on the navigation stack, with a back button that runs navGoBack.
    std::optional<bool> shouldInteractWithURL(UITextView&, const std::string& url, NSRange range) override;

    // The phone field's digits grouped 3-4-4 with blanks, and the cursor (UTF-16 units, as the field counts them)
    // moved to stay after the same digit; nullopt when there are 12 digits or more.
    struct PhoneEdit {
        std::string text;
        std::size_t cursor = 0;
        bool operator==(const PhoneEdit&) const = default;
    };
    static std::optional<PhoneEdit> formatPhoneNumber(const std::string& typed, std::size_t cursor);

    const std::shared_ptr<UITextField>& phoneField() const { return phoneField_; }
    const std::shared_ptr<CountDownButton>& countBtn() const { return countBtn_; }
    const std::shared_ptr<DDCodeSplitInputView>& codeView() const { return codeView_; }
    const std::shared_ptr<UIButton>& agreeBtn() const { return agreeBtn_; }
    const std::shared_ptr<ATGradientButton>& loginBtn() const { return loginBtn_; }
    const std::shared_ptr<UITextView>& agreementView() const { return agreementView_; }
    bool codeRequested() const { return codeRequested_; }

private:
    std::string phoneDigits() const;
    void requestCode(bool voice);
    void updateLoginButton();

    bool codeRequested_ = false;
    bool startLogining_ = false;
    std::string previousTextFieldContent_;
    NSRange previousSelection_{0, 0};
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UITextField> phoneField_;
    std::shared_ptr<CountDownButton> countBtn_;
    std::shared_ptr<DDCodeSplitInputView> codeView_;
    std::shared_ptr<UIButton> voiceBtn_;
    std::shared_ptr<UIButton> agreeBtn_;
    std::shared_ptr<UITextView> agreementView_;
    std::shared_ptr<ATGradientButton> loginBtn_;
};
