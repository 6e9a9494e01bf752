// Text view editing, content size and scrolling to a range.
#include "uikit/controls/UITextView.h"

#include "foundation/NSNotificationCenter.h"
#include "foundation/Utf16.h"
#include "uikit/controls/UIMenuController.h"
#include "uikit/text/TextEditing.h"
#include "uikit/views/UIKeyboard.h"
#include "uikit/views/UILongPressGestureRecognizer.h"
#include "uikit/views/UITouch.h"

#include <algorithm>

// Zero lines lets the label wrap without a limit, and with its touches off they go to the text
// view. The closing refresh sets the label's frame and the content size for the empty text.
UITextView::UITextView(CGRect frame) : UIScrollView(frame) {
    label_ = UILabel::create();
    label_->setNumberOfLines(0);
    label_->setUserInteractionEnabled(false);
    addSubview(label_);
    setBackgroundColor(UIColor::whiteColor());
    refresh();
}

// The recogniser set-up in didMoveToSuperview takes a weak reference through strongSelf, which
// needs a shared owner, so it has to wait until make_shared has returned. Later moves find
// editMenuPress_ set and add no second recogniser.
std::shared_ptr<UITextView> UITextView::create(CGRect frame) {
    auto v = std::make_shared<UITextView>(frame);
    v->didMoveToSuperview(); // wires the scroll recognisers
    return v;
}

// textDelegate_ serves the text callbacks here; both members must name the same object, so change
// them together.
void UITextView::setDelegate(const std::shared_ptr<UITextViewDelegate>& d) {
    textDelegate_ = d;
    delegate = d;
}

void UITextView::post(const std::string& name) {
    auto self = strongSelf(this);
    NSNotificationCenter::defaultCenter().postNotificationName(name, self ? NSNotificationObject(self) : nullptr);
}

void UITextView::setText(const std::string& text) {
    text_ = text;
    attributed_.reset();
    selection_ = {TextEditing::length(text_), 0};
    marked_.reset();
    refresh();
}

// Gives plain and attributed text one form, which refresh, linkAtPoint and rectForRange rely on.
// The result is a copy, so callers may alter it freely.
NSAttributedString UITextView::attributedText() const {
    if (attributed_)
        return *attributed_;
    NSAttributes a;
    a.font = font_;
    a.foregroundColor = textColor_;
    return NSAttributedString(text_, a);
}

// text_ mirrors the attributed string, because clamping and length counts read text_; replace
// keeps the two equal afterwards.
void UITextView::setAttributedText(const std::optional<NSAttributedString>& text) {
    attributed_ = text;
    text_ = text ? text->string() : std::string();
    selection_ = {TextEditing::length(text_), 0};
    marked_.reset();
    refresh();
}

void UITextView::setFont(const UIFont& f) {
    font_ = f;
    refresh();
}

void UITextView::setTextColor(const UIColor& c) {
    textColor_ = c;
    refresh();
}

// Comparing after the clamp keeps an out-of-range request that ends at the present selection from
// reaching the delegate.
void UITextView::setSelectedRange(NSRange r) {
    NSRange c = TextEditing::clamp(text_, r);
    if (c == selection_)
        return;
    selection_ = c;
    if (auto d = textDelegate_.lock())
        d->textViewDidChangeSelection(*this);
}

// The one path for typed, deleted and composed text. The delegate may refuse while nothing has
// changed yet. After that the text, mark, caret and label are all updated before
// textViewDidChange, so the delegate sees a finished edit; the notification and the scroll follow.
bool UITextView::replace(NSRange range, const std::string& replacement, bool marked) {
    NSRange r = TextEditing::clamp(text_, range);
    if (auto d = textDelegate_.lock())
        if (!d->shouldChangeTextInRange(*this, r, replacement).value_or(true))
            return false;
    if (attributed_) {
        // Typed text takes the attributes of the text it replaces or follows.
        attributed_->replaceCharactersInRange(r, replacement);
        // Read back from the attributed text so that both hold the same string.
        text_ = attributed_->string();
    } else {
        text_ = TextEditing::replace(text_, r, replacement);
    }
    std::size_t inserted = TextEditing::length(replacement);
    if (marked)
        marked_ = NSRange{r.location, inserted};
    else
        marked_.reset();
    // Replacing {1, 1} in "cat" with "oo" gives "coot" and a caret at 3, just behind the
    // insertion.
    selection_ = {r.location + inserted, 0};
    refresh();
    if (auto d = textDelegate_.lock())
        d->textViewDidChange(*this);
    post(UITextViewTextDidChangeNotification);
    // Runs after the callbacks and uses the selection as it is by then, so a caret moved by the
    // delegate is the one scrolled into view.
    scrollRangeToVisible(selection_);
    return true;
}

void UITextView::insertText(const std::string& text) {
    if (!editing_ || !editable)
        return;
    // A pending composition is replaced as a whole; without one the text goes over the selection
    // or in at the caret.
    replace(marked_ ? *marked_ : selection_, text, false);
}

