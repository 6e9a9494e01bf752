// A one-line text input: text or attributed text, placeholder, selection and the marked text of an input method,
// a clear button, left and right views, and editing as the platform does it: becoming first responder asks the
// delegate, sends editing-did-begin, posts UITextFieldTextDidBeginEditingNotification and brings the keyboard up;
// each key press offers the proposed replacement to shouldChangeCharactersInRange (UTF-16 range) before it
// applies, then sends editing-changed and posts UITextFieldTextDidChangeNotification; the return key asks
// textFieldShouldReturn. Setting text in code tells nobody. A tap on the field starts editing.
//
// Main thread only; the delegate is weak.
#pragma once

#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIControl.h"
#include "uikit/controls/UILabel.h"

#include "foundation/NSRange.h"

class UITextField;

inline const std::string UITextFieldTextDidBeginEditingNotification = "UITextFieldTextDidBeginEditingNotification";
inline const std::string UITextFieldTextDidEndEditingNotification = "UITextFieldTextDidEndEditingNotification";
inline const std::string UITextFieldTextDidChangeNotification = "UITextFieldTextDidChangeNotification";

enum class UITextFieldViewMode { never, whileEditing, unlessEditing, always };
enum class UITextBorderStyle { none, line, bezel, roundedRect };
enum class UIKeyboardType {
    defaultType,
    asciiCapable,
    numbersAndPunctuation,
    URL,
    numberPad,
    phonePad,
    emailAddress,
    decimalPad
};
enum class UIReturnKeyType { defaultKey, go, google, join, next, route, search, send, yahoo, done, emergencyCall };

class UITextFieldDelegate {
public:
    virtual ~UITextFieldDelegate() = default;
    virtual std::optional<bool> textFieldShouldBeginEditing(UITextField&) { return std::nullopt; }
    virtual void textFieldDidBeginEditing(UITextField&) {}
    virtual std::optional<bool> textFieldShouldEndEditing(UITextField&) { return std::nullopt; }
    virtual void textFieldDidEndEditing(UITextField&) {}
    virtual std::optional<bool> shouldChangeCharactersInRange(UITextField&, NSRange,
                                                              const std::string& /*replacement*/) {
        return std::nullopt;
    }
    virtual std::optional<bool> textFieldShouldClear(UITextField&) { return std::nullopt; }
    virtual std::optional<bool> textFieldShouldReturn(UITextField&) { return std::nullopt; }
    virtual void textFieldDidChangeSelection(UITextField&) {}
};

class UITextField : public UIControl {
public:
    explicit UITextField(CGRect frame = CGRectZero);
    const char* className() const override { return "UITextField"; }

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    std::optional<NSAttributedString> attributedText() const;
    void setAttributedText(const std::optional<NSAttributedString>& text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(const std::string& p);
    void setAttributedPlaceholder(const std::optional<NSAttributedString>& p);
    const UIFont& font() const { return font_; }
    void setFont(const UIFont& f);
    UIColor textColor() const { return textColor_; }
    void setTextColor(const UIColor& c);
    NSTextAlignment textAlignment = NSTextAlignment::natural;
    UITextBorderStyle borderStyle = UITextBorderStyle::none;
    UIKeyboardType keyboardType = UIKeyboardType::defaultType;
    UIReturnKeyType returnKeyType = UIReturnKeyType::defaultKey;
    bool secureTextEntry = false;
    bool clearsOnBeginEditing = false;
    UITextFieldViewMode clearButtonMode = UITextFieldViewMode::never;
    void setLeftView(std::shared_ptr<UIView> v, UITextFieldViewMode mode);
    void setRightView(std::shared_ptr<UIView> v, UITextFieldViewMode mode);
    std::shared_ptr<UIView> leftView() const { return leftView_; }
    std::shared_ptr<UIView> rightView() const { return rightView_; }
    std::weak_ptr<UITextFieldDelegate> delegate;
    // A bar shown above the keyboard while this field edits (a tool bar with a Done item, say); kept, not laid out.
    std::shared_ptr<UIView> inputAccessoryView;

    bool isEditing() const { return editing_; }
    NSRange selectedRange() const { return selection_; }
    void setSelectedRange(NSRange r);
    std::optional<NSRange> markedTextRange() const { return marked_; }

    // Typing, as the keyboard does it.
    void insertText(const std::string& text);
    void deleteBackward();
    // Input-method composition: replaces the marked text (or the selection) with `text`, marked.
    void setMarkedText(const std::string& text, NSRange selectedWithinMarked);
    void unmarkText();
    // The return key; true when the delegate let it through.
    bool pressReturnKey();
    // The clear button (when shown); true when it cleared.
    bool pressClearButton();
    bool isClearButtonShown() const;
    const std::shared_ptr<UILabel>& textLabel() const { return label_; }

    bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void layoutSubviews() override;
    CGSize intrinsicContentSize() const override;

private:
    // Replaces `range` with `replacement` when the delegate agrees; true when applied.
    bool replace(NSRange range, const std::string& replacement, bool marked);
    void changed();
    void refresh();
    bool showsView(UITextFieldViewMode mode) const;
    void postNotification(const std::string& name);

    std::string text_;
    std::optional<NSAttributedString> attributed_;
    std::string placeholder_;
    std::optional<NSAttributedString> attributedPlaceholder_;
    UIFont font_ = UIFont::systemFontOfSize(17);
    UIColor textColor_ = UIColor::blackColor();
    NSRange selection_;
    std::optional<NSRange> marked_;
    bool editing_ = false;
    std::shared_ptr<UIView> leftView_, rightView_;
    UITextFieldViewMode leftMode_ = UITextFieldViewMode::never, rightMode_ = UITextFieldViewMode::never;
    std::shared_ptr<UILabel> label_;
    std::shared_ptr<UIButton> clearButton_;
};
