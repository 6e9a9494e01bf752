// The navigation stack, its transitions and the bar.
#include "uikit/controllers/UINavigationController.h"

#include "foundation/RunLoop.h"
#include "uikit/controllers/UITabBarController.h"
#include "uikit/views/UIWindow.h"

#include <algorithm>

namespace {
// Keeps a stack of pages and moves between them. A stack change finishes any running transition,
// saves the old stack, alters stack_ at once and calls transition, which announces the change,
// installs the incoming view and updates the bar. The remaining work sits in a closure that runs
// immediately without animation, or later through runAnimated and its context. Completion detaches
// the leaving pages and tells the delegate; cancellation goes to undoTransition, which restores
// the saved stack. A non-empty transitionEnd_ marks a running animated transition.
constexpr double kEdgeWidth = 20;

class PopGestureDelegate : public UIGestureRecognizerDelegate {
public:
    explicit PopGestureDelegate(UINavigationController* nav) : nav_(nav) {}
    std::optional<bool> gestureRecognizerShouldBegin(UIGestureRecognizer& g) override {
        // The cast holds because this delegate is attached only to the pop gesture, which is a
        // pan.
        auto& pan = static_cast<UIPanGestureRecognizer&>(g);
        // A root page has nothing below it to uncover, and a pop during a transition would cut
        // that transition short.
        if (nav_->viewControllers().size() < 2 || nav_->isTransitioning())
            return false;
        auto view = nav_->viewIfLoaded();
        if (pan.translationInView(view.get()).x <= 0)
            return false;
        // A touch starting at x = 20 still counts as the edge, one at 21 does not, unless pops are
        // allowed from anywhere.
        return nav_->interactivePopFromAnywhere || pan.startLocationInView(view.get()).x <= kEdgeWidth;
    }

private:
    UINavigationController* nav_; // the container owns the gesture and this delegate
};

// The standard animation: the incoming page is in place from the start; the transition ends on the clock.
class StandardTransition : public UIViewControllerAnimatedTransitioning,
                           public std::enable_shared_from_this<StandardTransition> {
public:
    double transitionDuration(UIViewControllerContextTransitioning&) override {
        return UIViewController::kTransitionDuration;
    }
    void animateTransition(UIViewControllerContextTransitioning& context) override {
        // The delayed block runs after this call has returned, so it needs a context of its own
        // rather than the caller's reference.
        auto ctx = std::make_shared<UIViewControllerContextTransitioning>(context);
        RunLoop::main().postAfter(transitionDuration(context),
                                  [ctx] { ctx->completeTransition(!ctx->transitionWasCancelled()); });
    }
};
} // namespace

// The container must already be owned by a shared_ptr when the root is pushed, because transition
// calls sharedController(). That is why this is not done in a constructor.
std::shared_ptr<UINavigationController> UINavigationController::create(const std::shared_ptr<UIViewController>& root) {
    auto nav = std::make_shared<UINavigationController>();
    nav->initWithRootViewController(root);
    return nav;
}

void UINavigationController::initWithRootViewController(const std::shared_ptr<UIViewController>& root) {
    // As a push onto the empty stack, so containers that dress pushed pages see the root arrive the same way.
    if (root && stack_.empty())
        pushViewController(root, false);
}

std::shared_ptr<UIViewController> UINavigationController::visibleViewController() const {
    auto top = topViewController();
    if (auto p = presentedViewController())
        return p;
    return top;
}

// Created on first use, so the bar can be configured before the view loads.
const std::shared_ptr<UINavigationBar>& UINavigationController::navigationBar() {
    if (!bar_)
        bar_ = std::make_shared<UINavigationBar>();
    return bar_;
}

