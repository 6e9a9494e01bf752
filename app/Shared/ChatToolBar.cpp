// Typing rules, the length cut and the growth of the message box.
#include "Shared/ChatToolBar.h"
#include "foundation/WeakSelf.h"

#include "Shared/UIColor+ATAdditions.h"
#include "foundation/Dispatch.h"
#include "foundation/Utf16.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/TextEditing.h"

#include <cmath>

// Wraps a growing text view and passes its events on to a weak delegate. An edit is first checked
// against the length limit, then, once it has landed, cut if needed, stored in currentText_ and
// reported. Content-size changes take a separate path that measures the fitted height, animates
// the text view by the difference and reports the new height. previousHeight_ links one such pass
// to the next, as it holds the last fitted height accepted, capped at the limit.
ChatToolBar::ChatToolBar(CGRect frame) : UIImageView(frame) {}

std::shared_ptr<ChatToolBar> ChatToolBar::create(CGRect frame) {
    auto bar = std::make_shared<ChatToolBar>(frame);
    // initSubviews takes a strongSelf of the bar, so it has to run after make_shared and not in
    // the constructor.
    bar->initSubviews();
    return bar;
}

void ChatToolBar::initSubviews() {
    maxNum = 2147483647;
    setUserInteractionEnabled(true);
    previousHeight_ = 33;
    textView_ = RFTextView::create(CGRectMake(7.5, 0, UIScreen::mainScreen().bounds().size.width - 70 - 15, 30));
    textView_->setBackgroundColor(UIColor_colorWithHexString("FAFAFA"));
    textView_->setDelegate(strongSelf(this));
    textView_->setPlaceHolder("留言");
    textView_->setPlaceHolderTextColor(*UIColor_colorWithHexString("B8B8B8"));
    addSubview(textView_);
    // The bar owns the text view and the text view owns this closure, so a strong capture would
    // keep the bar alive for good.
    std::weak_ptr<ChatToolBar> weak = strongSelf(this);
    textView_->contentSizeChanged = [weak](RFTextView&) {
        if (auto self = weak.lock())
            self->layoutAndAnimateTextView();
    };
}

void ChatToolBar::setTextViewPlaceHolder(const std::optional<std::string>& hint) {
    if (hint)
        textView_->setPlaceHolder(*hint);
}

void ChatToolBar::setTextViewPlaceHolderColor(const std::optional<UIColor>& colour) {
    if (colour)
        textView_->setPlaceHolderTextColor(*colour);
}

void ChatToolBar::adjustTextViewContentSize() {
    // Saved before the box is emptied, because resumeTextViewContentSize reads it back from here.
    // Typing and sending write the same field, so either one in between replaces the saved text.
    currentText_ = textView_->text();
    textView_->setText("");
    textView_->setContentSize({textView_->frame().size.width, 33});
}

void ChatToolBar::resumeTextViewContentSize() {
    textView_->setText(currentText_);
}

// ---- Typing --------------------------------------------------------------------------------------------------------

std::optional<bool> ChatToolBar::shouldChangeTextInRange(UITextView& view, NSRange range,
                                                         const std::string& replacement) {
    // Committing or continuing a composition replaces the marked text; only the rest counts against the limit,
    // so a composition typed at the limit can still be finished (and is cut after it lands).
    std::size_t held = TextEditing::length(view.text());
    // With maxNum 10 and 10 units of which 3 are marked, replacing the marked range counts 7 and
    // is let through. The std::min keeps the unsigned subtraction from wrapping.
    if (auto marked = view.markedTextRange(); marked && range == *marked)
        held -= std::min(held, marked->length);
    // Deletions pass at any length. The size of the replacement is not looked at: a paste of 5
    // units onto 9 of 10 is accepted here and cut in textViewDidChange.
    if (long(held) >= long(maxNum) && !replacement.empty())
        return false;
    // Only a replacement that is exactly one line break means Send; a longer paste with a break
    // inside it is inserted as text.
    if (replacement == "\n") {
        if (auto d = delegate.lock()) {
            currentText_.clear();
            d->chatToolBarSendText(view.text());
        }
        return false;
    }
    return true;
}

