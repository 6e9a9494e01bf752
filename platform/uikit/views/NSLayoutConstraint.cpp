// Constraint activation and the values the engine reads.
#include "uikit/views/NSLayoutConstraint.h"

#include "uikit/views/LayoutEngine.h"
#include "uikit/views/UIView.h"

// Builds constraints and turns edits of an active one into a layout request on its tree's root
// view. A new constant goes to the root's engine as a pending change, while activation and
// priority changes bump the layout generation shared by all views. Edits to an inactive constraint
// are just stored until it is activated.
std::shared_ptr<NSLayoutConstraint>
NSLayoutConstraint::constraintWithItem(const std::shared_ptr<UIView>& first, NSLayoutAttribute firstAttribute,
                                       NSLayoutRelation relation, const std::shared_ptr<UIView>& second,
                                       NSLayoutAttribute secondAttribute, double multiplier, double constant) {
    auto c = std::make_shared<NSLayoutConstraint>();
    c->first_ = first;
    c->second_ = second;
    // Both a view and a real attribute are needed: a width of 44 with a null `second` drops any
    // attribute passed for it.
    c->hasSecond_ = second != nullptr && secondAttribute != NSLayoutAttribute::notAnAttribute;
    c->firstAttribute_ = firstAttribute;
    c->secondAttribute_ = c->hasSecond_ ? secondAttribute : NSLayoutAttribute::notAnAttribute;
    c->relation_ = relation;
    c->multiplier_ = multiplier;
    c->constant_ = constant;
    return c;
}

namespace {
void markChanged(const std::shared_ptr<UIView>& view) {
    UIView::bumpLayoutGeneration();
    if (view)
        view->rootView()->setNeedsLayout();
}
} // namespace

void NSLayoutConstraint::setConstant(double c) {
    if (c == constant_)
        return;
    constant_ = c;
    if (!active_)
        return;
    auto view = first_.lock();
    if (!view)
        return;
    // The tree's engine takes the change as a pending one; without an engine the next pass is a full one anyway.
    UIView* root = view->rootView();
    if (root->engine_)
        root->engine_->constantChanged(shared_from_this());
    else
        UIView::bumpLayoutGeneration();
    root->setNeedsLayout();
}

void NSLayoutConstraint::setPriority(UILayoutPriority p) {
    // Clamping comes before the comparison, so 1200 on a required constraint becomes 1000 and
    // counts as no change.
    p = std::clamp(p, 1.0, UILayoutPriorityRequired);
    if (p == priority_)
        return;
    priority_ = p;
    if (active_)
        markChanged(first_.lock());
}

void NSLayoutConstraint::setActive(bool active) {
    if (active == active_)
        return;
    auto first = first_.lock();
    // With the first item gone, the flag keeps its old value, since that view held the list to
    // edit.
    if (!first)
        return;
    active_ = active;
    if (active)
        first->addConstraintInternal(shared_from_this());
    else
        first->removeConstraintInternal(this);
    // Uses the local `first` and no member, as the removal may have released the last reference to
    // this constraint.
    markChanged(first);
}

void NSLayoutConstraint::activateConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& cs) {
    // Null entries are skipped, and already active ones return early in setActive.
    for (const auto& c : cs)
        if (c)
            c->setActive(true);
}

void NSLayoutConstraint::deactivateConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& cs) {
    for (const auto& c : cs)
        if (c)
            c->setActive(false);
}
