// A scrolling multi-line text input: text or attributed text, selection and marked text, editing with the
// delegate's shouldChangeTextInRange (the proposed replacement and its UTF-16 range) before each change,
// UITextViewTextDidBeginEditing/Change/EndEditing notifications, the keyboard on focus, a content size that
// follows the text at the view's width, and scrollRangeToVisible. Main thread only; the delegate is weak.
//
// A long press on an editable text view begins editing there with the caret at the finger, and when the finger
// lifts shows the edit menu (UIMenuController) over the caret's line with the items the responder chain can
// perform from the text view.
#pragma once

#include "uikit/controls/UILabel.h"
#include "uikit/views/UIScrollView.h"

#include "foundation/NSRange.h"

class UITextView;
class UILongPressGestureRecognizer;

inline const std::string UITextViewTextDidBeginEditingNotification = "UITextViewTextDidBeginEditingNotification";
inline const std::string UITextViewTextDidChangeNotification = "UITextViewTextDidChangeNotification";
inline const std::string UITextViewTextDidEndEditingNotification = "UITextViewTextDidEndEditingNotification";

class UITextViewDelegate : public UIScrollViewDelegate {
public:
    virtual std::optional<bool> textViewShouldBeginEditing(UITextView&) { return std::nullopt; }
    virtual void textViewDidBeginEditing(UITextView&) {}
    virtual std::optional<bool> textViewShouldEndEditing(UITextView&) { return std::nullopt; }
    virtual void textViewDidEndEditing(UITextView&) {}
    virtual std::optional<bool> shouldChangeTextInRange(UITextView&, NSRange, const std::string& /*replacement*/) {
        return std::nullopt;
    }
    virtual void textViewDidChange(UITextView&) {}
    virtual void textViewDidChangeSelection(UITextView&) {}
    // A tap on a run carrying a link (`NSAttributes::link`) of a text view that is not editable: answer false to
    // keep the view from opening it. The view opens nothing itself, so true and no answer both leave it alone.
    virtual std::optional<bool> shouldInteractWithURL(UITextView&, const std::string& /*url*/,
                                                      NSRange /*characterRange*/) {
        return std::nullopt;
    }
};

class UITextView : public UIScrollView {
public:
    explicit UITextView(CGRect frame = CGRectZero);
    static std::shared_ptr<UITextView> create(CGRect frame = CGRectZero);
    const char* className() const override { return "UITextView"; }

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    NSAttributedString attributedText() const;
    void setAttributedText(const std::optional<NSAttributedString>& text);
    const UIFont& font() const { return font_; }
    void setFont(const UIFont& f);
    void setTextColor(const UIColor& c);
    bool editable = true;
    bool selectable = true;
    UIEdgeInsets textContainerInset{8, 5, 8, 5};
    // Drawn over the runs that carry a link (a colour, an underline...).
    void setLinkTextAttributes(const NSAttributes& attributes);
    // The link under a point of the view (the link's value and its whole run), if any.
    struct Link {
        std::string url;
        NSRange range;
    };
    std::optional<Link> linkAtPoint(CGPoint point) const;
    std::shared_ptr<UITextViewDelegate> textViewDelegate() const { return textDelegate_.lock(); }
    // Also the scroll view's delegate.
    void setDelegate(const std::shared_ptr<UITextViewDelegate>& d);

    NSRange selectedRange() const { return selection_; }
    void setSelectedRange(NSRange r);
    std::optional<NSRange> markedTextRange() const { return marked_; }
    bool isEditing() const { return editing_; }

    void insertText(const std::string& text);
    // The backspace key; subclasses may take it over (a token deleted whole).
    virtual void deleteBackward();
    void setMarkedText(const std::string& text, NSRange selectedWithinMarked);
    void unmarkText() { marked_.reset(); }
    // Scrolls so that the lines of `range` are on screen.
    void scrollRangeToVisible(NSRange range);
    // The rectangle the characters of `range` take, in content coordinates (whole lines).
    CGRect rectForRange(NSRange range) const;

    bool canBecomeFirstResponder() const override { return editable || selectable; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void layoutSubviews() override;
    CGSize sizeThatFits(CGSize size) const override;
    void didMoveToSuperview() override;
    // The edit menu over the caret's line (what the long press shows when it ends).
    void showEditMenu();

private:
    void handleEditMenuPress(UILongPressGestureRecognizer& press);
    // The text position nearest to a point of the view.
    std::size_t characterIndexAtPoint(CGPoint point) const;
    bool replace(NSRange range, const std::string& replacement, bool marked);
    void refresh();
    void post(const std::string& name);

    std::string text_;
    std::optional<NSAttributedString> attributed_;
    UIFont font_ = UIFont::systemFontOfSize(12);
    UIColor textColor_ = UIColor::blackColor();
    NSRange selection_;
    std::optional<NSRange> marked_;
    bool editing_ = false;
    std::weak_ptr<UITextViewDelegate> textDelegate_;
    std::shared_ptr<UILabel> label_;
    NSAttributes linkTextAttributes_;
    std::shared_ptr<UILongPressGestureRecognizer> editMenuPress_;
};
