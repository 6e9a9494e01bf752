// The process-wide first responder. Main thread only.
#include "uikit/views/UIResponder.h"

namespace {
// Keeps one weak reference to the first responder and two flags that tell responders why they are
// being asked to resign. becomeFirstResponder has the current holder resign before it stores the
// new one, while UIView::endEditing asks politely, then with the forced flag set. The slots are
// function-local statics, constructed on first use.
std::weak_ptr<UIResponder>& firstResponderSlot() {
    static std::weak_ptr<UIResponder> slot;
    return slot;
}
bool& forcedSlot() {
    static bool forced = false;
    return forced;
}
bool& handingOverSlot() {
    static bool handingOver = false;
    return handingOver;
}
} // namespace

bool UIResponder::isHandingOverFirstResponder() {
    return handingOverSlot();
}

bool UIResponder::isResignForced() {
    return forcedSlot();
}

std::shared_ptr<UIResponder> UIResponder::currentFirstResponder() {
    return firstResponderSlot().lock();
}

bool UIResponder::isFirstResponder() const {
    return firstResponderSlot().lock().get() == this;
}

bool UIResponder::becomeFirstResponder() {
    if (!canBecomeFirstResponder())
        return false;
    auto current = currentFirstResponder();
    if (current.get() == this)
        return true;
    // A responder not owned by a shared_ptr cannot be held weakly, so it cannot become first responder.
    std::weak_ptr<UIResponder> self = weak_from_this();
    if (self.expired())
        return false;
    if (current) {
        // Saved rather than simply cleared afterwards: if resigning triggers another
        // becomeFirstResponder, the inner call must leave the flag true for the outer one.
        const bool outer = handingOverSlot();
        handingOverSlot() = true;
        bool resigned = current->resignFirstResponder();
        handingOverSlot() = outer;
        if (!resigned)
            return false;
    }
    firstResponderSlot() = self;
    return true;
}

bool UIResponder::resignFirstResponder() {
    if (firstResponderSlot().lock().get() == this) {
        // The forced flag overrides canResignFirstResponder(), which is how the second attempt in
        // endEditing gets through.
        if (!canResignFirstResponder() && !forcedSlot())
            return false;
        firstResponderSlot().reset();
    }
    return true;
}

#include "uikit/views/UIView.h"

bool UIView::endEditing(bool force) {
    auto current = UIResponder::currentFirstResponder();
    auto* view = dynamic_cast<UIView*>(current.get());
    if (!view || !view->isDescendantOfView(this))
        return true;
    if (current->resignFirstResponder())
        return true;
    if (!force)
        return false;
    forcedSlot() = true;
    bool resigned = current->resignFirstResponder();
    forcedSlot() = false;
    // An override may refuse even when forced; clearing the slot directly still ends its status.
    if (!resigned)
        firstResponderSlot().reset();
    return true;
}
