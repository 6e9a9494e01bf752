// ATPrivacyPolicyAlertController: the consent dialog shown until the member agrees to the privacy policy and the
// user agreement. "不同意" ends the process (nothing stored); "同意" stores "ATUserDefaultsOfPrivacyGuideAgree" and
// writes the defaults before the dialog closes. The two document links in the text open their pages in the dialog's
// container; a text longer than its box scrolls inside it.
//
// Main thread only. Refusing ends the process through the application's exit hook.
#pragma once

#include "Shared/ATGradientButton.h"
#include "Shared/ATLinkText.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UILabel.h"

#include <functional>
#include <memory>
#include <string>

inline constexpr const char* ATUserDefaultsOfPrivacyGuideAgree = "ATUserDefaultsOfPrivacyGuideAgree";

class ATPrivacyPolicyAlertController : public UIViewController, public UITextViewDelegate {
public:
    ATPrivacyPolicyAlertController();
    const char* className() const override { return "ATPrivacyPolicyAlertController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void refuseClicked();
    void agreeBtnClicked();
    // A tap on a link of the text: "privateProtocol" or "userProtocol" open their page; true when the text view
    // should handle the link itself.
    bool shouldInteractWithURL(const std::string& link);
    std::optional<bool> shouldInteractWithURL(UITextView&, const std::string& url, NSRange range) override;

    const std::shared_ptr<UIButton>& refuseButton() const { return refuseBtn_; }
    const std::shared_ptr<ATGradientButton>& agreeButton() const { return agreeBtn_; }
    // The text with its two links; it scrolls when the screen is too short for all of it.
    const std::shared_ptr<UITextView>& textView() const { return textView_; }

private:
    std::shared_ptr<UIView> card_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UITextView> textView_;
    std::shared_ptr<UIButton> refuseBtn_;
    std::shared_ptr<ATGradientButton> agreeBtn_;
};
