// Text field editing, notifications and layout.
#include "uikit/controls/UITextField.h"

#include "foundation/NSNotificationCenter.h"
#include "uikit/text/TextEditing.h"
#include "uikit/views/UIKeyboard.h"

namespace {
// Side of the square clear button; layoutSubviews takes this plus 6 from the text strip, which
// leaves 3 points free on either side of the button.
constexpr double kClearButtonSize = 19;
// Inset at the left and right edges when a border style is set; intrinsicContentSize adds it above
// and below as well.
constexpr double kPadding = 7;
} // namespace

// The label and the clear button are made here and kept, so refresh and layoutSubviews use them
// without null checks. The label takes no touches, so a tap on the text goes to the field, whose
// touchesEnded starts editing. The closing refresh puts the default font, colour and placeholder
// into the label.
UITextField::UITextField(CGRect frame) : UIControl(frame) {
    label_ = UILabel::create();
    label_->setUserInteractionEnabled(false);
    addSubview(label_);
    clearButton_ = UIButton::buttonWithType(UIButtonType::custom);
    clearButton_->setTitle("×", UIControlStateNormal);
    clearButton_->setTitleColor(UIColor::grayColor(), UIControlStateNormal);
    clearButton_->addAction([this](UIControl&) { pressClearButton(); }, UIControlEventTouchUpInside);
    addSubview(clearButton_);
    refresh();
}

void UITextField::postNotification(const std::string& name) {
    auto self = strongSelf(this);
    NSNotificationCenter::defaultCenter().postNotificationName(name, self ? NSNotificationObject(self) : nullptr);
}

// Drops attributed text and any composition and puts the caret at the end, counted in TextEditing
// units rather than bytes. All of this comes before refresh, which would go on showing the old
// attributed string if attributed_ were still set.
void UITextField::setText(const std::string& text) {
    attributed_.reset();
    text_ = text;
    selection_ = {TextEditing::length(text_), 0};
    marked_.reset();
    refresh();
}

// Plain text is wrapped in the field's own font and colour, so the result holds a value even when
// the text is empty.
std::optional<NSAttributedString> UITextField::attributedText() const {
    if (attributed_)
        return attributed_;
    NSAttributes a;
    a.font = font_;
    a.foregroundColor = textColor_;
    return NSAttributedString(text_, a);
}

// text_ mirrors the attributed string because the empty check, the lengths and the range clamping
// read only text_. Passing no value empties the field.
void UITextField::setAttributedText(const std::optional<NSAttributedString>& text) {
    attributed_ = text;
    text_ = text ? text->string() : std::string();
    selection_ = {TextEditing::length(text_), 0};
    marked_.reset();
    refresh();
}

// The attributed placeholder has to go, since refresh prefers it over the plain one.
void UITextField::setPlaceholder(const std::string& p) {
    placeholder_ = p;
    attributedPlaceholder_.reset();
    refresh();
}

void UITextField::setAttributedPlaceholder(const std::optional<NSAttributedString>& p) {
    attributedPlaceholder_ = p;
    placeholder_ = p ? p->string() : std::string();
    refresh();
}

void UITextField::setFont(const UIFont& f) {
    font_ = f;
    refresh();
}

void UITextField::setTextColor(const UIColor& c) {
    textColor_ = c;
    refresh();
}

// The old view leaves the hierarchy before its pointer is overwritten; a null view just removes
// it. Layout keeps the size the view came with and decides from the mode whether it shows.
void UITextField::setLeftView(std::shared_ptr<UIView> v, UITextFieldViewMode mode) {
    if (leftView_)
        leftView_->removeFromSuperview();
    leftView_ = std::move(v);
    leftMode_ = mode;
    if (leftView_)
        addSubview(leftView_);
    setNeedsLayout();
}

void UITextField::setRightView(std::shared_ptr<UIView> v, UITextFieldViewMode mode) {
    if (rightView_)
        rightView_->removeFromSuperview();
    rightView_ = std::move(v);
    rightMode_ = mode;
    if (rightView_)
        addSubview(rightView_);
    setNeedsLayout();
}

// The range is clamped before it is compared, so one that clamps to the present selection tells
// the delegate nothing.
void UITextField::setSelectedRange(NSRange r) {
    NSRange c = TextEditing::clamp(text_, r);
    if (c == selection_)
        return;
    selection_ = c;
    if (auto d = delegate.lock())
        d->textFieldDidChangeSelection(*this);
}

// ---- Editing -------------------------------------------------------------------------------------------------------

