/*
 * Holds navigation values per page in one process-wide table and runs the touch lock around
 * animated pushes. A push under the shared delegate pictures the screen, switches off touches on
 * the navigation view and only then pushes. The delegate is next asked for an animator and after
 * that for an interaction object; the second answer relies on the pages noted during the first.
 * Touches return through restoreTouches, which is reached from several ends because not every
 * transition shows a page. Table writes go through entryOf, which demands the main thread.
 */
#include "MainMudule/MessageModule/Browser/IDNavigationControllerDelegate.h"

#include "MainMudule/MessageModule/Browser/IDInteractionController.h"
#include "foundation/Contract.h"
#include "uikit/drawing/LayerRenderer.h"

#include <algorithm>
#include <map>

namespace {

// What the app keeps for one page.
struct PageValues {
    // The table's key is a bare address that a later page may get again; this weak reference tells
    // whether the entry still belongs to a living page.
    std::weak_ptr<const UIViewController> page;
    std::shared_ptr<UIView> snapshot;
    std::shared_ptr<IDInteractionController> interactionController;
    // The getters repeat these two defaults for pages without an entry, so a change here must be
    // made there too.
    bool allowPopInteractive = true;
    bool allowCustomPopInteractive = false;
};

// Values by page; a page that goes takes its entry along on the next write.
std::map<const UIViewController*, PageValues>& pageTable() {
    static std::map<const UIViewController*, PageValues> table;
    return table;
}

void dropGonePages() {
    auto& table = pageTable();
    // erase returns the following iterator, so the loop never advances from an erased element.
    for (auto it = table.begin(); it != table.end();)
        it = it->second.page.expired() ? table.erase(it) : std::next(it);
}

// The page's values when it has any (and still lives).
const PageValues* valuesOf(const UIViewController& page) {
    // An expired entry counts as none, so a new page at a reused address does not inherit the old
    // page's values. Reading erases nothing. The returned pointer should not be kept across a
    // setter call, which may drop entries.
    auto it = pageTable().find(&page);
    if (it == pageTable().end() || it->second.page.expired())
        return nullptr;
    return &it->second;
}

// The page's entry, made on first write.
PageValues& entryOf(const UIViewController& page) {
    QUILLORY_ASSERT_MAIN_THREAD();
    // Purging before the lookup also releases the pictures and drivers of pages that are gone.
    // References to other entries stay valid, since std::map does not move its elements.
    dropGonePages();
    auto& entry = pageTable()[&page];
    // An entry just made by operator[] has an empty weak reference, which also reads as expired,
    // so new entries are bound to their page here while living ones keep their values.
    if (entry.page.expired()) {
        entry = PageValues{};
        entry.page =
            std::static_pointer_cast<const UIViewController>(const_cast<UIViewController&>(page).sharedController());
    }
    return entry;
}

// Hands a driver's transition a context of its own whose end also gives the navigation view its touches back, so
// that a cancelled transition (which shows no page, so no didShow follows) never leaves navigation frozen.
class TouchRestoringInteraction : public UIViewControllerInteractiveTransitioning {
public:
    TouchRestoringInteraction(std::shared_ptr<UIViewControllerInteractiveTransitioning> driver,
                              std::weak_ptr<UIViewController> nav)
        : driver_(std::move(driver)), nav_(std::move(nav)) {}
    void startInteractiveTransition(const std::shared_ptr<UIViewControllerContextTransitioning>& context) override {
        // The completion block captures this copy instead of the wrapper, so it still works when
        // the wrapper is gone by the time the transition ends.
        std::weak_ptr<UIViewController> nav = nav_;
        auto own = std::make_shared<UIViewControllerContextTransitioning>(
            context->containerView(), context->fromViewController(), context->toViewController(), context->isAnimated(),
            [context, nav](bool completed) {
                // The original context completes first, so touches return only after the
                // navigation controller has settled the transition. The block keeps that context
                // alive until then.
                context->completeTransition(completed);
                if (auto n = std::static_pointer_cast<UINavigationController>(nav.lock()))
                    IDNavigationControllerDelegate::restoreTouches(*n);
            });
        // The driver sees only the substitute context, so the animator has to be on it before the
        // start.
        own->setAnimator(context->animator());
        driver_->startInteractiveTransition(own);
    }

private:
    std::shared_ptr<UIViewControllerInteractiveTransitioning> driver_;
    std::weak_ptr<UIViewController> nav_;
};

} // namespace

