// The service's one-line text field: a platform text field with an input type, a maximum length and, for money
// amounts, a largest accepted value, reporting every change of its text to its delegate.
//
// Input types (textFieldType):
//   0  plain text: anything is accepted;
//   1  codes: ASCII digits and letters, plus the characters of extraAllowedCharacters (a "." for dates);
//   3  money amounts: digits with at most one "." and two decimals, no sign, no leading zero before a digit, and
//      (once setMaxPrice has been called) no value above the maximum: such an entry is refused and the delegate
//      hears at_textFieldDidMatchMaxPrice.
//   Any other value behaves as 0.
// Types 1 and 3 refuse a key press or paste holding a character they do not admit; the text stays as it was.
// The maximum length (maxLength, 0 = none) counts UTF-16 units. A change that makes the text longer (a paste, a
// committed composition) is cut back to the first maxLength units once no marked text is pending, and never
// inside a surrogate pair, so an emoji at the cut is dropped whole; the text is also cut when editing ends.
//
// The field is its own platform delegate (do not replace `delegate`): owners set an ATTextFieldDelegate with
// setAtDelegate, which hears every platform delegate call as well (its answers count after the input rules) and
// at_textFieldTextChange after each change the user makes, the cut included.
//
// Main thread only; the delegate is weak.
#pragma once

#include "uikit/controls/UITextField.h"

#include <memory>
#include <optional>
#include <string>

class ATTextField;

class ATTextFieldDelegate : public UITextFieldDelegate {
public:
    // After every change the user made to the text (typing, paste, delete, composition, the clear button).
    virtual void at_textFieldTextChange(ATTextField&) {}
    // A money entry was refused because its value would be above the maximum.
    virtual void at_textFieldDidMatchMaxPrice(ATTextField&) {}
};

class ATTextField : public UITextField {
public:
    explicit ATTextField(CGRect frame = CGRectZero);
    static std::shared_ptr<ATTextField> create(CGRect frame = CGRectZero);
    const char* className() const override { return "ATTextField"; }

    long textFieldType() const { return type_; }
    void setTextFieldType(long type) { type_ = type; }
    // 0 means no limit. Does not cut a text already there (the next change or the end of editing does).
    std::size_t maxLength() const { return maxLength_; }
    void setMaxLength(std::size_t units) { maxLength_ = units; }
    // The largest amount a type-3 field accepts; none until set.
    std::optional<double> maxPrice() const { return maxPrice_; }
    void setMaxPrice(double price) { maxPrice_ = price; }
    // Characters a type-1 field accepts besides digits and letters (ASCII only).
    const std::string& extraAllowedCharacters() const { return extraAllowed_; }
    void setExtraAllowedCharacters(const std::string& characters) { extraAllowed_ = characters; }

    std::shared_ptr<ATTextFieldDelegate> atDelegate() const { return atDelegate_.lock(); }
    void setAtDelegate(const std::weak_ptr<ATTextFieldDelegate>& d) { atDelegate_ = d; }

    // True when a money text is well formed (type-3 rules, the maximum aside); "" and "." are.
    static bool isMoneyText(const std::string& text);

private:
    class Rules;
    friend class Rules;
    // The input rules for the proposed text; true when it may stand.
    bool admits(const std::string& proposed, const std::string& replacement);
    void textDidChange();
    bool cutToMaxLength();

    long type_ = 0;
    std::size_t maxLength_ = 0;
    std::optional<double> maxPrice_;
    std::string extraAllowed_;
    std::weak_ptr<ATTextFieldDelegate> atDelegate_;
    std::shared_ptr<Rules> rules_;
};
