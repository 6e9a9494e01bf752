// Text box: responder stand-in and plain-text copy.
#include "MainMudule/MessageModule/Chatting/InputBar/IDAttributedTextView.h"

#include "Classes/Model/IDTextAttachment.h"
#include "foundation/Utf16.h"
#include "uikit/controls/UIPasteboard.h"

// The constructor does neither of the two setup steps below, so a box made without create() lacks
// its scroll recognisers and observer.
std::shared_ptr<IDAttributedTextView> IDAttributedTextView::create(CGRect frame) {
    auto view = std::make_shared<IDAttributedTextView>(frame);
    view->didMoveToSuperview(); // wires the scroll recognisers
    view->addObserver();
    return view;
}

UIResponder* IDAttributedTextView::nextResponder() const {
    if (auto stand = inputNextResponder.lock())
        return stand.get();
    return PlaceholderTextView::nextResponder();
}

bool IDAttributedTextView::canPerformAction(const std::string& action) const {
    if (inputNextResponder.lock())
        return false;
    const bool selection = selectedRange().length > 0;
    if (action == "copy:" || action == "cut:")
        return selection;
    if (action == "paste:")
        return editable && UIPasteboard::generalPasteboard().hasStrings();
    if (action == "select:" || action == "selectAll:")
        return !UITextView::text().empty();
    return false;
}

// Walks the attribute runs in order. A run without an IDTextAttachment is cut out by its UTF-16
// range and converted to UTF-8; the others are replaced by their text form. "hi " followed by a
// mention whose NAME is "Ann" gives "hi @Ann".
std::string IDAttributedTextView::plainTextOf(const NSAttributedString& text) {
    std::string out;
    for (const auto& run : text.runs()) {
        auto attachment = std::dynamic_pointer_cast<IDTextAttachment>(run.attributes.attachment);
        if (!attachment) {
            out += Utf16::toUtf8(std::u16string_view(text.utf16()).substr(run.range.location, run.range.length));
            continue;
        }
        // One piece per attachment character of the run.
        for (std::size_t i = 0; i < run.range.length; ++i) {
            if (attachment->type == IDTextAttachment::kTypeMention) {
                const auto& m = attachment->atParamer;
                out += "@";
                // Each test protects the next, so NAME is read only as a string inside an object;
                // otherwise the mention is just "@".
                if (m.is_object() && m.contains("NAME") && m["NAME"].is_string())
                    out += m["NAME"].get<std::string>();
            } else {
                out += attachment->emojiFileName;
            }
        }
    }
    return out;
}

void IDAttributedTextView::copy() {
    // The selection is cut from the attributed text, not the plain one, so that its attachments
    // can still be turned into names.
    const NSAttributedString selected = attributedText().attributedSubstringFromRange(selectedRange());
    if (selected.length() == 0)
        return;
    UIPasteboard::generalPasteboard().setString(plainTextOf(selected));
}

// With no text the delegate's answer is dropped, as there is nothing to delete. The question
// itself matters: it is how IDMessageInputView learns of a backspace in an empty box and can close
// the reply row. A composition in progress takes the normal path.
void IDAttributedTextView::deleteBackward() {
    if (isEditing() && editable && UITextView::text().empty() && !markedTextRange()) {
        if (auto d = textViewDelegate())
            (void)d->shouldChangeTextInRange(*this, {0, 0}, "");
        return;
    }
    PlaceholderTextView::deleteBackward();
}