std::optional<IDAnimatedTransitoning::Scene>
IDAnimatedTransitoning::sceneOrFinish(UIViewControllerContextTransitioning& context, bool needsFrom) {
    Scene scene{context.containerView(), context.fromViewController(), context.toViewController()};
    // With needsFrom false, scene.from may be null in the returned scene and the caller has to
    // allow for it.
    if (!scene.container || !scene.to || (needsFrom && !scene.from)) {
        // The transition is already completed here, so a caller that gets nullopt just returns;
        // finishing again would complete it twice.
        finishTransition(context);
        return std::nullopt;
    }
    return scene;
}

void IDAnimatedTransitoning::finishTransition(UIViewControllerContextTransitioning& context) {
    if (context.isInteractive()) {
        if (context.transitionWasCancelled())
            context.cancelInteractiveTransition();
        else
            context.finishInteractiveTransition();
    }
    const bool cancelled = context.transitionWasCancelled();
    // Read before completing: a cancelled push takes the incoming page out of the stack.
    UINavigationController* nav = nullptr;
    // The incoming page is asked first; the outgoing one is the fallback when that page is missing
    // or has no navigation controller.
    for (const auto& page : {context.toViewController(), context.fromViewController()})
        if (page && !nav)
            nav = page->navigationController();
    // Completing may release the last other owner of the navigation controller, and the bare
    // pointer is used once more afterwards.
    auto keep = nav ? nav->sharedController() : nullptr;
    context.completeTransition(!cancelled);
    if (nav)
        IDNavigationControllerDelegate::restoreTouches(*nav);
}

std::shared_ptr<UIView> IDAnimatedTransitoning::addVeil(UIView& view, double alpha) {
    auto veil = UIView::create(view.bounds());
    // The colour's opacity and the view's alpha multiply: an alpha of 0.5 gives black at 0.1, and
    // animating alpha from 0 to 1 darkens up to 0.2.
    veil->setBackgroundColor(UIColor::colorWithWhite(0, 0.2));
    veil->setAlpha(alpha);
    view.addSubview(veil);
    return veil;
}

std::shared_ptr<UIView> IDAnimatedTransition::snapshotView(UIView& view, bool afterScreenUpdates) {
    if (afterScreenUpdates)
        view.layoutIfNeeded();
    auto snapshot = UIView::create(view.frame());
    snapshot->setUserInteractionEnabled(false);
    // Without an area there is nothing to draw, so the view is returned with its frame but no
    // contents.
    if (view.bounds().size.width > 0 && view.bounds().size.height > 0)
        snapshot->layer().setContents(LayerRenderer::image(view.layer()));
    return snapshot;
}

std::shared_ptr<UIView> IDAnimatedTransition::snapshot(const UIViewController& page) {
    const auto* values = valuesOf(page);
    return values ? values->snapshot : nullptr;
}

void IDAnimatedTransition::setSnapshot(const UIViewController& page, std::shared_ptr<UIView> view) {
    // Clearing a page that has no entry ends here, because entryOf would make one just to store
    // null.
    if (!view && !valuesOf(page))
        return;
    auto& entry = entryOf(page);
    if (entry.snapshot != view)
        entry.snapshot = std::move(view);
}

std::shared_ptr<IDInteractionController> IDAnimatedTransition::interactionController(const UIViewController& page) {
    const auto* values = valuesOf(page);
    return values ? values->interactionController : nullptr;
}

void IDAnimatedTransition::setInteractionController(const UIViewController& page,
                                                    std::shared_ptr<IDInteractionController> controller) {
    if (!controller && !valuesOf(page))
        return;
    entryOf(page).interactionController = std::move(controller);
}

bool IDAnimatedTransition::allowPopInteractive(const UIViewController& page) {
    const auto* values = valuesOf(page);
    return values ? values->allowPopInteractive : true;
}

void IDAnimatedTransition::setAllowPopInteractive(const UIViewController& page, bool allow) {
    entryOf(page).allowPopInteractive = allow;
}

bool IDAnimatedTransition::allowCustomPopInteractive(const UIViewController& page) {
    const auto* values = valuesOf(page);
    return values ? values->allowCustomPopInteractive : false;
}

