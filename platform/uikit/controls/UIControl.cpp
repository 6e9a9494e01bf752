// Control state and target-action.
#include "uikit/controls/UIControl.h"

// Keeps three state flags and a list of target-action entries, and runs the entries whose event
// mask overlaps the events sent. The setters call stateDidChange only on a real change and after
// storing the flag, so an override already sees the new state().
void UIControl::setEnabled(bool e) {
    if (e == enabled_)
        return;
    enabled_ = e;
    stateDidChange();
}

void UIControl::setSelected(bool s) {
    if (s == selected_)
        return;
    selected_ = s;
    stateDidChange();
}

void UIControl::setHighlighted(bool h) {
    if (h == highlighted_)
        return;
    highlighted_ = h;
    stateDidChange();
}

unsigned UIControl::state() const {
    unsigned s = UIControlStateNormal;
    if (highlighted_)
        s |= UIControlStateHighlighted;
    if (!enabled_)
        s |= UIControlStateDisabled;
    if (selected_)
        s |= UIControlStateSelected;
    return s;
}

void UIControl::addTarget(const std::shared_ptr<void>& target, Action action, unsigned events) {
    if (!action)
        return;
    // The flag records that a target was given: an expired weak pointer alone looks the same as
    // one that was never set.
    actions_.push_back({target, target.get(), target != nullptr, std::move(action), events});
}

void UIControl::addAction(Action action, unsigned events) {
    if (!action)
        return;
    actions_.push_back({{}, nullptr, false, std::move(action), events});
}

void UIControl::removeTarget(const void* target, unsigned events) {
    // Only the given bits are cleared, so an entry registered for further events stays for those.
    for (auto& e : actions_)
        if (!target || e.targetId == target)
            e.events &= ~events;
    std::erase_if(actions_, [](const Entry& e) { return e.events == 0; });
}

std::size_t UIControl::actionCount(unsigned events) const {
    std::size_t n = 0;
    for (const auto& e : actions_)
        if (e.events & events)
            ++n;
    return n;
}

void UIControl::sendActionsForControlEvents(unsigned events) {
    if (!enabled_)
        return;
    auto keep = strongSelf(this); // an action may remove the control from its superview
    // Loops over a copy, since an action may add or remove entries while it runs.
    auto entries = actions_;
    for (const auto& e : entries) {
        if (!(e.events & events))
            continue;
        std::shared_ptr<void> target = e.target.lock(); // kept alive for the call
        if (e.hasTarget && !target)
            continue;
        e.action(*this);
    }
}
