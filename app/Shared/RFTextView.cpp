// The drawn hint, the token backspace and the line estimate of the hint text view.
#include "Shared/RFTextView.h"

#include "foundation/DeviceProfile.h"
#include "foundation/NSNotificationCenter.h"
#include "uikit/text/NSAttributedString.h"
#include "uikit/text/TextEditing.h"

RFTextView::RFTextView(CGRect frame) : UITextView(frame) {
    UITextView::setFont(UIFont::systemFontOfSize(14));
    // With this mode a change of bounds draws the view again, so the hint is laid out for the new
    // width instead of being stretched.
    setContentMode(UIViewContentMode::redraw);
}

RFTextView::~RFTextView() {
    NSNotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
}

std::shared_ptr<RFTextView> RFTextView::create(CGRect frame) {
    auto view = std::make_shared<RFTextView>(frame);
    view->didMoveToSuperview(); // wires the scroll recognisers
    std::weak_ptr<RFTextView> weak = view;
    // Typing does not pass through setText, so these notices are what make the hint vanish at the
    // first character and return when the text is emptied. The handler holds the view weakly and
    // ignores notices from other text views.
    for (const auto& name : {UITextViewTextDidChangeNotification, UITextViewTextDidBeginEditingNotification,
                             UITextViewTextDidEndEditingNotification})
        NSNotificationCenter::defaultCenter().addObserver(
            std::weak_ptr<const void>(view), name, [weak](const NSNotification& n) {
                if (auto s = weak.lock(); s && n.object.identity() == s.get())
                    s->setNeedsDisplay();
            });
    return view;
}

void RFTextView::setPlaceHolder(const std::string& hint) {
    // An unchanged hint costs no redraw.
    if (hint == placeHolder_)
        return;
    placeHolder_ = hint;
    setNeedsDisplay();
}

void RFTextView::setPlaceHolderTextColor(const UIColor& colour) {
    if (colour == placeHolderTextColor_)
        return;
    placeHolderTextColor_ = colour;
    setNeedsDisplay();
}

void RFTextView::setTextAlignment(NSTextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}

void RFTextView::setText(const std::string& text) {
    UITextView::setText(text);
    // drawRect decides from the text whether the hint shows, so text set from code needs a redraw
    // as well.
    setNeedsDisplay();
}

void RFTextView::setAttributedText(const std::optional<NSAttributedString>& text) {
    UITextView::setAttributedText(text);
    setNeedsDisplay();
}

void RFTextView::setFont(const UIFont& font) {
    UITextView::setFont(font);
    setNeedsDisplay();
}

long RFTextView::maxCharactersPerLine() {
    return DeviceProfile::idiom() == DeviceProfile::Idiom::Phone ? 33 : 109;
}

long RFTextView::numberOfLinesForMessage(const std::string& text) {
    // Whole division plus one: on a phone 0 to 32 units give 1 line, 33 give 2 and 66 give 3. An
    // empty text therefore counts as one line.
    return long(TextEditing::length(text)) / maxCharactersPerLine() + 1;
}

void RFTextView::deleteBackward() {
    const std::string& t = text();
    // Only the last character and the presence of some '[' are tested, not that the two brackets
    // belong together. "hi [微笑]" goes to the delegate, while "hi]" is deleted from as usual. The
    // empty test must come before back().
    if (t.find('[') != std::string::npos && !t.empty() && t.back() == ']') {
        // The owner removes the whole token; the view deletes nothing itself.
        if (auto d = std::dynamic_pointer_cast<RFTextViewDelegate>(textViewDelegate()))
            d->textViewDeleteBackward(*this);
        return;
    }
    UITextView::deleteBackward();
}

void RFTextView::drawRect(CGRect rect) {
    UITextView::drawRect(rect);
    if (!text().empty() || placeHolder_.empty())
        return;
    NSAttributes a;
    a.font = font();
    a.foregroundColor = placeHolderTextColor_;
    NSParagraphStyle style;
    style.alignment = alignment_;
    style.lineBreakMode = NSLineBreakMode::byTruncatingTail;
    a.paragraphStyle = style;
    // The margins hold the hint off the edges: a rectangle of 200 by 40 leaves 186 by 25, and a
    // longer hint ends in an ellipsis.
    NSAttributedString(placeHolder_, a).drawInRect(UIEdgeInsetsInsetRect(rect, UIEdgeInsetsMake(7.5, 7, 7.5, 7)));
}

void RFTextView::contentSizeDidChange() {
    // Calling an empty std::function throws, so an unset callback is skipped.
    if (contentSizeChanged)
        contentSizeChanged(*this);
}
