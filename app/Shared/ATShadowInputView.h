// A rounded, bordered one-line input box around the service's text field (money kind 3 by default, at most
// 1000000): the border turns from grey to the brand colour and the font from the hint font to the text font as
// soon as something other than spaces is typed. Optionally a "确定" button at the right end (enabled, for the
// money kind, while the amount is above 0) and a "¥" sign left of the text. Every change goes to the delegate with
// the spaces removed; every keyboard-will-hide notice in the app goes to it with the text as it stands, until the
// box leaves its superview.
//
// Main thread only; the delegate is weak. Make it with initWithbtnShow (it wires the field and the notice).
#pragma once

#include "Shared/ATGradientButton.h"
#include "kits/attextfield/ATTextField.h"

#include "uikit/controls/UIImageView.h"

#include <memory>
#include <optional>
#include <string>

class ATShadowInputView;

class ATShadowInputViewDelegate {
public:
    virtual ~ATShadowInputViewDelegate() = default;
    // The text with every space removed.
    virtual void shadowInputViewTextDidChanged(const std::string& /*text*/, ATShadowInputView&) {}
    virtual void shadowInputViewDidClickDoneBtnWithInputView(ATShadowInputView&, bool /*isCurrentFirstResponder*/) {}
    // A keyboard is about to hide; the field's text unchanged.
    virtual void shadowInputViewDidRegisterFirstResponder(const std::string& /*text*/) {}
};

class ATShadowInputView : public UIImageView, public ATTextFieldDelegate {
public:
    ATShadowInputView(bool btnShow, bool inputLeftViewShow);
    ~ATShadowInputView() override;
    static std::shared_ptr<ATShadowInputView> initWithbtnShow(bool btnShow, bool inputLeftViewShow);
    const char* className() const override { return "ATShadowInputView"; }

    std::weak_ptr<ATShadowInputViewDelegate> delegate;

    bool inputLeftViewShow() const { return inputLeftViewShow_; }
    const std::string& placeHolder() const { return placeHolder_; }
    void setPlaceHolder(const std::string& hint);
    const std::string& btnTitle() const { return btnTitle_; }
    void setBtnTitle(const std::string& title);
    const std::string& contentText() const { return contentText_; }
    // Puts the text into the field and runs the change handling (the delegate hears it).
    void setContentText(const std::string& text);
    long textFieldType() const { return textFieldType_; }
    void setTextFieldType(long type);
    const UIFont& textFont() const { return textFont_; }
    void setTextFont(const UIFont& font);
    const UIFont& placeHolderFont() const { return placeHolderFont_; }
    void setPlaceHolderFont(const UIFont& font);

    // The field's text, spaces kept.
    const std::string& inputTextFieldContent() const { return inputTextField_->text(); }
    // Empties the field; runs the change handling only when it held text.
    void clearInputContent();
    void inputViewBecomeFirstResponder();

    const std::shared_ptr<ATGradientButton>& rightBtn() const { return rightBtn_; }
    const std::shared_ptr<ATTextField>& inputTextField() const { return inputTextField_; }

    void at_textFieldTextChange(ATTextField&) override;
    void willMoveToSuperview(UIView* newSuperview) override;

private:
    void layoutParts(bool btnShow);
    void didClickRightBtn();
    void keyboardWillHide();
    void applyFont();

    bool inputLeftViewShow_;
    std::string placeHolder_, btnTitle_, contentText_;
    long textFieldType_ = 3;
    UIFont placeHolderFont_ = UIFont::systemFontOfSize(17);
    UIFont textFont_;
    std::shared_ptr<ATGradientButton> rightBtn_;
    std::shared_ptr<ATTextField> inputTextField_;
};
