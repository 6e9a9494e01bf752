// Controller life cycle, containment, modal presentation and the window's root controller.
#include "uikit/controllers/UIViewController.h"

#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controllers/UITabBarController.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/UIViewOwner.h"
#include "uikit/views/UIWindow.h"

#include <algorithm>

namespace {
// Loads a controller's view on first use, moves it through its appearance states, and shows it as
// a child, a modal or a window's root. Modal and root changes share one pattern:
// beginAppearanceTransition, then the view is added or removed, then endAppearanceTransition, and
// appearance_ makes repeated calls harmless. Presenting and dismissing act on the top ancestor and
// put the second half in a closure, run at once or after kTransitionDuration. Links back to a
// parent or presenter are weak, so code that unlinks or calls appearance hooks holds strong
// references meanwhile.
const char kRootControllerKey = 0;

UIViewController::PresentationHook& presentationHook() {
    static UIViewController::PresentationHook hook;
    return hook;
}

// A controller's default root view: tells the controller around its own layout.
class ControllerRootView : public UIView {
public:
    using UIView::UIView;
    void layoutSubviews() override {
        // Null once setView or the controller's destructor has cleared the link; the view then
        // lays out like a plain one. A root view of another class does not get these two calls
        // from here.
        auto* c = static_cast<UIViewController*>(owningController());
        if (c)
            c->rootViewWillLayout();
        UIView::layoutSubviews();
        if (c)
            c->rootViewDidLayout();
    }
};

// Expects automatic to be resolved already. Presenting and dismissing each work this out from
// modalPresentationStyle, so the style must stay the same while the controller is shown, or the
// presenter's disappearance and reappearance no longer pair up.
bool coversPresenter(UIModalPresentationStyle s) {
    return s == UIModalPresentationStyle::fullScreen || s == UIModalPresentationStyle::currentContext;
}

// The result is a bare pointer that nothing here keeps alive; callers take a strong reference
// before they run code that could release it.
UIViewController* topAncestor(UIViewController* c) {
    while (auto p = c->parentViewController())
        c = p.get();
    return c;
}
} // namespace

UIViewController::~UIViewController() {
    // Other owners can keep the view alive longer than the controller, so the link back is cleared
    // here.
    if (view_)
        uikit::setOwningController(*view_, {});
}

// ---- View ----------------------------------------------------------------------------------------------------------

void UIViewController::loadView() {
    setView(std::make_shared<ControllerRootView>(UIScreen::mainScreen().bounds()));
}

std::shared_ptr<UIView> UIViewController::view() {
    if (!view_) {
        loadView();
        // An override of loadView may leave no view set; the default one then fills in, so
        // viewDidLoad has a view to work with.
        if (!view_)
            setView(std::make_shared<ControllerRootView>(UIScreen::mainScreen().bounds()));
        // Runs after view_ is set, so view() called inside viewDidLoad returns at once instead of
        // loading again. A view handed to setView before first use skips this call, and
        // setView(nullptr) makes the next view() load and call it again.
        viewDidLoad();
    }
    return view_;
}

void UIViewController::setView(std::shared_ptr<UIView> view) {
    if (view_ == view)
        return;
    if (view_)
        uikit::setOwningController(*view_, {});
    view_ = std::move(view);
    if (view_) {
        std::weak_ptr<UIViewController> self = weakSelf(this);
        uikit::setOwningController(*view_, self);
    }
}

void UIViewController::setTitle(const std::string& title) {
    title_ = title;
    navigationItem_.title = title;
    // Only an item that exists is updated; one made later by tabBarItem() starts with title_.
    if (tabBarItem_)
        tabBarItem_->title = title;
}

std::shared_ptr<UITabBarItem> UIViewController::tabBarItem() {
    if (!tabBarItem_)
        tabBarItem_ = UITabBarItem::create(title_, nullptr, nullptr);
    return tabBarItem_;
}

// Goes to the view's superview first, so views between this controller and its container get their
// turn before the parent. The presenter is asked only when there is neither a superview nor a
// parent.
UIResponder* UIViewController::nextResponder() const {
    if (view_ && view_->superviewPointer())
        return view_->superviewPointer();
    if (auto p = parent_.lock())
        return p.get();
    if (auto p = presenting_.lock())
        return p.get();
    return nullptr;
}

UIStatusBarStyle UIViewController::preferredStatusBarStyle() const {
    return UIStatusBarStyle::defaultStyle;
}

namespace {
UIViewController::ScreenDefaults& defaultsSlot() {
    static UIViewController::ScreenDefaults d;
    return d;
}
} // namespace

const UIViewController::ScreenDefaults& UIViewController::screenDefaults() {
    return defaultsSlot();
}
void UIViewController::setScreenDefaults(const ScreenDefaults& defaults) {
    defaultsSlot() = defaults;
}

// ---- Containment ---------------------------------------------------------------------------------------------------

