// The navigation stack, its transitions and the bar.
#include "uikit/UINavigationController.h"

#include "foundation/RunLoop.h"
#include "uikit/UITabBarController.h"
#include "uikit/UIWindow.h"

#include <algorithm>

namespace {
// Keeps a stack of child controllers and shows the top one's view beneath the bar. Stack changes
// first finish a running transition, then update stack_ and hand the outgoing and incoming pages
// to transition(), which installs the view, refreshes the bar and tells the delegate. The second
// half of a transition is a closure: it runs at once when nothing animates, and otherwise waits in
// transitionEnd_ for the animator, a timer or finishTransition(). The container's own appearance
// callbacks are passed on to the top page.
constexpr double kEdgeWidth = 20;

class PopGestureDelegate : public UIGestureRecognizerDelegate {
public:
    explicit PopGestureDelegate(UINavigationController* nav) : nav_(nav) {}
    // The cast holds because this delegate is set on the pop pan alone. The root page can't be
    // popped, and a swipe during a transition is refused.
    std::optional<bool> gestureRecognizerShouldBegin(UIGestureRecognizer& g) override {
        auto& pan = static_cast<UIPanGestureRecognizer&>(g);
        if (nav_->viewControllers().size() < 2 || nav_->isTransitioning())
            return false;
        auto view = nav_->viewIfLoaded();
        if (pan.translationInView(view.get()).x <= 0)
            return false;
        // A rightward drag starting at x = 20 begins and one at x = 21 doesn't, unless popping
        // from anywhere is on.
        return nav_->interactivePopFromAnywhere || pan.startLocationInView(view.get()).x <= kEdgeWidth;
    }

private:
    UINavigationController* nav_; // the container owns the gesture and this delegate
};
} // namespace

// The shared pointer has to exist before the root is pushed, because transition() asks
// sharedController() for one.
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

// A controller presented by this one covers the stack, so it wins over the top page.
std::shared_ptr<UIViewController> UINavigationController::visibleViewController() const {
    auto top = topViewController();
    if (auto p = presentedViewController())
        return p;
    return top;
}

// Made on first use, so the bar can be configured before the view loads.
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
        // The recognizer belongs to this controller, so a strong pointer in its action would keep
        // the controller alive for good.
        std::weak_ptr<UIViewController> weak = sharedController();
        popGesture_->addAction([weak](UIGestureRecognizer& g) {
            auto nav = std::static_pointer_cast<UINavigationController>(weak.lock());
            // Nothing follows the finger: the drag is judged once, when it ends, and then an
            // ordinary animated pop runs.
            if (!nav || g.state() != UIGestureRecognizerState::ended)
                return;
            auto& pan = static_cast<UIPanGestureRecognizer&>(g);
            auto view = nav->viewIfLoaded();
            double width = view ? view->bounds().size.width : 375;
            // On a view 375 points wide the drag must pass 112.5 points, or still be moving right
            // faster than 300 points a second.
            if (pan.translationInView(view.get()).x > width * 0.3 || pan.velocityInView(view.get()).x > 300)
                nav->popViewControllerAnimated(true);
        });
    }
    return popGesture_;
}

void UINavigationController::viewDidLoad() {
    UIViewController::viewDidLoad();
    // The bar goes in first because install() places pages below it.
    view()->addSubview(navigationBar());
    view()->addGestureRecognizer(interactivePopGestureRecognizer());
}

// A page fills the view when the bar is hidden or translucent and otherwise starts at the bar's
// lower edge: with that edge at 64 in a view 667 high, the page gets 603. The height stops at 0 in
// a very short view.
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
    // The bar is placed before the page, since contentFrame() reads the bar's frame.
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
    // The layout pass gives the page its new frame; before the view loads there is nothing to lay
    // out.
    if (isViewLoaded())
        view()->setNeedsLayout();
}

// Loads both views if needed. A view already in place is not inserted again, so it keeps its
// position among its siblings and just gets a fresh frame.
void UINavigationController::install(const std::shared_ptr<UIViewController>& controller) {
    auto v = controller->view();
    auto root = view();
    if (v->superviewPointer() != root.get())
        root->insertSubviewBelowSubview(v, navigationBar());
    v->setFrame(contentFrame());
}

