// Moving the edited input clear of the keyboard, and tap-outside to end editing.
#include "packages/keyboard/KeyboardManager.h"

#include "foundation/NSNotificationCenter.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UITextField.h"
#include "uikit/controls/UITextView.h"
#include "uikit/views/UIKeyboard.h"
#include "uikit/views/UIScrollView.h"
#include "uikit/views/UITouch.h"
#include "uikit/views/UIWindow.h"

#include <algorithm>

namespace {
// Lifts the edited input above the keyboard in two stages and undoes both when the keyboard goes.
// A show notification finds the input, lets its scroll view cover as much of the overlap as it
// can, then moves the window's content view by the rest. moved_ with distance_, and scrolled_ with
// the saved inset and offset, record what to undo; they are weak, so a closed screen is not kept
// alive. One tap recogniser, attached to the window when the keyboard shows, ends editing on taps
// outside inputs.
UIView* editedInput() {
    auto r = UIResponder::currentFirstResponder();
    auto* v = dynamic_cast<UIView*>(r.get());
    if (dynamic_cast<UITextField*>(v) || dynamic_cast<UITextView*>(v))
        return v;
    return nullptr;
}

bool isTextInput(const UIView* v) {
    for (; v; v = v->superviewPointer())
        if (dynamic_cast<const UITextField*>(v) || dynamic_cast<const UITextView*>(v))
            return true;
    return false;
}

// The scroll view the input scrolls in, below the view that moves (nullptr when none scrolls vertically).
UIScrollView* enclosingScrollView(UIView& input, const UIView* movable) {
    // A scroll view with scrolling switched off is passed over and the search goes on outwards.
    for (UIView* v = input.superviewPointer(); v && v != movable; v = v->superviewPointer())
        if (auto* scroll = dynamic_cast<UIScrollView*>(v); scroll && scroll->isScrollEnabled())
            return scroll;
    return nullptr;
}

// The view that moves: the topmost direct subview of the window holding the input.
std::shared_ptr<UIView> movableViewFor(UIView& input) {
    UIView* v = &input;
    while (v->superviewPointer() && !dynamic_cast<UIWindow*>(v->superviewPointer()))
        v = v->superviewPointer();
    if (!v->superviewPointer())
        return nullptr;
    return strongSelf(v);
}

class OutsideInputs : public UIGestureRecognizerDelegate {
public:
    std::optional<bool> gestureRecognizerShouldReceiveTouch(UIGestureRecognizer&, UITouch& touch) override {
        auto v = touch.view();
        // Refusing touches within inputs lets a tap on another field move the focus without
        // editing being ended first. The ancestors count too, as the touched view may be a part
        // inside the field.
        return !isTextInput(v.get());
    }
    std::optional<bool> shouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer&,
                                                                           UIGestureRecognizer&) override {
        // Lets the tap work alongside other recognisers instead of competing with them.
        return true;
    }
};
} // namespace

KeyboardManager& KeyboardManager::shared() {
    static KeyboardManager m;
    return m;
}

KeyboardManager::KeyboardManager() {
    auto& center = NSNotificationCenter::defaultCenter();
    center.addObserver(observerOwner_, UIKeyboardWillShowNotification, [this](const NSNotification& n) {
        // Anyone may post this name: without a usable end frame there is nothing to keep clear of.
        const auto& info = n.userInfo;
        auto end = info.is_object() ? info.find(UIKeyboardFrameEndUserInfoKey) : info.end();
        CGRect frame = UIKeyboard::frameFromValue(end != info.end() ? *end : nlohmann::json());
        if (frame.size.height > 0)
            keyboardWillShow(frame);
    });
    center.addObserver(observerOwner_, UIKeyboardWillHideNotification,
                       [this](const NSNotification&) { keyboardWillHide(); });
    tap_ = std::make_shared<UITapGestureRecognizer>();
    // The tap still reaches the view under it, so a button pressed while typing also gets its
    // touch.
    tap_->cancelsTouchesInView = false;
    tapDelegate_ = std::make_shared<OutsideInputs>();
    tap_->delegate = tapDelegate_;
    tap_->addAction([this](UIGestureRecognizer& g) {
        // Tested at tap time, because the recogniser stays on the window while the manager or the
        // option is off.
        if (!enabled_ || !resignOnTouchOutside_)
            return;
        if (auto v = g.view())
            v->endEditing(true);
    });
}

void KeyboardManager::setEnable(bool e) {
    if (e == enabled_)
        return;
    enabled_ = e;
    if (!e)
        restore();
}

void KeyboardManager::installTapOutside(UIView& window) {
    if (tap_->view().get() == &window)
        return;
    window.addGestureRecognizer(tap_);
}