const std::shared_ptr<UIScreenEdgePanGestureRecognizer>& UINavigationController::interactivePopGestureRecognizer() {
    if (!popGesture_) {
        popGesture_ = std::make_shared<UIScreenEdgePanGestureRecognizer>();
        popGestureDelegate_ = std::make_shared<PopGestureDelegate>(this);
        popGesture_->delegate = popGestureDelegate_;
        // The container owns the gesture and the gesture owns this action, so a strong capture
        // would be a cycle.
        std::weak_ptr<UIViewController> weak = sharedController();
        popGesture_->addAction([weak](UIGestureRecognizer& g) {
            auto nav = std::static_pointer_cast<UINavigationController>(weak.lock());
            // The page does not follow the finger: the pop is decided once, when the pan ends, and
            // then runs as an ordinary animated pop.
            if (!nav || g.state() != UIGestureRecognizerState::ended)
                return;
            auto& pan = static_cast<UIPanGestureRecognizer&>(g);
            auto view = nav->viewIfLoaded();
            double width = view ? view->bounds().size.width : 375;
            // On a view 375 wide a drag must pass 112.5 points; a shorter flick also pops if it
            // ends faster than 300 points per second.
            if (pan.translationInView(view.get()).x > width * 0.3 || pan.velocityInView(view.get()).x > 300)
                nav->popViewControllerAnimated(true);
        });
    }
    return popGesture_;
}

void UINavigationController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->addSubview(navigationBar());
    view()->addGestureRecognizer(interactivePopGestureRecognizer());
}

// Depends on the bar's current frame, so the bar must be placed first. With an opaque bar ending
// at 88 in a view 667 high, the page gets y = 88 and height 579. The lower limit of 0 covers a
// view shorter than the bar.
CGRect UINavigationController::contentFrame() {
    CGRect b = view()->bounds();
    if (barHidden_ || navigationBar()->translucent)
        return b;
    double top = CGRectGetMaxY(navigationBar()->frame());
    return CGRectMake(0, top, b.size.width, std::max(0.0, b.size.height - top));
}

void UINavigationController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    double top = view()->safeAreaInsets().top;
    // Set before the page's frame, which contentFrame derives from it.
    navigationBar()->setFrame(CGRectMake(0, top, view()->bounds().size.width, UINavigationBar::kHeight));
    navigationBar()->setHidden(barHidden_);
    if (auto t = topViewController())
        if (auto v = t->viewIfLoaded())
            v->setFrame(contentFrame());
}

void UINavigationController::setNavigationBarHidden(bool hidden, bool) {
    if (hidden == barHidden_)
        return;
    barHidden_ = hidden;
    navigationBar()->setHidden(hidden);
    // The page's frame changes at the next layout pass. Before loading there is nothing to lay
    // out, and asking for view() here would load it.
    if (isViewLoaded())
        view()->setNeedsLayout();
}

void UINavigationController::install(const std::shared_ptr<UIViewController>& controller) {
    auto v = controller->view();
    auto root = view();
    // A view already in place is not inserted again. A new one goes beneath the bar, so the bar
    // stays visible and touchable over a full-height page.
    if (v->superviewPointer() != root.get())
        root->insertSubviewBelowSubview(v, navigationBar());
    v->setFrame(contentFrame());
}

void UINavigationController::updateBar() {
    auto top = topViewController();
    // An empty stack clears the bar.
    if (!top)
        return navigationBar()->showItem(nullptr, "", nullptr);
    std::function<void()> back;
    std::string backTitle;
    if (stack_.size() > 1) {
        // The bar holds the back action and the container holds the bar, hence the weak reference.
        std::weak_ptr<UIViewController> weak = sharedController();
        back = [weak] {
            if (auto nav = std::static_pointer_cast<UINavigationController>(weak.lock()))
                nav->popViewControllerAnimated(true);
        };
        // The back title comes from the page below, not the top one: its own back item's title if
        // it has such an item, else its navigation title.
        auto& previous = stack_[stack_.size() - 2];
        backTitle = previous->navigationItem().backBarButtonItem ? previous->navigationItem().backBarButtonItem->title
                                                                 : previous->navigationItem().title;
    }
    navigationBar()->showItem(&top->navigationItem(), backTitle, back);
}

// ---- Appearance of the container -----------------------------------------------------------------------------------