void UINavigationController::updateBar() {
    auto top = topViewController();
    if (!top)
        return navigationBar()->showItem(nullptr, "", nullptr);
    std::function<void()> back;
    std::string backTitle;
    // The root page has nothing beneath it, so the bar gets an empty title and no back action.
    if (stack_.size() > 1) {
        // Weak for the same reason as in the pop gesture: the bar holding this action belongs to
        // the controller.
        std::weak_ptr<UIViewController> weak = sharedController();
        back = [weak] {
            if (auto nav = std::static_pointer_cast<UINavigationController>(weak.lock()))
                nav->popViewControllerAnimated(true);
        };
        // The back title comes from the page below: its own back button item if set, else its
        // title.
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
        // Pages pushed before the view was loaded have not been installed yet, so the top one is
        // put in place here.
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
    // Ending the running transition first lets the incoming page hear that it appeared before it
    // hears that it will disappear.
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
    // Cleared before it runs, because the closure calls the delegate, which may push or pop again
    // and must not find this transition still pending.
    auto end = std::move(transitionEnd_);
    transitionEnd_ = nullptr;
    end();
}

// Callers have already changed stack_, so topViewController() is the incoming page. On the first
// push there is no outgoing page, and when both are the same the appearance calls are skipped.
void UINavigationController::transition(const std::shared_ptr<UIViewController>& from,
                                        const std::shared_ptr<UIViewController>& to, UINavigationControllerOperation op,
                                        bool animated, std::vector<std::shared_ptr<UIViewController>> removed) {
    // The closing closure holds this pointer, so the controller lives until the transition has
    // ended.
    auto self = std::static_pointer_cast<UINavigationController>(sharedController());
    bool onScreen = isAppearingOrAppeared();
    bool changes = to && from != to;
    if (auto d = delegate.lock(); d && to)
        d->willShowViewController(*this, *to, animated);
    if (onScreen && changes) {
        to->loadViewIfNeeded(); // the incoming page loads before anyone hears of the change
        if (from)
            from->beginAppearanceTransition(false, animated);
        to->beginAppearanceTransition(true, animated);
    }
    // Without a loaded view the page waits for viewWillAppear to install it.
    if (to && isViewLoaded())
        install(to);
    if (isViewLoaded())
        updateBar();
    if (auto* tab = tabBarController())
        tab->updateTabBarVisibility();

    auto end = [self, from, to, op, animated, removed, changes] {
        // The view is taken out only if it is still in this container; one moved elsewhere
        // meanwhile is left there.
        if (changes && from)
            if (auto v = from->viewIfLoaded(); v && v->superviewPointer() == self->viewIfLoaded().get())
                v->removeFromSuperview();
        if (changes && from)
            from->endAppearanceTransition();
        if (changes)
            to->endAppearanceTransition();
        // Popped pages stay children until now, so they still have their parent while the
        // animation runs.
        for (auto& c : removed)
            c->removeFromParentViewController();
        if (op == UINavigationControllerOperation::push && to)
            to->didMoveToParentViewController(self.get());
        if (auto d = self->delegate.lock(); d && to)
            d->didShowViewController(*self, *to, animated);
    };
    // Off screen, unanimated or with the same top page, the end follows at once and transitionEnd_
    // is left alone.
    if (!onScreen || !animated || !changes)
        return end();

    std::shared_ptr<UIViewControllerAnimatedTransitioning> animator;
    if (auto d = delegate.lock(); d && from)
        animator = d->animationControllerForOperation(*this, op, *from, *to);
    // The token lives as long as the closure in transitionEnd_. If page B is pushed while A is
    // still sliding in, A's transition is finished early and its token dies, so A's late timer
    // can't cut B's transition short.
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> weakToken = token;
    transitionEnd_ = [end, token] { end(); };
    auto finishIfCurrent = [self, weakToken](bool) {
        // Only the transition that is still running ends here; one already finished by hand is left alone.
        if (weakToken.expired() || !self->transitionEnd_)
            return;
        self->finishTransition();
    };
    if (animator) {
        auto context = std::make_shared<UIViewControllerContextTransitioning>(view(), from, to, true, finishIfCurrent);
        animator->animateTransition(*context);
        return;
    }
    // Without an animator the new page is already in place; just the closing calls wait for the
    // usual duration.
    RunLoop::main().postAfter(kTransitionDuration, [finishIfCurrent] { finishIfCurrent(true); });
}

void UINavigationController::pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated) {
    // Pushing null or a page already in the stack does nothing.
    if (!controller || std::find(stack_.begin(), stack_.end(), controller) != stack_.end())
        return;
    // A page that belongs to another container is not taken from it.
    if (controller->parentViewController() && controller->parentViewController().get() != this)
        return;
    // Finishing may call the delegate, which can change the stack, so the outgoing page is read
    // afterwards.
    finishTransition();
    auto from = topViewController();
    addChildViewController(controller);
    stack_.push_back(controller);
    transition(from, controller, UINavigationControllerOperation::push, animated, {});
}