void KeyboardManager::keyboardWillShow(CGRect keyboard) {
    if (!enabled_)
        return;
    UIView* input = editedInput();
    if (!input || !input->window())
        return;
    UIWindow* window = input->window();
    installTapOutside(*window);
    auto movable = movableViewFor(*input);
    if (!movable)
        return;
    // Where the input would be with the view back in place.
    double current = moved_.lock() == movable ? distance_ : 0;
    CGRect inWindow = input->convertRectToView(input->bounds(), window);
    // With the keyboard top at 500 and the input's bottom at 560, 560 + 10 - 500 = 70 points are
    // needed. If the view is already 40 up, the bottom is measured 40 too high, hence the
    // addition.
    double bottom = CGRectGetMaxY(inWindow) + current;
    double needed = bottom + keyboardDistanceFromTextField - keyboard.origin.y;
    // Another view is about to take over moved_ and distance_, so the old one goes back while its
    // distance is still known.
    if (auto old = moved_.lock(); old && old != movable)
        restore();
    // If 70 are needed and the scroll view can take 30, the view moves by the remaining 40. A
    // negative result means the input is already clear, and the distance becomes 0.
    needed -= scrollInputClear(*input, movable.get(), *window, keyboard, current, needed);
    double distance = std::max(0.0, needed);
    CGRect f = movable->frame();
    // The frame already includes the earlier lift, so only the difference is applied: going from
    // 40 to 15 lowers the view by 25.
    f.origin.y += current - distance;
    UIView::animateWithDuration(UIKeyboard::kAnimationDuration, [&] { movable->setFrame(f); });
    moved_ = movable;
    distance_ = distance;
}

double KeyboardManager::scrollInputClear(UIView& input, const UIView* movable, UIWindow& window, CGRect keyboard,
                                         double moved, double needed) {
    UIScrollView* scroll = enclosingScrollView(input, movable);
    if (!scroll)
        return 0;
    // The part of the scroll view the keyboard covers, and the distance above it, become room to scroll into,
    // until the keyboard goes.
    const CGRect visible = scroll->convertRectToView(scroll->bounds(), &window);
    // For a scroll view ending at 667 and a keyboard top of 400 this is 267 + 10 = 277. Adding the
    // lift gives the figure for the view back in place, so it does not shrink once the view has
    // moved.
    const double covered =
        std::max(0.0, CGRectGetMaxY(visible) + moved - keyboard.origin.y) + keyboardDistanceFromTextField;
    // The originals are saved only on first contact with a scroll view; saving on a repeated show
    // would record the enlarged inset as the original.
    if (scrolled_.lock().get() != scroll) {
        restoreScrollInset();
        scrolled_ = std::static_pointer_cast<UIScrollView>(strongSelf(scroll));
        savedBottomInset_ = scroll->contentInset().bottom;
        savedOffset_ = scroll->contentOffset();
    }
    UIEdgeInsets inset = scroll->contentInset();
    // Built on the saved value and not on the current one, so repeated shows do not add up. It is
    // set before room is measured, because the added inset extends how far the content can scroll.
    inset.bottom = savedBottomInset_ + covered;
    scroll->setContentInset(inset);
    // Never further than the input's top reaching the scroll view's top.
    const CGRect field = input.convertRectToView(input.bounds(), &window);
    const double room = std::min(scroll->maximumContentOffset().y - scroll->contentOffset().y,
                                 CGRectGetMinY(field) - CGRectGetMinY(visible));
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires. With
    // 200 points left to scroll and the input 350 below the scroll view's top, room is 200, so a
    // need of 70 is met in full.
    const double by = std::clamp(needed, 0.0, std::max(0.0, room));
    if (by > 0)
        scroll->setContentOffset(CGPointMake(scroll->contentOffset().x, scroll->contentOffset().y + by), true);
    return by;
}

// Puts back the bottom inset alone, leaving other edges as they are now. The inset goes first so
// that the offset is clamped to the normal range, and the horizontal position stays.
void KeyboardManager::restoreScrollInset() {
    if (auto scroll = scrolled_.lock()) {
        UIEdgeInsets inset = scroll->contentInset();
        inset.bottom = savedBottomInset_;
        scroll->setContentInset(inset);
        // Back where it was before the keyboard came, inside the content it has without it.
        const CGPoint least = scroll->minimumContentOffset(), most = scroll->maximumContentOffset();
        scroll->setContentOffset(CGPointMake(scroll->contentOffset().x, std::clamp(savedOffset_.y, least.y, most.y)),
                                 true);
    }
    scrolled_.reset();
}

void KeyboardManager::keyboardWillHide() {
    restoreScrollInset();
    restore();
}

// Adds the distance to the present frame instead of recalling an old one, so other changes made to
// the frame meanwhile survive. The record is cleared even if the view is gone.
void KeyboardManager::restore() {
    auto v = moved_.lock();
    if (v && distance_ != 0) {
        CGRect f = v->frame();
        f.origin.y += distance_;
        UIView::animateWithDuration(UIKeyboard::kAnimationDuration, [&] { v->setFrame(f); });
    }
    moved_.reset();
    distance_ = 0;
}