void UINavigationController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    if (auto top = topViewController()) {
        // The page's view is in the hierarchy and the bar is up to date before the page hears that
        // it will appear. The matching end call comes from viewDidAppear.
        install(top);
        updateBar();
        top->beginAppearanceTransition(true, animated);
    }
}

void UINavigationController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    if (auto top = topViewController())
        top->endAppearanceTransition();
}

void UINavigationController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    // A running transition delivers its closing calls first, so the disappearance below begins
    // from a settled top page.
    finishTransition();
    if (auto top = topViewController())
        top->beginAppearanceTransition(false, animated);
}

void UINavigationController::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    if (auto top = topViewController())
        top->endAppearanceTransition();
}

// ---- Stack changes -------------------------------------------------------------------------------------------------

void UINavigationController::finishTransition() {
    if (!transitionEnd_)
        return;
    // Cleared before it runs, because end completes the context, whose callback can lead back here
    // and must find nothing left to finish. A page change made from a delegate call inside end can
    // then set a new transitionEnd_ without it being wiped afterwards.
    auto end = std::move(transitionEnd_);
    transitionEnd_ = nullptr;
    end();
}

// Expects stack_ to hold the new order already. The page that was on top is from, removed lists
// pages to detach on completion, and before is the stack to restore on cancellation.
void UINavigationController::transition(const std::shared_ptr<UIViewController>& from,
                                        const std::shared_ptr<UIViewController>& to, UINavigationControllerOperation op,
                                        bool animated, std::vector<std::shared_ptr<UIViewController>> removed,
                                        std::vector<std::shared_ptr<UIViewController>> before) {
    // Captured by the closure below, so the container outlives an animation even if its owner lets
    // go.
    auto self = std::static_pointer_cast<UINavigationController>(sharedController());
    // While the container is off screen no begin calls go out here; its own viewWillAppear makes
    // them for whichever page is on top by then.
    bool onScreen = isAppearingOrAppeared();
    // False when the top page stays the same, as when only lower pages are replaced, or when the
    // stack becomes empty.
    bool changes = to && from != to;
    if (auto d = delegate.lock(); d && to)
        d->willShowViewController(*this, *to, animated);
    if (onScreen && changes) {
        to->loadViewIfNeeded(); // the incoming page loads before anyone hears of the change
        if (from)
            from->beginAppearanceTransition(false, animated);
        to->beginAppearanceTransition(true, animated);
    }
    // An unloaded container is not forced to load; viewWillAppear installs the top page later.
    if (to && isViewLoaded())
        install(to);
    if (isViewLoaded())
        updateBar();
    if (auto* tab = tabBarController())
        tab->updateTabBarVisibility();

    // Pages in removed stay children until this runs with completed true, so a cancelled pop can
    // bring them back without adding them again.
    auto end = [self, from, to, op, animated, removed, changes, before = std::move(before)](bool completed) {
        if (!completed)
            return self->undoTransition(from, to, animated, before);
        // The superview check leaves the view alone if it has been moved elsewhere meanwhile.
        if (changes && from)
            if (auto v = from->viewIfLoaded(); v && v->superviewPointer() == self->viewIfLoaded().get())
                v->removeFromSuperview();
        if (changes && from)
            from->endAppearanceTransition();
        if (changes)
            to->endAppearanceTransition();
        for (auto& c : removed)
            c->removeFromParentViewController();
        if (op == UINavigationControllerOperation::push && to)
            to->didMoveToParentViewController(self.get());
        if (auto d = self->delegate.lock(); d && to)
            d->didShowViewController(*self, *to, animated);
    };
    // Runs everything synchronously, so the push or pop returns with the change complete.
    if (!onScreen || !animated || !changes)
        return end(true);
    runAnimated(from, to, op, end);
}

