// Boxes, drawing, the input rules and the cursor of the code input.
#include "Shared/DDCodeSplitInputView.h"

#include "foundation/Utf16.h"
#include "uikit/drawing/CAAnimation.h"
#include "uikit/drawing/CGContext.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/text/NSAttributedString.h"
#include "uikit/text/TextEditing.h"
#include "uikit/views/UITapGestureRecognizer.h"

#include <cmath>

namespace {
// Draws the code boxes itself and uses a hidden text field only to receive the keyboard. A
// keyboard edit arrives in shouldChangeCharactersInRange, which works out the resulting text and
// stores it through setInputStr; that call also asks for a redraw and moves the cursor. Drawing,
// cursor and text() read inputStr_, not the field, so the two copies must be kept equal. The
// delegate hears of an accepted edit through the field's editing-changed event, and directly when
// the text had to be cut.
constexpr double kDot = 8;
} // namespace

// Builds the field and the cursor but connects neither, since that needs a shared pointer to the
// view; without create() the view never learns of taps or typing.
DDCodeSplitInputView::DDCodeSplitInputView(CGRect frame) : UIView(frame) {
    setBackgroundColor(UIColor::whiteColor());
    textField_ = std::make_shared<UITextField>();
    textField_->keyboardType = UIKeyboardType::numberPad;
    textField_->setHidden(true);
    addSubview(textField_);
    cursorIV_ = std::make_shared<UIImageView>(CGRectMake(0, 0, 2, 20));
    cursorIV_->setBackgroundColor(UIColor::blackColor());
    cursorIV_->setHidden(true);
    cursorIV_->setClipsToBounds(true);
    cursorIV_->layer().setCornerRadius(1);
    addSubview(cursorIV_);
    // The blink runs all the time; whether it is seen depends on the cursor's hidden state.
    auto blink = CAKeyframeAnimation::animationWithKeyPath("opacity");
    // Within each second the cursor fades out until 0.3, stays invisible until 0.6, fades in until
    // 0.9 and stays solid for the last tenth.
    blink->values = {1.0, 0.0, 0.0, 1.0, 1.0};
    blink->keyTimes = {0, 0.3, 0.6, 0.9, 1.0};
    blink->duration = 1;
    blink->repeatCount = 999999;
    blink->timingFunction = kCAMediaTimingFunctionLinear;
    cursorIV_->layer().addAnimation(blink, "ani");
}

std::shared_ptr<DDCodeSplitInputView> DDCodeSplitInputView::create(CGRect frame) {
    auto view = std::make_shared<DDCodeSplitInputView>(frame);
    // The closures below end up in the field and the recogniser, both owned by the view, so a
    // strong capture would form a cycle.
    std::weak_ptr<DDCodeSplitInputView> weak = view;
    view->textField_->delegate = view;
    view->textField_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->textChanged();
        },
        UIControlEventEditingChanged);
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addAction([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->becomeResponder();
    });
    view->addGestureRecognizer(tap);
    return view;
}

void DDCodeSplitInputView::setCursorHieght(double h) {
    CGRect f = cursorIV_->frame();
    cursorIV_->setFrame(CGRectMake(f.origin.x, f.origin.y, f.size.width, h));
}

void DDCodeSplitInputView::setCursorWidth(double w) {
    CGRect f = cursorIV_->frame();
    cursorIV_->setFrame(CGRectMake(f.origin.x, f.origin.y, w, f.size.height));
    // Half the width keeps the cursor's ends round, as the initial radius of 1 does for the width
    // of 2.
    cursorIV_->layer().setCornerRadius(w / 2);
}

void DDCodeSplitInputView::becomeResponder() {
    textField_->becomeFirstResponder();
}

void DDCodeSplitInputView::resignResponder() {
    textField_->resignFirstResponder();
}

void DDCodeSplitInputView::clearInput() {
    // Both copies have to be emptied: the next edit is worked out from the field's text, so a
    // field left filled would bring the old code back.
    textField_->setText("");
    setInputStr("");
}

// The one place that writes inputStr_, so that no change misses its redraw or its cursor move.
void DDCodeSplitInputView::setInputStr(const std::string& s) {
    inputStr_ = s;
    setNeedsDisplay();
    placeCursor();
}

double DDCodeSplitInputView::boxWidth() const {
    if (length <= 0)
        return 0;
    double L = double(length);
    // Rounded down to whole points: 300 points with 6 boxes and margins of 10 give 250 / 6, so 41,
    // and the 4 points left over stay empty at the right end.
    return std::floor((bounds().size.width - bottomLineMargin * (L - 1)) / L);
}

// ---- Drawing -------------------------------------------------------------------------------------------------------

