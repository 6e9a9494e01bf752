// IDAttributedTextView: the input bar's text box: a placeholder text view whose attributed text may hold
// IDTextAttachments, copied out as plain text (a face as its picture name, a mention as "@name"). While
// `inputNextResponder` is set it stands in for the next responder and the box offers no edit action of its own.
// Main thread only. Make it with create().
#pragma once

#include "Shared/PlaceholderTextView.h"

#include <string>

class IDAttributedTextView : public PlaceholderTextView {
public:
    explicit IDAttributedTextView(CGRect frame = CGRectZero) : PlaceholderTextView(frame) {}
    static std::shared_ptr<IDAttributedTextView> create(CGRect frame = CGRectZero);
    const char* className() const override { return "IDAttributedTextView"; }

    std::weak_ptr<UIResponder> inputNextResponder;
    UIResponder* nextResponder() const override;
    // Edit actions by their selector names ("copy:", "paste:", "cut:", "select:", "selectAll:").
    virtual bool canPerformAction(const std::string& action) const;
    // Puts the selected part on the general pasteboard as plain text; an empty selection changes nothing.
    void copy();
    // The backspace key; on an empty text the delegate is still asked about the deletion (an empty range), as
    // the platform's keyboard does.
    void deleteBackward() override;

    // The plain form of attributed text: attachments become their face name or "@name".
    static std::string plainTextOf(const NSAttributedString& text);
};
