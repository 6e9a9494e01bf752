// A one-line message box that grows with its text: an RFTextView with the hint "留言" whose height follows the
// fitted text, line by line in 0.25-s animations, up to MaxHeight + 55 points, after which the text scrolls. The
// Send key hands the whole text to the delegate (no line break is inserted, the text stays). At most maxNum UTF-16
// units are kept: typing beyond is refused, and a paste beyond is cut back once no composition is pending, never
// inside a surrogate pair. Height changes go to the delegate once the text view reaches 55 points, and always
// when it shrinks.
//
// Main thread only; the delegate is weak. Make it with create().
#pragma once

#include "Shared/RFTextView.h"

#include "uikit/controls/UIImageView.h"

#include <cstdint>
#include <memory>
#include <string>

class ChatToolBarDelegate {
public:
    virtual ~ChatToolBarDelegate() = default;
    virtual void chatToolBarTextViewDidBeginEditing(UITextView&) {}
    virtual void chatToolBarSendText(const std::string& /*text*/) {}
    virtual void chatToolBarTextViewDidChange(UITextView&) {}
    virtual void chatToolBarTextViewDeleteBackward(RFTextView&) {}
    // The change of the text view's height and the bar's new height.
    virtual void chatToolBarFrameChange(double /*change*/, double /*chatToolBarHeight*/) {}
};

class ChatToolBar : public UIImageView, public RFTextViewDelegate {
public:
    static constexpr double kMinimumBarHeight = 55;
    static constexpr double kAnimationDuration = 0.25;

    explicit ChatToolBar(CGRect frame = CGRectZero);
    static std::shared_ptr<ChatToolBar> create(CGRect frame = CGRectZero);
    const char* className() const override { return "ChatToolBar"; }

    std::weak_ptr<ChatToolBarDelegate> delegate;
    int32_t maxNum = 2147483647;
    // The growth limit: the fitted text height may reach MaxHeight + 55.
    double MaxHeight = 0;
    bool voiceSelected = false, faceSelected = false, moreFuncSelected = false, switchBarSelected = false;

    const std::shared_ptr<RFTextView>& textView() const { return textView_; }
    double previousTextViewHeight() const { return previousHeight_; }
    const std::string& currentText() const { return currentText_; }
    // A missing value changes nothing.
    void setTextViewPlaceHolder(const std::optional<std::string>& hint);
    void setTextViewPlaceHolderColor(const std::optional<UIColor>& colour);
    // Keeps the text aside and empties the box to one line; resume puts the text back.
    void adjustTextViewContentSize();
    void resumeTextViewContentSize();
    double fontWidth() const { return 20; }
    long maxLines() const { return 5; }

    std::optional<bool> shouldChangeTextInRange(UITextView&, NSRange range, const std::string& replacement) override;
    void textViewDidChange(UITextView&) override;
    std::optional<bool> textViewShouldBeginEditing(UITextView&) override;
    void textViewDeleteBackward(RFTextView&) override;

private:
    void initSubviews();
    void layoutAndAnimateTextView();
    double getTextViewContentH() const;
    void adjustTextViewHeightBy(double change);

    std::shared_ptr<RFTextView> textView_;
    double previousHeight_ = 33;
    std::string currentText_;
};