bool UITextField::replace(NSRange range, const std::string& replacement, bool marked) {
    // Typing, deletion and composition all come through here. The delegate is asked with the
    // clamped range while the old text is still in place, so a refusal leaves nothing to undo. No
    // delegate, or one that gives no answer, counts as consent.
    NSRange r = TextEditing::clamp(text_, range);
    if (auto d = delegate.lock())
        if (!d->shouldChangeCharactersInRange(*this, r, replacement).value_or(true))
            return false;
    text_ = TextEditing::replace(text_, r, replacement);
    // An edit makes the field plain again; a leftover attributed_ would hide the new text in
    // refresh.
    attributed_.reset();
    std::size_t inserted = TextEditing::length(replacement);
    if (marked)
        marked_ = NSRange{r.location, inserted};
    else
        marked_.reset();
    // The caret goes behind the insertion. Replacing {1, 2} in "abcd" with "xyz" gives "axyzd", a
    // marked range of {1, 3} if marked, and a caret at 4.
    selection_ = {r.location + inserted, 0};
    changed();
    return true;
}

// The label is brought up to date first, then control actions run, then the notification goes out.
void UITextField::changed() {
    refresh();
    sendActionsForControlEvents(UIControlEventEditingChanged);
    postNotification(UITextFieldTextDidChangeNotification);
}

void UITextField::insertText(const std::string& text) {
    if (!editing_)
        return;
    // Committed text replaces the whole composition, which would otherwise stay in the text beside
    // it.
    NSRange target = marked_ ? *marked_ : selection_;
    replace(target, text, false);
}

void UITextField::deleteBackward() {
    if (!editing_)
        return;
    // A composition is deleted as a whole. A zero length means there is nothing before the caret
    // to delete, and the delegate is not asked.
    NSRange target = marked_ ? *marked_ : TextEditing::backspaceRange(text_, selection_);
    if (target.length == 0)
        return;
    replace(target, "", false);
}

void UITextField::setMarkedText(const std::string& text, NSRange selectedWithinMarked) {
    if (!editing_)
        return;
    NSRange target = marked_ ? *marked_ : selection_;
    // Empty text is passed as unmarked, so a cancelled composition leaves no mark instead of one
    // of zero length.
    if (!replace(target, text, !text.empty()))
        return;
    if (marked_) {
        // The inner range counts from the start of the marked text and must be shifted: with the
        // mark at 5, {2, 1} becomes {7, 1}.
        NSRange inner = TextEditing::clamp(text, selectedWithinMarked);
        selection_ = {marked_->location + inner.location, inner.length};
    }
}

void UITextField::unmarkText() {
    marked_.reset();
}

bool UITextField::pressReturnKey() {
    if (!editing_)
        return false;
    // Return accepts the composition: its text stays and only the mark goes, before the delegate
    // is asked.
    marked_.reset();
    auto d = delegate.lock();
    return d ? d->textFieldShouldReturn(*this).value_or(true) : true;
}

bool UITextField::isClearButtonShown() const {
    return !text_.empty() && showsView(clearButtonMode);
}

// Also runs as the button's touch action. Clearing asks textFieldShouldClear, not
// shouldChangeCharactersInRange, and then reports through changed() like any other edit.
bool UITextField::pressClearButton() {
    if (!isClearButtonShown())
        return false;
    if (auto d = delegate.lock())
        if (!d->textFieldShouldClear(*this).value_or(true))
            return false;
    text_.clear();
    attributed_.reset();
    marked_.reset();
    selection_ = {0, 0};
    changed();
    return true;
}

// A field already editing returns at once, so nothing is announced twice. The enabled state, the
// delegate and the base class must all agree before any editing state changes.
bool UITextField::becomeFirstResponder() {
    if (editing_)
        return true;
    if (!canBecomeFirstResponder())
        return false;
    if (auto d = delegate.lock())
        if (!d->textFieldShouldBeginEditing(*this).value_or(true))
            return false;
    if (!UIControl::becomeFirstResponder())
        return false;
    // Set before refresh and the callbacks, because the view modes depend on it and the typing
    // methods ignore input without it.
    editing_ = true;
    if (clearsOnBeginEditing && !text_.empty()) {
        text_.clear();
        attributed_.reset();
    }
    selection_ = {TextEditing::length(text_), 0};
    refresh();
    if (auto d = delegate.lock())
        d->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(UIControlEventEditingDidBegin);
    postNotification(UITextFieldTextDidBeginEditingNotification);
    UIKeyboard::shared().inputDidBeginEditing(*this);
    return true;
}