void UINavigationController::runAnimated(const std::shared_ptr<UIViewController>& from,
                                         const std::shared_ptr<UIViewController>& to,
                                         UINavigationControllerOperation op,
                                         const std::function<void(bool completed)>& end) {
    auto self = std::static_pointer_cast<UINavigationController>(sharedController());
    // A first page has nothing to come from: it takes the standard animation, without the delegate's say.
    auto d = from ? delegate.lock() : nullptr;
    std::shared_ptr<UIViewControllerAnimatedTransitioning> animator;
    // The delegate may answer with no animator, and the standard one then steps in.
    if (d)
        animator = d->animationControllerForOperation(*this, op, *from, *to);
    if (!animator)
        animator = std::make_shared<StandardTransition>();
    std::shared_ptr<UIViewControllerInteractiveTransitioning> interaction;
    if (d)
        interaction = d->interactionControllerForAnimationController(*this, *animator);

    // Identifies this transition. Only the closure in transitionEnd_ owns the token, so it expires
    // once that closure is gone, and a late callback from an old context cannot end a newer
    // transition.
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> weakToken = token;
    auto finishIfCurrent = [self, weakToken, end](bool completed) {
        // Only the transition that is still running ends here; one already finished by hand is left alone.
        if (weakToken.expired() || !self->transitionEnd_)
            return;
        if (completed)
            return self->finishTransition();
        // Dropping the closure first marks the container as idle before the undo makes its
        // appearance calls. The callback has its own copy of end, so it can still be called.
        self->transitionEnd_ = nullptr;
        end(false);
    };
    auto context = std::make_shared<UIViewControllerContextTransitioning>(view(), from, to, true, finishIfCurrent);
    context->setAnimator(animator);
    // Finishing by hand (a transition asked for meanwhile) completes the running one; its context then reads as
    // completed, so a driver that ends later runs no animation.
    std::weak_ptr<UIViewControllerContextTransitioning> weakContext = context;
    // Must be set before the animator starts: one that completes at once would otherwise be
    // ignored by finishIfCurrent. The context is held weakly because its callback holds the
    // container, which in turn holds this closure.
    transitionEnd_ = [end, token, weakContext] {
        if (auto c = weakContext.lock())
            c->completeTransition(true);
        end(true);
    };
    if (interaction)
        interaction->startInteractiveTransition(context);
    else
        animator->animateTransition(*context);
}

// Reached only from an animated change, so to is not null. Cancelling a push from [A] to [A, B]
// detaches B and reinstalls A. Cancelling a pop from [A, B] to [A] detaches nobody, takes A's view
// out and puts B's back.
void UINavigationController::undoTransition(const std::shared_ptr<UIViewController>& from,
                                            const std::shared_ptr<UIViewController>& to, bool animated,
                                            const std::vector<std::shared_ptr<UIViewController>>& before) {
    // A copy, since stack_ is overwritten next and the pages that entered are found by comparing
    // the two.
    const auto entered = stack_;
    stack_ = before;
    auto root = view();
    // Pages the change brought in leave again.
    for (auto& c : entered)
        if (std::find(before.begin(), before.end(), c) == before.end()) {
            c->willMoveToParentViewController(nullptr);
            if (auto v = c->viewIfLoaded(); v && v->superviewPointer() == root.get())
                v->removeFromSuperview();
            c->removeFromParentViewController();
        }
    // Covers a cancelled pop, where the page being uncovered stays in the stack but is no longer
    // on top.
    if (to && to != topViewController())
        if (auto v = to->viewIfLoaded(); v && v->superviewPointer() == root.get())
            v->removeFromSuperview();
    if (auto top = topViewController())
        install(top);
    updateBar();
    if (auto* tab = tabBarController())
        tab->updateTabBarVisibility();
    // The appearance calls the change began are turned round.
    to->beginAppearanceTransition(false, animated);
    if (from)
        from->beginAppearanceTransition(true, animated);
    to->endAppearanceTransition();
    if (from)
        from->endAppearanceTransition();
}

void UINavigationController::pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated) {
    // Null and pages already in the stack are ignored without disturbing a running transition; so
    // are pages that belong to another container.
    if (!controller || std::find(stack_.begin(), stack_.end(), controller) != stack_.end())
        return;
    if (controller->parentViewController() && controller->parentViewController().get() != this)
        return;
    // Comes before the top and the stack are read, because finishing makes delegate and page calls
    // that may change both.
    finishTransition();
    auto from = topViewController();
    auto before = stack_;
    // The page has its parent before transition loads its view and sends appearance calls.
    addChildViewController(controller);
    stack_.push_back(controller);
    transition(from, controller, UINavigationControllerOperation::push, animated, {}, std::move(before));
}

