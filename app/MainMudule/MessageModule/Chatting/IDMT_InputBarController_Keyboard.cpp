// Keyboard following: the keyboard tracker is attached to the controller's view while the screen is shown, and
// each of its reports places the input bar on the keyboard.
#include "MainMudule/MessageModule/Chatting/IDMT_InputBarController.h"

#include "foundation/WeakSelf.h"
#include "packages/keyboardtracker/KeyboardTracker.h"

#include <algorithm>

void IDMT_InputBarController::viewWillAppear(bool animated) {
    IDMT_ScrollViewController::viewWillAppear(animated);
    didEnterForeground();
    if (isFirstInit_) {
        isFirstInit_ = false;
        firstScrollToBottomOnceLaidOut();
    }
}

void IDMT_InputBarController::addObservers() {
    auto root = viewIfLoaded();
    if (isObserving_ || !root)
        return;
    auto weak = weakSelf(this);
    KeyboardTracker::addKeyboardNonpanningWithActionHandler(*root, [weak](CGRect frame, bool opening, bool closing) {
        if (auto self = weak.lock())
            self->keyboardFrameChanged(frame, opening, closing);
    });
    isObserving_ = true;
}

void IDMT_InputBarController::removeObservers() {
    if (!isObserving_)
        return;
    if (auto root = viewIfLoaded())
        KeyboardTracker::removeKeyboardControl(*root);
    isObserving_ = false;
}

void IDMT_InputBarController::keyboardFrameChanged(CGRect keyboardFrameInView, bool opening, bool closing) {
    auto root = viewIfLoaded();
    if (!root || !isUserOperateWithKeyboard_ || (!opening && !closing))
        return;
    const double viewHeight = root->bounds().size.height;
    const double allowance = viewHeight - inputBarRestingBottom();
    double h = 0;
    if (opening) {
        // The part of the keyboard that covers this view, above the bottom allowance.
        double overlap = std::clamp(viewHeight - keyboardFrameInView.origin.y, 0.0, keyboardFrameInView.size.height);
        keyboardHeight_ = overlap;
        h = std::max(0.0, overlap - allowance);
        setTextViewInputViewType(1);
    } else {
        keyboardHeight_ = 0;
        if (textViewInputViewType() == 1)
            setTextViewInputViewType(0);
    }
    storedKeyboardHeight_ = std::max(storedKeyboardHeight_, h);
    // The tracker runs this inside the keyboard's own animation.
    setInputViewBottomLayoutConstraint(h);
    layoutBottomViews();
    if (auto up = mt_InputBarControllerDelegate()) {
        if (isShouldScrollWithDelegateMethod_)
            up->scrollToBottomAnimated(false);
        else
            firstScrollToBottomAnimated(false);
    }
}
