// The in-text hint and the tap hook of the placeholder text view.
#include "Shared/PlaceholderTextView.h"

#include "Shared/UIColor+ATAdditions.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/Utf16.h"
#include "uikit/views/UITapGestureRecognizer.h"

PlaceholderTextView::PlaceholderTextView(CGRect frame) : UITextView(frame) {}

PlaceholderTextView::~PlaceholderTextView() {
    // weak_from_this() no longer locks during destruction, so the removal goes by the plain
    // address of the object.
    removeObserver();
}

std::shared_ptr<PlaceholderTextView> PlaceholderTextView::create(CGRect frame) {
    auto view = std::make_shared<PlaceholderTextView>(frame);
    view->didMoveToSuperview(); // wires the scroll recognisers
    // Has to follow make_shared: addObserver needs a shared owner and registers nothing when
    // called from the constructor.
    view->addObserver();
    return view;
}

void PlaceholderTextView::addObserver() {
    auto self = std::static_pointer_cast<PlaceholderTextView>(weak_from_this().lock());
    if (!self)
        return;
    std::weak_ptr<PlaceholderTextView> weak = self;
    auto& centre = NSNotificationCenter::defaultCenter();
    // Wraps a member function as a notice handler. The weak pointer keeps the handler from holding
    // the view alive, and the identity test drops notices that other text views send under the
    // same names.
    auto own = [weak](void (PlaceholderTextView::*handler)()) {
        return [weak, handler](const NSNotification& n) {
            if (auto s = weak.lock(); s && n.object.identity() == s.get())
                ((*s).*handler)();
        };
    };
    centre.addObserver(std::weak_ptr<const void>(self), UITextViewTextDidBeginEditingNotification,
                       own(&PlaceholderTextView::beginEditing));
    centre.addObserver(std::weak_ptr<const void>(self), UITextViewTextDidEndEditingNotification,
                       own(&PlaceholderTextView::endEditing));
    centre.addObserver(std::weak_ptr<const void>(self), UITextViewTextDidChangeNotification,
                       own(&PlaceholderTextView::textChanged));
}

bool PlaceholderTextView::enforceMaxLength() {
    // Marked text is a composition still in progress, such as pinyin being typed. Cutting it would
    // disturb the input method, so the rule waits for a change that leaves no marked text.
    if (maxLength_ == 0 || markedTextRange())
        return false;
    const std::size_t length = Utf16::length(UITextView::text());
    const bool cut = length > maxLength_;
    if (cut) {
        UITextView::setText(Utf16::truncate(UITextView::text(), maxLength_));
        // The length is measured again because the cut can end below the limit: with a limit of 3,
        // "ab😀" is 4 units and becomes "ab", so the cursor goes to 2, not 3.
        setSelectedRange(NSRange{Utf16::length(UITextView::text()), 0});
    }
    // Recorded before the callback runs, and after the cut, so that textChanged compares against
    // the text that was really left in the view.
    enforcedText_ = UITextView::text();
    // Tests the length from before the cut. With a limit of 5, a text of 5 units runs the callback
    // and returns false; one of 6 runs it and returns true.
    if (length >= maxLength_ && maxLengthReached)
        maxLengthReached();
    return cut;
}

void PlaceholderTextView::textChanged() {
    // When the owner has already applied the rule to this same text, it is not run again, which
    // keeps maxLengthReached from firing twice for one change.
    if (enforcedText_.empty() || enforcedText_ != UITextView::text())
        (void)enforceMaxLength();
    // The record covers one change only. Left in place, it would let a later change that arrives
    // at the same text skip the rule.
    enforcedText_.clear();
    if (didChangeText)
        didChangeText(text());
}

void PlaceholderTextView::removeObserver() {
    // The key must be the address that addObserver registered, that of the PlaceholderTextView
    // itself.
    NSNotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
}

void PlaceholderTextView::setPlaceholder(const std::string& hint) {
    placeholder_ = hint;
    endEditing();
}

void PlaceholderTextView::setChangePlaceholder(const std::string& hint) {
    setChangePlaceholder(hint, UIColor::lightGrayColor());
}

void PlaceholderTextView::setChangePlaceholder(const std::string& hint, const UIColor& colour) {
    placeholder_ = hint;
    UITextView::setText(hint);
    // Goes to the base class, so textColor_ keeps the colour for real text and beginEditing can
    // bring it back.
    UITextView::setTextColor(colour);
}

void PlaceholderTextView::setTopEdge(double edge) {
    setContentInset(UIEdgeInsetsMake(edge, 0, edge, 0));
}

std::string PlaceholderTextView::text() const {
    const std::string& t = UITextView::text();
    return t == placeholder_ ? std::string() : t;
}

void PlaceholderTextView::beginEditing() {
    if (UITextView::text() == placeholder_)
        UITextView::setText("");
    // Runs whether or not a hint was taken out, so a colour stored since the last edit takes
    // effect here.
    UITextView::setTextColor(textColor_);
}

void PlaceholderTextView::endEditing() {
    if (UITextView::text().empty() && !placeholder_.empty()) {
        UITextView::setText(placeholder_);
        // This class's own setTextColor would only overwrite the stored colour and leave the
        // hint's look unchanged.
        UITextView::setTextColor(UIColor_textPlaceholderColor());
    }
}

void PlaceholderTextView::addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    UITextView::addGestureRecognizer(recognizer);
    auto* tap = dynamic_cast<UITapGestureRecognizer*>(recognizer.get());
    auto self = weak_from_this().lock();
    if (!tap || tap->numberOfTapsRequired != 1 || tap->numberOfTouchesRequired != 1 || !self)
        return;
    std::weak_ptr<PlaceholderTextView> weak = std::static_pointer_cast<PlaceholderTextView>(self);
    // The view's address serves as the target's key, and removeGestureRecognizer uses the same
    // address to take the target off again.
    tap->addTarget(std::static_pointer_cast<void>(std::static_pointer_cast<PlaceholderTextView>(self)),
                   [weak](UIGestureRecognizer& r) {
                       auto s = weak.lock();
                       // Reacting to the ended state alone gives one report per tap. The block is
                       // looked up at that moment, so setTapPoint may be called before or after
                       // the recogniser is added.
                       if (!s || !s->tapPoint_ || r.state() != UIGestureRecognizerState::ended)
                           return;
                       CGPoint p = r.locationInView(s.get());
                       s->tapPoint_(p.x, p.y);
                   });
}

void PlaceholderTextView::removeGestureRecognizer(const UIGestureRecognizer* recognizer) {
    if (auto* r = const_cast<UIGestureRecognizer*>(recognizer))
        r->removeTarget(static_cast<const void*>(this));
    UITextView::removeGestureRecognizer(recognizer);
}