std::shared_ptr<UIViewController> UINavigationController::popViewControllerAnimated(bool animated) {
    finishTransition();
    // The root page stays; popping it returns null.
    if (stack_.size() < 2)
        return nullptr;
    auto from = stack_.back();
    stack_.pop_back();
    from->willMoveToParentViewController(nullptr);
    transition(from, stack_.back(), UINavigationControllerOperation::pop, animated, {from});
    return from;
}

// With A, B, C, D and B as the target, C and D are returned, C's view goes at once and D is the
// page that transitions out. A target that is missing or already on top gives an empty list.
std::vector<std::shared_ptr<UIViewController>>
UINavigationController::popToViewController(const std::shared_ptr<UIViewController>& controller, bool animated) {
    finishTransition();
    auto it = std::find(stack_.begin(), stack_.end(), controller);
    if (it == stack_.end() || it + 1 == stack_.end())
        return {};
    // Copied before the erase, which would otherwise drop the stack's own references to these
    // pages.
    std::vector<std::shared_ptr<UIViewController>> popped(it + 1, stack_.end());
    auto from = stack_.back();
    stack_.erase(it + 1, stack_.end());
    for (auto& c : popped) {
        c->willMoveToParentViewController(nullptr);
        // Pages below the top were off screen: their views just leave.
        if (c != from)
            if (auto v = c->viewIfLoaded())
                v->removeFromSuperview();
    }
    transition(from, controller, UINavigationControllerOperation::pop, animated, popped);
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
    // Null entries are skipped and a repeated page keeps its first position: A, B, A becomes A, B.
    std::vector<std::shared_ptr<UIViewController>> unique;
    for (auto& c : controllers)
        if (c && std::find(unique.begin(), unique.end(), c) == unique.end())
            unique.push_back(c);
    auto from = topViewController();
    std::vector<std::shared_ptr<UIViewController>> removed;
    for (auto& c : stack_)
        if (std::find(unique.begin(), unique.end(), c) == unique.end()) {
            c->willMoveToParentViewController(nullptr);
            removed.push_back(c);
            // The old top keeps its view for now, as transition() deals with the outgoing page.
            if (c != from)
                if (auto v = c->viewIfLoaded())
                    v->removeFromSuperview();
        }
    // Pages kept from the old stack are already children and are not added twice.
    for (auto& c : unique)
        if (c->parentViewController().get() != this)
            addChildViewController(c);
    stack_ = unique;
    auto to = topViewController();
    // Replacing the top counts as a push; uncovering a page already in the stack as a pop.
    bool fromRemoved = std::find(removed.begin(), removed.end(), from) != removed.end();
    bool toWasThere = std::find(controllers.begin(), controllers.end(), to) != controllers.end() && to &&
                      to->isViewLoaded() && !fromRemoved;
    auto op = toWasThere ? UINavigationControllerOperation::pop : UINavigationControllerOperation::push;
    // If the top page is unchanged, this makes no appearance calls and ends at once, but still
    // detaches the removed pages.
    transition(from, to, op, animated, removed);
    // Pages under the new top are off screen.
    for (auto& c : stack_)
        if (c != to)
            if (auto v = c->viewIfLoaded(); v && isViewLoaded() && v->superviewPointer() == view().get())
                v->removeFromSuperview();
}