void UIViewController::addChildViewController(const std::shared_ptr<UIViewController>& child) {
    if (!child || child.get() == this)
        return;
    // Adding a child twice changes nothing, which keeps children_ free of duplicates.
    if (child->parentViewController().get() == this)
        return;
    if (child->parentViewController())
        child->removeFromParentViewController();
    // The old parent is already gone and the new one not yet set, so parentViewController() is
    // null during this hook.
    child->willMoveToParentViewController(this);
    children_.push_back(child);
    child->parent_ = sharedController();
}

void UIViewController::removeFromParentViewController() {
    auto parent = parent_.lock();
    if (!parent)
        return;
    // The parent's list may hold the last strong reference, and erasing it would destroy this
    // object before the lines below finish. The view stays in its superview; taking it out is up
    // to the caller.
    auto keep = sharedController();
    auto& list = parent->children_;
    list.erase(std::remove(list.begin(), list.end(), keep), list.end());
    parent_.reset();
    didMoveToParentViewController(nullptr);
}

UINavigationController* UIViewController::navigationController() const {
    // The search starts at the parent, so a navigation controller asked for its own finds an
    // enclosing one or null. Presenting links are not followed.
    for (auto p = parent_.lock(); p; p = p->parent_.lock())
        if (auto* nav = dynamic_cast<UINavigationController*>(p.get()))
            return nav;
    return nullptr;
}

UITabBarController* UIViewController::tabBarController() const {
    for (auto p = parent_.lock(); p; p = p->parent_.lock())
        if (auto* tab = dynamic_cast<UITabBarController*>(p.get()))
            return tab;
    return nullptr;
}

// ---- Appearance ----------------------------------------------------------------------------------------------------

void UIViewController::forwardAppearance(bool appearing, bool animated, bool begin) {
    if (!shouldAutomaticallyForwardAppearanceMethods())
        return;
    // Iterates over a copy because a child's hook may add or remove children.
    for (auto& child : std::vector<std::shared_ptr<UIViewController>>(children_)) {
        // Children whose view is not loaded or not inside this view are off screen: they get no
        // calls, and their view is not loaded just for this.
        if (!child->view_ || !view_ || !child->view_->isDescendantOfView(view_.get()))
            continue;
        if (begin)
            child->beginAppearanceTransition(appearing, animated);
        else
            child->endAppearanceTransition();
    }
}

void UIViewController::beginAppearanceTransition(bool appearing, bool animated) {
    auto keep = sharedController();
    if (appearing) {
        // A repeated begin in the same direction is dropped, but a reversal goes through.
        // Begin(true), begin(false), end gives viewWillAppear, viewWillDisappear,
        // viewDidDisappear, with no viewDidAppear.
        if (appearance_ == Appearance::appeared || appearance_ == Appearance::appearing)
            return;
        // Loading first puts viewDidLoad ahead of viewWillAppear. The state changes before the
        // hook, so a nested begin from inside it returns early.
        view();
        appearance_ = Appearance::appearing;
        appearanceAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (appearance_ == Appearance::disappeared || appearance_ == Appearance::disappearing)
            return;
        appearance_ = Appearance::disappearing;
        appearanceAnimated_ = animated;
        viewWillDisappear(animated);
    }
    forwardAppearance(appearing, animated, true);
}

void UIViewController::endAppearanceTransition() {
    auto keep = sharedController();
    if (appearance_ == Appearance::appearing) {
        // The view is in place now: its layout pass runs before it counts as shown.
        if (view_ && view_->window())
            view_->layoutIfNeeded();
        appearance_ = Appearance::appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == Appearance::disappearing) {
        appearance_ = Appearance::disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        // An end without an open begin stops here and does not reach the children.
        return;
    }
    // The first argument is not read when ending; each child finishes in the direction its own
    // state gives.
    forwardAppearance(false, appearanceAnimated_, false);
}

// ---- Presentation --------------------------------------------------------------------------------------------------

void UIViewController::setPresentationHook(PresentationHook hook) {
    presentationHook() = std::move(hook);
}

CGRect UIViewController::presentationFrame() const {
    auto* window = view_ ? view_->window() : nullptr;
    CGRect bounds = window ? window->bounds() : UIScreen::mainScreen().bounds();
    return bounds;
}

