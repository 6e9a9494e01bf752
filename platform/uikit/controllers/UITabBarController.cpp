// Tabs, selection and the bar.
#include "uikit/controllers/UITabBarController.h"

#include "uikit/controllers/UINavigationController.h"

#include <algorithm>

// Keeps a list of child controllers, shows the selected one beneath a tab bar and reports changes
// of selection. Taps reach selectTabByUser, which consults the delegate, while setSelectedIndex
// and setViewControllers go straight to show; show alone swaps the views, moves selected_ and
// calls the observers. Appearance is forwarded by hand, in begin and end pairs, both in show and
// in the life-cycle methods. The bar is created on first request, so tabs can be set before the
// view loads.
const std::shared_ptr<UITabBar>& UITabBarController::tabBar() {
    if (!bar_)
        bar_ = std::make_shared<UITabBar>();
    return bar_;
}

void UITabBarController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->addSubview(tabBar());
    // The bar belongs to the controller and stores this closure; a strong capture would be a
    // cycle.
    std::weak_ptr<UIViewController> weak = sharedController();
    tabBar()->onSelect = [weak](std::size_t i) {
        if (auto self = std::static_pointer_cast<UITabBarController>(weak.lock()))
            self->selectTabByUser(i);
    };
}

void UITabBarController::setViewControllers(const std::vector<std::shared_ptr<UIViewController>>& controllers, bool) {
    auto old = selectedViewController();
    // The outgoing controller gets its full disappearance while it is still a child, before the
    // loop below detaches the old tabs.
    if (old && isAppearingOrAppeared()) {
        old->beginAppearanceTransition(false, false);
        if (auto v = old->viewIfLoaded())
            v->removeFromSuperview();
        old->endAppearanceTransition();
    }
    for (auto& c : tabs_) {
        c->willMoveToParentViewController(nullptr);
        c->removeFromParentViewController();
    }
    tabs_ = controllers;
    std::vector<std::shared_ptr<UITabBarItem>> items;
    for (auto& c : tabs_) {
        addChildViewController(c);
        c->didMoveToParentViewController(this);
        items.push_back(c->tabBarItem());
    }
    tabBar()->setItems(items);
    std::size_t before = selected_;
    // Cleared so that show finds no outgoing controller; the old index would now point into the
    // new list. Observers therefore get NSNotFound as the old index after the tabs are replaced.
    selected_ = NSNotFound;
    // The selected position is kept if it still exists: with index 1 selected, a new list of two
    // tabs shows 1 again, but with index 3 selected it falls back to 0. An empty list leaves
    // nothing selected.
    if (!tabs_.empty())
        show(before != NSNotFound && before < tabs_.size() ? before : 0);
}

std::shared_ptr<UIViewController> UITabBarController::selectedViewController() const {
    // NSNotFound is the largest size_t, so this one bound check also covers having no selection.
    return selected_ < tabs_.size() ? tabs_[selected_] : nullptr;
}

void UITabBarController::setSelectedViewController(const std::shared_ptr<UIViewController>& controller) {
    auto it = std::find(tabs_.begin(), tabs_.end(), controller);
    if (it != tabs_.end())
        setSelectedIndex(std::size_t(it - tabs_.begin()));
}

void UITabBarController::setSelectedIndex(std::size_t index) {
    if (index >= tabs_.size() || index == selected_)
        return;
    show(index);
}

void UITabBarController::selectTabByUser(std::size_t index) {
    if (index >= tabs_.size())
        return;
    auto target = tabs_[index];
    if (auto d = delegate.lock())
        if (!d->shouldSelectViewController(*this, *target))
            return;
    // A tap on the tab already selected swaps nothing and reaches no observer, yet the delegate is
    // still asked before and told after.
    if (index != selected_)
        show(index);
    if (auto d = delegate.lock())
        d->didSelectViewController(*this, *target);
}

void UITabBarController::show(std::size_t index) {
    auto self = sharedController();
    // The old index and controller must be read before selected_ changes, since
    // selectedViewController() looks it up.
    std::size_t old = selected_;
    auto from = selectedViewController();
    auto to = tabs_[index];
    bool onScreen = isAppearingOrAppeared();
    if (onScreen && from)
        from->beginAppearanceTransition(false, false);
    if (onScreen)
        to->beginAppearanceTransition(true, false);
    if (from)
        if (auto v = from->viewIfLoaded())
            v->removeFromSuperview();
    selected_ = index;
    // Without a loaded view only the selection changes here; viewWillAppear inserts the child's
    // view later.
    if (isViewLoaded()) {
        auto v = to->view();
        view()->insertSubviewBelowSubview(v, tabBar());
        v->setFrame(view()->bounds());
    }
    tabBar()->setSelectedItem(to->tabBarItem());
    updateTabBarVisibility();
    if (onScreen && from)
        from->endAppearanceTransition();
    if (onScreen)
        to->endAppearanceTransition();
    std::erase_if(observers_, [](const auto& o) { return o.first.expired(); });
    // Iterates over a copy, because an observer may register another one during its call and so
    // reallocate observers_. Locking the owner keeps it alive while its function runs.
    auto observers = observers_;
    for (auto& [owner, fn] : observers)
        if (auto alive = owner.lock())
            fn(old, index);
}

void UITabBarController::observeSelectedIndex(std::weak_ptr<void> owner, IndexObserver observer) {
    observers_.emplace_back(std::move(owner), std::move(observer));
}

bool UITabBarController::barHiddenBySelection() const {
    auto selected = selectedViewController();
    auto* nav = dynamic_cast<UINavigationController*>(selected.get());
    // The cast also gives null when nothing is selected, so the bar stays visible then, as it does
    // for a tab that isn't a navigation controller.
    if (!nav)
        return false;
    const auto& stack = nav->viewControllers();
    // Any page in the stack counts, not just the top one: a page pushed over one that hides the
    // bar keeps it hidden.
    return std::any_of(stack.begin(), stack.end(), [](const auto& c) { return c->hidesBottomBarWhenPushed; });
}

void UITabBarController::updateTabBarVisibility() {
    if (!isViewLoaded())
        return;
    tabBar()->setHidden(barHiddenBySelection());
    view()->setNeedsLayout();
}

void UITabBarController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    CGRect b = view()->bounds();
    // The bar grows by the bottom inset and stays flush with the edge: in a view 800 high with an
    // inset of 34, its top is at 766 - kHeight. The selected view still gets the full bounds and
    // runs beneath it.
    double h = UITabBar::kHeight + view()->safeAreaInsets().bottom;
    tabBar()->setFrame(CGRectMake(0, b.size.height - h, b.size.width, h));
    tabBar()->setHidden(barHiddenBySelection());
    if (auto s = selectedViewController())
        if (auto v = s->viewIfLoaded())
            v->setFrame(b);
}

void UITabBarController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    if (auto s = selectedViewController()) {
        auto v = s->view();
        // Reinserting only when the parent differs leaves a view that is already in place
        // untouched; going below the bar keeps the bar in front.
        if (v->superviewPointer() != view().get())
            view()->insertSubviewBelowSubview(v, tabBar());
        v->setFrame(view()->bounds());
        s->beginAppearanceTransition(true, animated);
    }
}

void UITabBarController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    if (auto s = selectedViewController())
        s->endAppearanceTransition();
}

void UITabBarController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    if (auto s = selectedViewController())
        s->beginAppearanceTransition(false, animated);
}

// Closes the transition that viewWillDisappear began on the selected child.
void UITabBarController::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    if (auto s = selectedViewController())
        s->endAppearanceTransition();
}
