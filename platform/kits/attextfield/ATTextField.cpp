// Input rules, the length cut and the delegate hand-over of the service's text field.
#include "kits/attextfield/ATTextField.h"

#include "foundation/Utf16.h"
#include "uikit/text/TextEditing.h"

#include <cmath>

// The field's own platform delegate: applies the input rules, then asks the owner's delegate.
class ATTextField::Rules : public UITextFieldDelegate {
public:
    explicit Rules(ATTextField& field) : field_(field) {}

    // With no owner delegate set, or one already gone, the answer is nullopt rather than a yes or
    // no; the other forwarded questions below do the same.
    std::optional<bool> textFieldShouldBeginEditing(UITextField&) override {
        auto d = field_.atDelegate();
        return d ? d->textFieldShouldBeginEditing(field_) : std::nullopt;
    }
    void textFieldDidBeginEditing(UITextField&) override {
        if (auto d = field_.atDelegate())
            d->textFieldDidBeginEditing(field_);
    }
    std::optional<bool> textFieldShouldEndEditing(UITextField&) override {
        auto d = field_.atDelegate();
        return d ? d->textFieldShouldEndEditing(field_) : std::nullopt;
    }
    // The last chance to shorten a text that textDidChange left alone, for instance because a
    // composition was pending. A cut here is a change of its own, so the owner hears it before the
    // end of editing and then finds the final text. The weak delegate is locked again for the
    // second call, since the first may have released or replaced it.
    void textFieldDidEndEditing(UITextField&) override {
        if (field_.cutToMaxLength())
            if (auto d = field_.atDelegate())
                d->at_textFieldTextChange(field_);
        if (auto d = field_.atDelegate())
            d->textFieldDidEndEditing(field_);
    }
    std::optional<bool> shouldChangeCharactersInRange(UITextField&, NSRange range,
                                                      const std::string& replacement) override {
        // The change has not been applied yet, so the result is built here: money rules need the
        // whole text, while code rules look only at the inserted part.
        std::string proposed = TextEditing::replace(field_.text(), range, replacement);
        // A refusal returns before the owner is asked, so the owner's delegate can narrow the
        // input rules but never override them.
        if (!field_.admits(proposed, replacement))
            return false;
        auto d = field_.atDelegate();
        return d ? d->shouldChangeCharactersInRange(field_, range, replacement) : std::nullopt;
    }
    std::optional<bool> textFieldShouldClear(UITextField&) override {
        auto d = field_.atDelegate();
        return d ? d->textFieldShouldClear(field_) : std::nullopt;
    }
    std::optional<bool> textFieldShouldReturn(UITextField&) override {
        auto d = field_.atDelegate();
        return d ? d->textFieldShouldReturn(field_) : std::nullopt;
    }
    void textFieldDidChangeSelection(UITextField&) override {
        if (auto d = field_.atDelegate())
            d->textFieldDidChangeSelection(field_);
    }

private:
    ATTextField& field_; // owns this object
};

// The strong reference in rules_ keeps the rules object alive as long as the field, whatever kind
// of reference `delegate` holds.
ATTextField::ATTextField(CGRect frame) : UITextField(frame), rules_(std::make_shared<Rules>(*this)) {
    delegate = rules_;
    addAction([this](UIControl&) { textDidChange(); }, UIControlEventEditingChanged);
}

std::shared_ptr<ATTextField> ATTextField::create(CGRect frame) {
    return std::make_shared<ATTextField>(frame);
}

namespace {

// Plain range checks do not depend on the locale, and the bytes of a multi-byte UTF-8 character
// fail all three.
bool isAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The amount of a well-formed money text in cents (digits, one optional "." and up to two decimals); a text
// too long for a double reads as infinity.
double moneyCents(const std::string& text) {
    // Characters are not checked here, so callers run isMoneyText first. For "12.5" the whole part
    // is 12 and the 5 counts ten cents each, giving 1250; "12.34" gives 1200 + 30 + 4 = 1234; "."
    // gives 0.
    double whole = 0, cents = 0;
    std::size_t dot = text.find('.');
    // Without a dot, `dot` is npos, the largest size_t, so the minimum is the text's length.
    for (std::size_t i = 0; i < std::min(dot, text.size()); ++i)
        whole = whole * 10 + (text[i] - '0');
    if (dot != std::string::npos) {
        double scale = 10;
        for (std::size_t i = dot + 1; i < text.size(); ++i, scale /= 10)
            cents += (text[i] - '0') * scale;
    }
    return whole * 100 + cents;
}

} // namespace

// Half-typed amounts such as "5." and ".5" must pass, because the check runs on every key press.
bool ATTextField::isMoneyText(const std::string& text) {
    std::size_t dot = std::string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '.') {
            if (dot != std::string::npos)
                return false;
            dot = i;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    // "12.345" has 6 characters with the dot at index 2, so 6 - 2 - 1 = 3 decimals and it is
    // refused.
    if (dot != std::string::npos && text.size() - dot - 1 > 2)
        return false;
    // "0" may only be followed by "." (no "05", no "00").
    return !(text.size() >= 2 && text[0] == '0' && text[1] != '.');
}

bool ATTextField::admits(const std::string& proposed, const std::string& replacement) {
    switch (type_) {
        case 1:
            // Only the inserted bytes are checked, so a deletion, whose replacement is empty,
            // passes whatever the field already holds. The comparison is bytewise, which is why
            // the extra characters have to be ASCII.
            for (char c : replacement)
                if (!isAsciiAlnum(c) && (c == '\0' || extraAllowed_.find(c) == std::string::npos))
                    return false;
            return true;
        case 3: {
            // Emptying the field stays possible even under a negative maximum, which an empty
            // text, worth 0 cents, would exceed.
            if (proposed.empty())
                return true;
            if (!isMoneyText(proposed))
                return false;
            // Compared in whole cents: a maximum that arrives as 123.4499969 (a single-precision amount) still
            // admits 123.45.
            if (maxPrice_ && moneyCents(proposed) > std::round(*maxPrice_ * 100)) {
                // Only a well-formed amount above the maximum is reported; a malformed one is
                // refused silently. A deletion can land here too: removing the dot from "12.34"
                // proposes 1234.
                if (auto d = atDelegate())
                    d->at_textFieldDidMatchMaxPrice(*this);
                return false;
            }
            return true;
        }
        default:
            return true;
    }
}

// Returns true only when the text was really shortened. Text still being composed is left alone,
// as cutting it would disturb the composition; a later change or the end of editing tries again.
bool ATTextField::cutToMaxLength() {
    if (maxLength_ == 0 || markedTextRange() || TextEditing::length(text()) <= maxLength_)
        return false;
    setText(Utf16::truncate(text(), maxLength_));
    return true;
}

// The cut comes first so that the delegate reads the shortened text. Its result is not needed,
// because the delegate is told once either way.
void ATTextField::textDidChange() {
    cutToMaxLength();
    if (auto d = atDelegate())
        d->at_textFieldTextChange(*this);
}