void ChatToolBar::textViewDidChange(UITextView& view) {
    // Waits until no text is marked, so that a composition is not cut halfway. A maxNum below 1
    // skips the cut.
    if (!view.markedTextRange() && maxNum >= 1 && TextEditing::length(view.text()) > std::size_t(maxNum))
        textView_->setText(Utf16::truncate(view.text(), std::size_t(maxNum)));
    // Read after the cut, so currentText_ holds what the box really shows.
    currentText_ = textView_->text();
    if (auto d = delegate.lock())
        d->chatToolBarTextViewDidChange(view);
}

std::optional<bool> ChatToolBar::textViewShouldBeginEditing(UITextView& view) {
    if (auto d = delegate.lock())
        d->chatToolBarTextViewDidBeginEditing(view);
    return true;
}

void ChatToolBar::textViewDeleteBackward(RFTextView& view) {
    if (auto d = delegate.lock())
        d->chatToolBarTextViewDeleteBackward(view);
}

// ---- Growth --------------------------------------------------------------------------------------------------------

double ChatToolBar::getTextViewContentH() const {
    // The huge height leaves the fit bounded by the width alone, and rounding up keeps a
    // fractional height from clipping the last line.
    return std::ceil(textView_->sizeThatFits({textView_->bounds().size.width, 1e6}).height);
}

void ChatToolBar::layoutAndAnimateTextView() {
    double limit = MaxHeight + kMinimumBarHeight;
    double fitted = getTextViewContentH();
    double previous = previousHeight_;
    // A shrink is always followed; growth stops at the limit and needs some text. With MaxHeight
    // 45 the limit is 100: from 52, a fitted height of 120 changes the frame by 48, not 68, and
    // previousHeight_ becomes 100.
    if (fitted < previous || (previous != limit && !textView_->text().empty())) {
        double change = std::min(fitted - previous, limit - previous);
        if (change != 0) {
            UIView::animateWithDuration(kAnimationDuration, [this, change] { adjustTextViewHeightBy(change); });
            previousHeight_ = std::min(fitted, limit);
        }
    }
    // The exact comparison of doubles works because std::min stored the limit itself. From here on
    // the text scrolls, and the offset shows its end: 130 points of text in a 100-point frame
    // scroll by 30.
    if (previousHeight_ == limit) {
        std::weak_ptr<ChatToolBar> weak = strongSelf(this);
        dispatch_after(0.01, dispatch_get_main_queue(), [weak, fitted] {
            if (auto self = weak.lock())
                self->textView_->setContentOffset({0, fitted - self->textView_->frame().size.height}, true);
        });
    }
}

void ChatToolBar::adjustTextViewHeightBy(double change) {
    CGRect f = textView_->frame();
    f.size.height += change;
    textView_->setFrame(f);
    const std::string& text = textView_->text();
    long pieces = 1;
    for (char c : text)
        pieces += c == '\n';
    // Takes the larger of the wrapped lines and the pieces between line breaks plus one, so four
    // breaks make 5 pieces and already reach 6.
    long lines = std::max(textView_->numberOfLinesOfText(), pieces + 1);
    if (lines >= 6) {
        textView_->setContentInset(UIEdgeInsetsMake(4, 0, 4, 0));
        textView_->setContentOffset(textView_->maximumContentOffset(), true);
        std::size_t length = TextEditing::length(text);
        // Guards the unsigned length - 2, which would wrap for a shorter text.
        if (length >= 2)
            textView_->scrollRangeToVisible({length - 2, 1});
    } else {
        textView_->setContentInset(UIEdgeInsetsMake(0, 0, 0, 0));
    }
    double height = textView_->frame().size.height;
    // Growth is kept quiet until the text view reaches 55 points. A shrink to 36 is still
    // reported, with the bar's height held at 55.
    if (change > 0 && height < kMinimumBarHeight)
        return;
    if (auto d = delegate.lock())
        d->chatToolBarFrameChange(change, std::max(kMinimumBarHeight, height));
}