std::shared_ptr<UIViewController> UINavigationController::popViewControllerAnimated(bool animated) {
    finishTransition();
    // The last page is never popped. The size is tested after finishing, when the stack has
    // settled.
    if (stack_.size() < 2)
        return nullptr;
    auto before = stack_;
    auto from = stack_.back();
    stack_.pop_back();
    // Only announces the departure; the actual removal waits for the transition to complete.
    from->willMoveToParentViewController(nullptr);
    transition(from, stack_.back(), UINavigationControllerOperation::pop, animated, {from}, std::move(before));
    return from;
}

std::vector<std::shared_ptr<UIViewController>>
UINavigationController::popToViewController(const std::shared_ptr<UIViewController>& controller, bool animated) {
    finishTransition();
    auto it = std::find(stack_.begin(), stack_.end(), controller);
    // A page that is not in the stack, or is already on top, leaves everything as it is and gives
    // an empty result.
    if (it == stack_.end() || it + 1 == stack_.end())
        return {};
    // For [A, B, C, D] and target B this is [C, D]. It is copied before the erase, and D, the old
    // top, keeps its view for the animation.
    std::vector<std::shared_ptr<UIViewController>> popped(it + 1, stack_.end());
    auto before = stack_;
    auto from = stack_.back();
    stack_.erase(it + 1, stack_.end());
    for (auto& c : popped) {
        c->willMoveToParentViewController(nullptr);
        // Pages below the top were off screen: their views just leave.
        if (c != from)
            if (auto v = c->viewIfLoaded())
                v->removeFromSuperview();
    }
    transition(from, controller, UINavigationControllerOperation::pop, animated, popped, std::move(before));
    return popped;
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::popToRootViewControllerAnimated(bool animated) {
    if (stack_.empty())
        return {};
    return popToViewController(stack_.front(), animated);
}

void UINavigationController::setViewControllers(const std::vector<std::shared_ptr<UIViewController>>& controllers,
                                                bool animated) {
    finishTransition();
    std::vector<std::shared_ptr<UIViewController>> unique;
    // Drops nulls and keeps the first of any duplicates: [A, null, B, A] becomes [A, B].
    for (auto& c : controllers)
        if (c && std::find(unique.begin(), unique.end(), c) == unique.end())
            unique.push_back(c);
    auto from = topViewController();
    auto before = stack_;
    std::vector<std::shared_ptr<UIViewController>> removed;
    for (auto& c : stack_)
        if (std::find(unique.begin(), unique.end(), c) == unique.end()) {
            c->willMoveToParentViewController(nullptr);
            removed.push_back(c);
            // The old top's view stays for now, since the transition may still animate it away.
            if (c != from)
                if (auto v = c->viewIfLoaded())
                    v->removeFromSuperview();
        }
    // Pages that stay are already children and are not added a second time.
    for (auto& c : unique)
        if (c->parentViewController().get() != this)
            addChildViewController(c);
    // Replaced before the transition, which reads the new stack for the bar and its back title.
    stack_ = unique;
    auto to = topViewController();
    // Replacing the top counts as a push; uncovering a page already in the stack as a pop.
    bool fromRemoved = std::find(removed.begin(), removed.end(), from) != removed.end();
    bool toWasThere = std::find(controllers.begin(), controllers.end(), to) != controllers.end() && to &&
                      to->isViewLoaded() && !fromRemoved;
    auto op = toWasThere ? UINavigationControllerOperation::pop : UINavigationControllerOperation::push;
    transition(from, to, op, animated, removed, std::move(before));
    // Pages under the new top are off screen.
    for (auto& c : stack_)
        if (c != to)
            if (auto v = c->viewIfLoaded(); v && isViewLoaded() && v->superviewPointer() == view().get())
                v->removeFromSuperview();
}