bool UITextField::resignFirstResponder() {
    if (!editing_)
        return UIControl::resignFirstResponder();
    // A forced resignation skips the delegate's veto, but the delegate still hears that editing
    // ended.
    if (auto d = delegate.lock(); d && !UIResponder::isResignForced())
        if (!d->textFieldShouldEndEditing(*this).value_or(true))
            return false;
    if (!UIControl::resignFirstResponder())
        return false;
    editing_ = false;
    marked_.reset();
    refresh();
    if (auto d = delegate.lock())
        d->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(UIControlEventEditingDidEnd);
    postNotification(UITextFieldTextDidEndEditingNotification);
    UIKeyboard::shared().inputDidEndEditing(*this);
    return true;
}

void UITextField::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    // Read before the base class handles the touch, so the answer does not depend on what it does
    // to the tracking state.
    bool tracking = isTracking() && isTouchInside();
    UIControl::touchesEnded(touches, event);
    if (tracking)
        becomeFirstResponder();
}

// ---- Display -------------------------------------------------------------------------------------------------------

bool UITextField::showsView(UITextFieldViewMode mode) const {
    switch (mode) {
        case UITextFieldViewMode::never:
            return false;
        case UITextFieldViewMode::whileEditing:
            return editing_;
        case UITextFieldViewMode::unlessEditing:
            return !editing_;
        case UITextFieldViewMode::always:
            return true;
    }
    return false;
}

// Picks the label's content in this order: placeholder for empty text, attributed text unless
// entry is secure, then plain text or bullets. The public settings it reads, such as textAlignment
// and secureTextEntry, take effect at the next refresh.
void UITextField::refresh() {
    label_->setTextAlignment(textAlignment);
    if (text_.empty()) {
        if (attributedPlaceholder_) {
            label_->setAttributedText(attributedPlaceholder_);
        } else {
            label_->setAttributedText(std::nullopt);
            label_->setFont(font_);
            label_->setTextColor(UIColor::colorWithWhite(0.7, 1));
            label_->setText(placeholder_);
        }
    } else if (attributed_ && !secureTextEntry) {
        label_->setAttributedText(attributed_);
    } else {
        label_->setAttributedText(std::nullopt);
        label_->setFont(font_);
        label_->setTextColor(textColor_);
        std::string shown = text_;
        if (secureTextEntry) {
            shown.clear();
            // One bullet for each unit that TextEditing::length counts.
            for (std::size_t i = 0; i < TextEditing::length(text_); ++i)
                shown += "•";
        }
        label_->setText(shown);
    }
    setNeedsLayout();
}

void UITextField::layoutSubviews() {
    CGRect b = bounds();
    double left = borderStyle == UITextBorderStyle::none ? 0 : kPadding;
    // left and right bound the strip that remains for the text. With a border, a width of 200, no
    // side views and the clear button shown, they start at 7 and 193; right drops to 168, the
    // button spans 171 to 190 and the label is 161 wide.
    double right = b.size.width - left;
    if (leftView_) {
        bool shown = showsView(leftMode_);
        leftView_->setHidden(!shown);
        if (shown) {
            CGSize s = leftView_->frame().size;
            leftView_->setFrame(CGRectMake(0, (b.size.height - s.height) / 2, s.width, s.height));
            // A shown side view replaces the border padding instead of adding to it.
            left = s.width;
        }
    }
    if (rightView_) {
        bool shown = showsView(rightMode_);
        rightView_->setHidden(!shown);
        if (shown) {
            CGSize s = rightView_->frame().size;
            rightView_->setFrame(CGRectMake(b.size.width - s.width, (b.size.height - s.height) / 2, s.width, s.height));
            right = b.size.width - s.width;
        }
    }
    bool clear = isClearButtonShown();
    clearButton_->setHidden(!clear);
    if (clear) {
        right -= kClearButtonSize + 6;
        clearButton_->setFrame(
            CGRectMake(right + 3, (b.size.height - kClearButtonSize) / 2, kClearButtonSize, kClearButtonSize));
    }
    // Side views wider than the field would give a negative width, hence the floor of zero.
    label_->setFrame(CGRectMake(left, 0, std::max(0.0, right - left), b.size.height));
}

// The height never falls below one line of the field's font; a border adds 14, so a 20-point line
// gives 34.
CGSize UITextField::intrinsicContentSize() const {
    CGSize s = label_->intrinsicContentSize();
    return {UIViewNoIntrinsicMetric,
            std::max(s.height, font_.lineHeight()) + (borderStyle == UITextBorderStyle::none ? 0 : 2 * kPadding)};
}
