// The verification-code field: a row of `length` boxes, each a short line with one typed character (or a black
// dot in secure mode) centred above it, a hint while nothing is typed and, with showCursor, a blinking cursor in
// the next empty box. The keyboard types into a hidden text field the view owns; a tap on the view focuses it.
// At most `length` UTF-16 units are kept: a paste that would go past them keeps the first `length` units of the
// combined text (an emoji at the cut is dropped whole), dismisses the keyboard and tells the delegate once. The
// cursor hides once every box is filled.
//
// Main thread only; the delegate is weak. Make it with create() (it wires its field to itself).
#pragma once

#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UITextField.h"

#include <memory>
#include <optional>
#include <string>

class DDCodeSplitInputView;

class DDCodeSplitInputViewDelegate {
public:
    virtual ~DDCodeSplitInputViewDelegate() = default;
    virtual void codeSplitInputViewTextChanged(DDCodeSplitInputView&) {}
};

class DDCodeSplitInputView : public UIView, public UITextFieldDelegate {
public:
    explicit DDCodeSplitInputView(CGRect frame = CGRectZero);
    static std::shared_ptr<DDCodeSplitInputView> create(CGRect frame = CGRectZero);
    const char* className() const override { return "DDCodeSplitInputView"; }

    // Plain settings, drawn at the next redraw.
    long length = 6; // boxes, and the most UTF-16 units kept; callers keep it at 1 or more
    bool secureTextEntry = false;
    std::string placeholderText;
    UIFont font = UIFont::systemFontOfSize(14);
    UIColor textColor = UIColor::blackColor();
    UIColor placeHolderTextColor = UIColor::lightGrayColor();
    double bottomSpace = 10;
    double bottomLineMargin = 10;
    double bottomLineHeight = 2;
    UIColor bottomLineColor = UIColor::blackColor();
    bool showCursor = false;
    std::weak_ptr<DDCodeSplitInputViewDelegate> delegate;

    UIKeyboardType keyboardType() const { return textField_->keyboardType; }
    void setKeyboardType(UIKeyboardType type) { textField_->keyboardType = type; }
    double cursorHieght() const { return cursorIV_->frame().size.height; }
    void setCursorHieght(double h);
    double cursorWidth() const { return cursorIV_->frame().size.width; }
    void setCursorWidth(double w);
    void setCursorColor(const UIColor& c) { cursorIV_->setBackgroundColor(c); }

    const std::string& text() const { return inputStr_; }
    void becomeResponder();
    void resignResponder();
    // Empties the boxes and brings the hint back; tells nobody and leaves the cursor as it is.
    void clearInput();

    const std::shared_ptr<UITextField>& textField() const { return textField_; }
    const std::shared_ptr<UIImageView>& cursorIV() const { return cursorIV_; }
    // Width of one box for the current bounds.
    double boxWidth() const;

    bool canBecomeFirstResponder() const override { return true; }
    void drawRect(CGRect rect) override;
    void layoutSubviews() override;

    // The hidden field's delegate.
    void textFieldDidBeginEditing(UITextField&) override;
    void textFieldDidEndEditing(UITextField&) override;
    std::optional<bool> shouldChangeCharactersInRange(UITextField&, NSRange range,
                                                      const std::string& replacement) override;
    std::optional<bool> textFieldShouldReturn(UITextField&) override;

private:
    void setInputStr(const std::string& s);
    void updateCursorVisibility();
    void placeCursor();
    void textChanged();
    void tellDelegate();

    std::shared_ptr<UITextField> textField_;
    std::shared_ptr<UIImageView> cursorIV_;
    std::string inputStr_;
};