void UITextView::deleteBackward() {
    if (!editing_ || !editable)
        return;
    NSRange target = marked_ ? *marked_ : TextEditing::backspaceRange(text_, selection_);
    // With no composition and nothing before the caret the range is empty, and the delegate is not
    // asked.
    if (target.length > 0)
        replace(target, "", false);
}

void UITextView::setMarkedText(const std::string& text, NSRange selectedWithinMarked) {
    if (!editing_ || !editable)
        return;
    // Empty text goes in unmarked, which ends the composition. If the delegate refuses, the
    // selection stays as it was.
    if (!replace(marked_ ? *marked_ : selection_, text, !text.empty()))
        return;
    if (marked_) {
        NSRange inner = TextEditing::clamp(text, selectedWithinMarked);
        // Shifts the range from the marked text to the whole text: a mark at 4 with {1, 2} inside
        // it selects {5, 2}.
        selection_ = {marked_->location + inner.location, inner.length};
    }
}

// A second call while editing succeeds without repeating the callbacks. The editable flag, the
// delegate and the base class each can refuse, and editing_ is set only after all three, before
// the delegate and the keyboard hear of it.
bool UITextView::becomeFirstResponder() {
    if (editing_)
        return true;
    if (!editable)
        return false;
    if (auto d = textDelegate_.lock())
        if (!d->textViewShouldBeginEditing(*this).value_or(true))
            return false;
    if (!UIScrollView::becomeFirstResponder())
        return false;
    editing_ = true;
    if (auto d = textDelegate_.lock())
        d->textViewDidBeginEditing(*this);
    post(UITextViewTextDidBeginEditingNotification);
    UIKeyboard::shared().inputDidBeginEditing(*this);
    return true;
}

bool UITextView::resignFirstResponder() {
    if (!editing_)
        return UIScrollView::resignFirstResponder();
    // The delegate can hold on to editing only when the resignation is not forced.
    if (auto d = textDelegate_.lock(); d && !UIResponder::isResignForced())
        if (!d->textViewShouldEndEditing(*this).value_or(true))
            return false;
    if (!UIScrollView::resignFirstResponder())
        return false;
    editing_ = false;
    // Only the mark goes; the composed text stays as ordinary text.
    marked_.reset();
    if (auto d = textDelegate_.lock())
        d->textViewDidEndEditing(*this);
    post(UITextViewTextDidEndEditingNotification);
    UIKeyboard::shared().inputDidEndEditing(*this);
    return true;
}

void UITextView::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    UIScrollView::touchesEnded(touches, event);
    // Links react to taps only in a read-only view, and a tap on one ends here. Any other tap
    // tries to start editing, which becomeFirstResponder refuses for a read-only view.
    if (!editable && !touches.empty()) {
        if (auto link = linkAtPoint((*touches.begin())->locationInView(this))) {
            if (auto d = textDelegate_.lock())
                (void)d->shouldInteractWithURL(*this, link->url, link->range);
            return;
        }
    }
    becomeFirstResponder();
}

void UITextView::didMoveToSuperview() {
    UIScrollView::didMoveToSuperview();
    // A view can move between superviews many times but needs this recogniser once.
    if (editMenuPress_)
        return;
    editMenuPress_ = std::make_shared<UILongPressGestureRecognizer>();
    // The view keeps the recogniser and the recogniser keeps this action, so a strong pointer here
    // would form a cycle and the view would never be freed.
    std::weak_ptr<UIView> weak = strongSelf(this);
    editMenuPress_->addAction([weak](UIGestureRecognizer& g) {
        if (auto self = std::static_pointer_cast<UITextView>(weak.lock()))
            self->handleEditMenuPress(static_cast<UILongPressGestureRecognizer&>(g));
    });
    addGestureRecognizer(editMenuPress_);
}

void UITextView::handleEditMenuPress(UILongPressGestureRecognizer& press) {
    if (!editable)
        return;
    // The start of the press takes focus and puts the caret under the finger; the menu waits for
    // the lift. If editing was refused at the start, editing_ is still false then and no menu
    // appears.
    if (press.state() == UIGestureRecognizerState::began) {
        if (!becomeFirstResponder())
            return;
        setSelectedRange({characterIndexAtPoint(press.locationInView(this)), 0});
    } else if (press.state() == UIGestureRecognizerState::ended && editing_) {
        showEditMenu();
    }
}

void UITextView::showEditMenu() {
    // A zero-length range gives the single line where the selection begins, so the menu points
    // there even for a selection over several lines.
    UIMenuController::sharedMenuController().showMenuFromView(strongSelf(this), rectForRange({selection_.location, 0}));
}

// Moves the point into the label's coordinates before asking the layout for a caret place. A point
// without one counts as the end of the text, and the result never exceeds the text's length, so it
// is a valid caret.
std::size_t UITextView::characterIndexAtPoint(CGPoint point) const {
    const CGRect frame = label_->frame();
    const TextLayout layout = label_->textLayoutForSize(frame.size);
    const std::size_t index = layout.caretIndexAtPoint({point.x - frame.origin.x, point.y - frame.origin.y});
    const std::size_t length = TextEditing::length(text_);
    return index == NSNotFound ? length : std::min(index, length);
}