void UIViewController::presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated,
                                             std::function<void()> completion) {
    if (!controller)
        return;
    UIViewController* presenter = topAncestor(this);
    if (presenter->presented_) {
        LOG_WARN("Attempt to present {} on {} which is already presenting {}", controller->className(),
                 presenter->className(), presenter->presented_->className());
        return;
    }
    if (controller->presentingViewController() || controller->parentViewController() || controller.get() == presenter) {
        LOG_WARN("Attempt to present {} which is already shown", controller->className());
        return;
    }
    // The hook runs before the style is read below, so it can still change modalPresentationStyle.
    // The two controllers are not linked yet.
    if (presentationHook())
        presentationHook()(*presenter, *controller);
    // Links and beingPresented_ are set before the view loads, so viewDidLoad can already ask who
    // presents the controller.
    auto keepPresenter = presenter->sharedController();
    presenter->presented_ = controller;
    controller->presenting_ = keepPresenter;
    controller->beingPresented_ = true;

    UIModalPresentationStyle style = controller->modalPresentationStyle;
    if (style == UIModalPresentationStyle::automatic)
        style = UIModalPresentationStyle::pageSheet;
    bool covers = coversPresenter(style);
    UIWindow* window = presenter->view()->window();
    auto view = controller->view();
    CGRect frame = window ? window->bounds() : UIScreen::mainScreen().bounds();
    if (style == UIModalPresentationStyle::pageSheet || style == UIModalPresentationStyle::formSheet) {
        // Sheets start 10 below the top safe area and still reach the bottom edge: with a height
        // of 800 and an inset of 44, top is 54 and the height becomes 746.
        double top = (window ? window->safeAreaInsets().top : 0) + 10;
        frame.origin.y += top;
        frame.size.height -= top;
    }
    view->setFrame(frame);
    // The presenter's viewWillDisappear comes before the new controller's viewWillAppear, and that
    // one runs with the frame set but before the view is added to the window.
    if (covers)
        presenter->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
    if (window)
        window->addSubview(view);

    // A weak reference keeps the delayed closure from prolonging the controller's life. If it is
    // gone by then, the completion is dropped too.
    std::weak_ptr<UIViewController> weak = controller;
    auto finish = [weak, covers, animated, completion = std::move(completion)] {
        auto c = weak.lock();
        if (!c)
            return;
        if (covers)
            if (auto p = c->presentingViewController())
                p->endAppearanceTransition();
        c->endAppearanceTransition();
        c->beingPresented_ = false;
        if (!completion)
            return;
        // The unanimated path is still inside presentViewController here, so posting makes the
        // completion run after the caller returns. The animated path already runs from the run
        // loop.
        if (animated)
            completion();
        else
            RunLoop::main().post(completion);
    };
    if (animated)
        RunLoop::main().postAfter(kTransitionDuration, finish);
    else
        finish();
}

void UIViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion) {
    UIViewController* top = topAncestor(this);
    if (!top->presented_) {
        // If A presents B and B presents C, a call on C is passed to B and removes C, a call on B
        // also removes only C, and a call on A removes C at once and then B.
        if (auto p = top->presentingViewController())
            return p->dismissViewControllerAnimated(animated, std::move(completion));
        if (completion)
            RunLoop::main().post(completion);
        return;
    }
    auto presenter = top->sharedController();
    auto presented = top->presented_;
    // A second dismissal during the first is ignored and its completion dropped.
    if (presented->beingDismissed_)
        return;
    // Whatever the presented controller itself presents goes first, at once.
    if (presented->presented_)
        presented->dismissViewControllerAnimated(false);
    UIModalPresentationStyle style = presented->modalPresentationStyle;
    if (style == UIModalPresentationStyle::automatic)
        style = UIModalPresentationStyle::pageSheet;
    bool covers = coversPresenter(style);
    presented->beingDismissed_ = true;
    presented->beginAppearanceTransition(false, animated);
    if (covers)
        presenter->beginAppearanceTransition(true, animated);
    // Strong captures are needed here, unlike when presenting: resetting presented_ may drop the
    // last other reference while the presented controller still has its final calls to come.
    auto finish = [presenter, presented, covers, animated, completion = std::move(completion)] {
        if (auto v = presented->viewIfLoaded())
            v->removeFromSuperview();
        // The link goes before the appearance calls, so a presenter that presents again in viewDidAppear can.
        presenter->presented_.reset();
        presented->presenting_.reset();
        presented->beingDismissed_ = false;
        presented->endAppearanceTransition();
        if (covers)
            presenter->endAppearanceTransition();
        if (!completion)
            return;
        if (animated)
            completion();
        else
            RunLoop::main().post(completion);
    };
    if (animated)
        RunLoop::main().postAfter(kTransitionDuration, finish);
    else
        finish();
}

// ---- Window root ---------------------------------------------------------------------------------------------------

std::shared_ptr<UIViewController> UIWindow::rootViewController() const {
    // The key's address identifies the entry, not its value. The static cast relies on
    // setRootViewController storing a UIViewController under it.
    return std::static_pointer_cast<UIViewController>(associatedObject(&kRootControllerKey));
}

void UIWindow::setRootViewController(const std::shared_ptr<UIViewController>& controller) {
    auto old = rootViewController();
    if (old == controller)
        return;
    if (old) {
        // The local old keeps the outgoing controller alive until this method returns, even after
        // its association is replaced.
        old->beginAppearanceTransition(false, false);
        if (auto v = old->viewIfLoaded())
            v->removeFromSuperview();
        old->endAppearanceTransition();
    }
    // Stored before the view loads, so viewDidLoad already finds this controller as the window's
    // root.
    setAssociatedObject(&kRootControllerKey, controller);
    if (!controller)
        return;
    auto view = controller->view();
    view->setFrame(bounds());
    controller->beginAppearanceTransition(true, false);
    // Index 0 puts the root view beneath the window's other subviews, such as presented views.
    insertSubviewAtIndex(view, 0);
    controller->endAppearanceTransition();
}