void DDCodeSplitInputView::drawRect(CGRect rect) {
    CGContext* ctx = UIGraphicsGetCurrentContext();
    if (!ctx || length <= 0)
        return;
    double W = rect.size.width, H = rect.size.height;
    double L = double(length), m = bottomLineMargin;
    // The same formula as boxWidth(), but taken from rect; the cursor lines up with the boxes as
    // long as rect is the whole bounds.
    double w = std::floor((W - m * (L - 1)) / L);
    ctx->setFillColor(bottomLineColor);
    for (long i = 0; i < length; ++i)
        ctx->fillRect(CGRectMake((w + m) * double(i), H - bottomLineHeight, w, bottomLineHeight));

    NSAttributes a;
    a.font = font;
    a.foregroundColor = textColor;
    // Each code point stands in the box of its first UTF-16 unit.
    std::size_t offset = 0, unit = 0;
    while (offset < inputStr_.size()) {
        std::size_t start = offset;
        char32_t c = Utf16::decodeNext(inputStr_, offset);
        double boxX = (w + m) * double(unit);
        if (secureTextEntry) {
            ctx->setFillColor(UIColor::blackColor());
            ctx->fillEllipseInRect(
                CGRectMake(boxX + (w - kDot) / 2, H - bottomLineHeight - bottomSpace - kDot, kDot, kDot));
        } else {
            NSAttributedString one(inputStr_.substr(start, offset - start), a);
            CGSize s = one.size();
            one.drawAtPoint({boxX + (w - s.width) / 2, H - bottomLineHeight - bottomSpace - s.height});
        }
        // An emoji takes two units and so two boxes: a digit typed after a leading emoji is drawn
        // in the third box. The cursor counts the same way.
        unit += c > 0xFFFF ? 2 : 1;
    }
    if (inputStr_.empty() && !placeholderText.empty()) {
        NSAttributes p;
        p.font = UIFont::systemFontOfSize(17);
        p.foregroundColor = placeHolderTextColor;
        NSAttributedString hint(placeholderText, p);
        hint.drawAtPoint({0, H - bottomLineHeight - bottomSpace - hint.size().height});
    }
}

void DDCodeSplitInputView::layoutSubviews() {
    placeCursor();
}

void DDCodeSplitInputView::placeCursor() {
    if (!showCursor)
        return;
    double w = boxWidth(), m = bottomLineMargin, H = bounds().size.height;
    NSAttributes a;
    a.font = font;
    a.foregroundColor = textColor;
    double h = NSAttributedString(inputStr_, a).size().height;
    double n = double(TextEditing::length(inputStr_));
    // Centres the cursor in box number n, counted from 0: with boxes of 41, margins of 10 and 2
    // typed digits, x is 20.5 + 102 = 122.5, the middle of the third box.
    cursorIV_->setCenter({w / 2 + (w + m) * n, H - bottomLineHeight - bottomSpace - h / 2});
}

// ---- Input ---------------------------------------------------------------------------------------------------------

void DDCodeSplitInputView::updateCursorVisibility() {
    if (!showCursor) {
        cursorIV_->setHidden(true);
        return;
    }
    // The cursor stands in the next empty box; a full row has none.
    cursorIV_->setHidden(long(TextEditing::length(inputStr_)) >= length);
}

void DDCodeSplitInputView::textFieldDidBeginEditing(UITextField&) {
    if (showCursor)
        updateCursorVisibility();
}

void DDCodeSplitInputView::textFieldDidEndEditing(UITextField&) {
    cursorIV_->setHidden(true);
}

std::optional<bool> DDCodeSplitInputView::shouldChangeCharactersInRange(UITextField& field, NSRange range,
                                                                        const std::string& replacement) {
    // The field asks before it changes, so the text it would hold has to be worked out here.
    std::string proposed = TextEditing::replace(field.text(), range, replacement);
    std::size_t limit = length > 0 ? std::size_t(length) : 0;
    if (TextEditing::length(proposed) <= limit) {
        setInputStr(proposed);
        updateCursorVisibility();
        // The field now makes the same edit itself, and its editing-changed event tells the
        // delegate.
        return true;
    }
    field.resignFirstResponder();
    // With 6 boxes, pasting 5678 after 1234 leaves 123456. The field is set by hand, hence the
    // false below, which stops the paste from being inserted again, and the direct call to the
    // delegate, since setting the text sends no editing event.
    field.setText(Utf16::truncate(proposed, limit));
    setInputStr(field.text());
    updateCursorVisibility();
    // Matters when an emoji dropped at the cut leaves 5 of 6 units, as updateCursorVisibility
    // would then show the cursor.
    cursorIV_->setHidden(true); // editing has ended
    tellDelegate();
    return false;
}

std::optional<bool> DDCodeSplitInputView::textFieldShouldReturn(UITextField& field) {
    field.resignFirstResponder();
    return true;
}

void DDCodeSplitInputView::textChanged() {
    tellDelegate();
}

void DDCodeSplitInputView::tellDelegate() {
    if (auto d = delegate.lock())
        d->codeSplitInputViewTextChanged(*this);
}