void UITextView::setLinkTextAttributes(const NSAttributes& attributes) {
    linkTextAttributes_ = attributes;
    refresh();
}

std::optional<UITextView::Link> UITextView::linkAtPoint(CGPoint point) const {
    const CGRect frame = label_->frame();
    const TextLayout layout = label_->textLayoutForSize(frame.size);
    const CGPoint inLabel{point.x - frame.origin.x, point.y - frame.origin.y};
    // Asks for the character under the point, not the nearest caret place: a caret may stand
    // behind the last character, where there are no attributes to read. The check below keeps such
    // an index from attributesAtIndex.
    const std::size_t index = layout.characterIndexAtPoint(inLabel);
    const NSAttributedString text = attributedText();
    if (index == NSNotFound || index >= text.length())
        return std::nullopt;
    NSRange run;
    const NSAttributes attributes = text.attributesAtIndex(index, &run);
    if (!attributes.link)
        return std::nullopt;
    return Link{*attributes.link, run};
}

void UITextView::refresh() {
    // Runs of attributed text without a font or colour take the view's own.
    label_->setFont(font_);
    label_->setTextColor(textColor_);
    // A copy, so the link styling added below reaches the label but not the stored text or what
    // attributedText returns.
    NSAttributedString shown = attributedText();
    if (!linkTextAttributes_.empty()) {
        // The ranges are collected first because adding attributes during the enumeration would
        // change the runs being walked.
        std::vector<NSRange> links;
        shown.enumerateAttributes({0, shown.length()}, [&](const NSAttributes& a, NSRange range) {
            if (a.link)
                links.push_back(range);
        });
        for (NSRange range : links)
            shown.addAttributes(linkTextAttributes_, range);
    }
    label_->setAttributedText(shown);
    setNeedsLayout();
    // Laid out at once, not just marked for it, so the label's frame and the content size fit the
    // new text when refresh returns.
    layoutSubviews();
}

// Returns the width unchanged and measures the text in what the insets leave, with 1e6 as a
// practically unlimited height. Empty text still gets one line: with a 20-point line and insets of
// 8 above and below, the height is 36.
CGSize UITextView::sizeThatFits(CGSize size) const {
    double inner = std::max(0.0, size.width - textContainerInset.left - textContainerInset.right);
    CGSize text = label_->sizeThatFits({inner, 1e6});
    double lineHeight = font_.lineHeight();
    return {size.width, std::max(text.height, lineHeight) + textContainerInset.top + textContainerInset.bottom};
}

void UITextView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    CGRect b = bounds();
    CGSize fit = sizeThatFits(b.size);
    double inner = std::max(0.0, b.size.width - textContainerInset.left - textContainerInset.right);
    label_->setFrame(CGRectMake(textContainerInset.left, textContainerInset.top, inner,
                                fit.height - textContainerInset.top - textContainerInset.bottom));
    // The content is exactly as wide as the view, so text can overflow only downwards.
    setContentSize({b.size.width, fit.height});
}

CGRect UITextView::rectForRange(NSRange range) const {
    // The lines from the start of the text to the end of the range, measured at the text's width.
    double inner = std::max(0.0, bounds().size.width - textContainerInset.left - textContainerInset.right);
    NSRange r = TextEditing::clamp(text_, range);
    // Measures the height of the text's first units in a separate label, which leaves the visible
    // one untouched. The result is the bottom of the line on which that prefix ends, and at least
    // one line.
    auto measure = [&](std::size_t units) {
        auto label = UILabel::create();
        label->setNumberOfLines(0);
        label->setAttributedText(attributedText().attributedSubstringFromRange({0, units}));
        return std::max(font_.lineHeight(), label->sizeThatFits({inner, 1e6}).height);
    };
    double lineHeight = font_.lineHeight();
    double endY = measure(NSMaxRange(r));
    // At the start of the text the first line's bottom is known without measuring.
    double startY = r.location == 0 ? lineHeight : measure(r.location);
    // Both values are line bottoms, so the top is one line above startY. With 20-point lines, a
    // range from the second line to the third has startY 40 and endY 60, giving a top 20 below the
    // inset and a height of 40.
    return CGRectMake(textContainerInset.left, textContainerInset.top + startY - lineHeight, inner,
                      endY - startY + lineHeight);
}

void UITextView::scrollRangeToVisible(NSRange range) {
    // Without height there is no visible area to scroll the range into.
    if (bounds().size.height <= 0)
        return;
    // The content size must fit the current text before scrolling against it.
    layoutSubviews();
    CGRect r = rectForRange(range);
    // The insets above and below the lines come along, so the first and last lines show whole.
    r.origin.y -= textContainerInset.top;
    // With insets of 8 and a 20-point line, the first line's rectangle at y 8 becomes y 0 with a
    // height of 36.
    r.size.height += textContainerInset.top + textContainerInset.bottom;
    scrollRectToVisible(r, false);
}