void IDAnimatedTransition::setAllowCustomPopInteractive(const UIViewController& page, bool allow) {
    entryOf(page).allowCustomPopInteractive = allow;
}

std::shared_ptr<IDInteractionController> IDAnimatedTransition::interactionControllerOf(UIViewController& page) {
    // A page that implements IDNavigationController is asked through its virtual method, so its
    // override wins over the table; other pages are looked up directly.
    if (auto* custom = dynamic_cast<IDNavigationController*>(&page))
        return custom->interactionController();
    return interactionController(page);
}

std::shared_ptr<IDNavigationControllerDelegate> IDNavigationControllerDelegate::defaultDelegate() {
    // Navigation controllers hold their delegate weakly, so this static is what keeps the shared
    // instance alive.
    static auto shared = std::make_shared<IDNavigationControllerDelegate>();
    return shared;
}

void IDNavigationControllerDelegate::pushViewController(UINavigationController& nav,
                                                        const std::shared_ptr<UIViewController>& page, bool animated) {
    if (nav.delegate.lock() == defaultDelegate()) {
        auto view = nav.view();
        // Refusing touches before the push keeps a second tap from starting another push while
        // this one runs.
        view->setUserInteractionEnabled(false);
        // The picture must be taken before the push, while the navigation view still shows the
        // page about to be covered.
        if (auto top = nav.topViewController(); top && !IDAnimatedTransition::snapshot(*top))
            IDAnimatedTransition::setSnapshot(*top, IDAnimatedTransition::snapshotView(*view, false));
    }
    nav.pushViewController(page, animated);
    // A push that was refused, or ran without animation, has no transition left to give the touches back.
    if (!nav.isTransitioning())
        restoreTouches(nav);
}

std::shared_ptr<UIViewControllerAnimatedTransitioning> IDNavigationControllerDelegate::animationControllerForOperation(
    UINavigationController&, UINavigationControllerOperation op, UIViewController& from, UIViewController& to) {
    // Noted even when no custom animator is returned, since the interaction question that follows
    // does not name its pages.
    askedFrom_ = from.sharedController();
    askedTo_ = to.sharedController();
    UIViewController& asked = op == UINavigationControllerOperation::push ? to : from;
    auto* page = dynamic_cast<IDNavigationController*>(&asked);
    if (!page)
        return nullptr;
    return page->animationTransitionOperation(static_cast<std::int64_t>(op), from, to);
}

std::shared_ptr<UIViewControllerInteractiveTransitioning>
IDNavigationControllerDelegate::interactionControllerForAnimationController(UINavigationController& nav,
                                                                            UIViewControllerAnimatedTransitioning&) {
    for (const auto& weak : {askedFrom_, askedTo_})
        if (auto page = weak.lock())
            if (auto driver = IDAnimatedTransition::interactionControllerOf(*page);
                driver && driver->interactionInProgress() && driver->interactiveTransition())
                return std::make_shared<TouchRestoringInteraction>(driver->interactiveTransition(),
                                                                   nav.sharedController());
    return nullptr;
}

void IDNavigationControllerDelegate::willShowViewController(UINavigationController& nav, UIViewController& to, bool) {
    auto navView = nav.viewIfLoaded();
    if (!navView)
        return;
    const auto& stack = nav.viewControllers();
    for (const auto& child : nav.childViewControllers()) {
        // For example, with A, B and C as children and only A left in the stack, B and C are
        // leaving; if only C's view sits directly in the navigation view, only C gets a new
        // picture.
        if (child.get() == &to || std::find(stack.begin(), stack.end(), child) != stack.end())
            continue;
        if (auto v = child->viewIfLoaded(); v && v->superviewPointer() == navView.get())
            IDAnimatedTransition::setSnapshot(*child, IDAnimatedTransition::snapshotView(*navView, false));
    }
}

void IDNavigationControllerDelegate::didShowViewController(UINavigationController& nav, UIViewController&, bool) {
    restoreTouches(nav);
}

void IDNavigationControllerDelegate::restoreTouches(UINavigationController& nav) {
    // Asking for the loaded view avoids creating one just for this. Repeated calls for the same
    // transition change nothing.
    if (auto view = nav.viewIfLoaded())
        view->setUserInteractionEnabled(true);
}
