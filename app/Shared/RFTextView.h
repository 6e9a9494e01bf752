// A multi-line text view that draws its hint beneath an empty text, hands a backspace over to its delegate when
// the text ends in a bracketed token ("[微笑]", the form emoji take in text), and estimates how many lines a text
// takes (33 UTF-16 units a line on a phone, 109 elsewhere; line breaks not counted). It also reports changes of
// its content size (contentSizeChanged), which the growing tool bar watches.
//
// Main thread only; the delegate is weak. Make it with create() (it listens for its own editing notices).
#pragma once

#include "uikit/controls/UITextField.h"
#include "uikit/controls/UITextView.h"

#include <functional>
#include <memory>
#include <string>

class RFTextView;

class RFTextViewDelegate : public UITextViewDelegate {
public:
    // A backspace on a text that ends in a bracketed token; the view deleted nothing itself.
    virtual void textViewDeleteBackward(RFTextView&) {}
};

class RFTextView : public UITextView {
public:
    explicit RFTextView(CGRect frame = CGRectZero);
    ~RFTextView() override;
    static std::shared_ptr<RFTextView> create(CGRect frame = CGRectZero);
    const char* className() const override { return "RFTextView"; }

    UIReturnKeyType returnKeyType = UIReturnKeyType::send;
    // The return key works only while there is text.
    bool enablesReturnKeyAutomatically = true;

    const std::string& placeHolder() const { return placeHolder_; }
    void setPlaceHolder(const std::string& hint);
    const UIColor& placeHolderTextColor() const { return placeHolderTextColor_; }
    void setPlaceHolderTextColor(const UIColor& colour);
    NSTextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(NSTextAlignment alignment);
    void setText(const std::string& text);
    void setAttributedText(const std::optional<NSAttributedString>& text);
    void setFont(const UIFont& font);
    std::function<void(RFTextView&)> contentSizeChanged;

    long numberOfLinesOfText() const { return numberOfLinesForMessage(text()); }
    static long numberOfLinesForMessage(const std::string& text);
    static long maxCharactersPerLine();

    void deleteBackward() override;
    void drawRect(CGRect rect) override;

protected:
    void contentSizeDidChange() override;

private:
    std::string placeHolder_;
    UIColor placeHolderTextColor_ = UIColor::colorWithRed(178 / 255.0, 224 / 255.0, 247 / 255.0, 1);
    NSTextAlignment alignment_ = NSTextAlignment::natural;
};
