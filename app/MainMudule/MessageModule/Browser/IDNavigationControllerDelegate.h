// Page-chosen navigation animations.
//
// IDAnimatedTransitoning: an animator that knows its two pages and its duration. IDNavigationController: what a page
// answers when it wants its own push or pop animation (animationTransitionOperation; the default answers none,
// which keeps the standard animation), and its per-page navigation values (below), which a page may override.
// IDNavigationControllerDelegate: the shared navigation delegate (one instance) that asks the incoming page for a
// push and the outgoing page for every other operation, hands the navigation controller the transition object of a
// page's interaction driver while that driver's interaction is in progress (so an edge swipe steers the pop and
// may cancel it), and gives touches back to the navigation view whenever a page was shown.
//
// IDAnimatedTransition keeps, per page (any controller): the picture of the navigation screen taken when a push
// covered it (the zoom animator lays it under the moving pages), the interaction driver, and the two flags
// allowPopInteractive (YES until set) and allowCustomPopInteractive (NO until set), which this app stores for
// pages that read them. pushViewController is the push of a navigation controller under the shared delegate: it
// takes that picture (when the covered page holds none), refuses touches until the push has ended and then pushes;
// the touches come back at the end of every transition, finished or cancelled, also of a push that is refused or
// never shows its page, so navigation never freezes. snapshotView draws a view once into a new view. Main thread.
#pragma once

#include "uikit/controllers/UINavigationController.h"
#include "uikit/controllers/UIViewControllerTransitioning.h"

#include <cstdint>
#include <memory>
#include <optional>

class IDAnimatedTransitoning : public UIViewControllerAnimatedTransitioning {
public:
    IDAnimatedTransitoning() = default;
    IDAnimatedTransitoning(const std::shared_ptr<UIViewController>& from, const std::shared_ptr<UIViewController>& to,
                           double seconds)
        : duration(seconds), fromViewController(from), toViewController(to) {}
    double duration = 0.25;
    std::weak_ptr<UIViewController> fromViewController, toViewController;

    // What an animation moves: the context's container and its two pages.
    struct Scene {
        std::shared_ptr<UIView> container;
        std::shared_ptr<UIViewController> from, to;
    };
    // The scene of `context`; nullopt when its container, its incoming page or (with `needsFrom`) its outgoing page
    // is missing, and the transition is then finished at once.
    static std::optional<Scene> sceneOrFinish(UIViewControllerContextTransitioning& context, bool needsFrom = true);
    // The end of every transition: when the context is interactive its interaction is cancelled if the transition
    // was, else finished; then the context completes with finished = not cancelled, and the navigation view takes
    // touches again.
    static void finishTransition(UIViewControllerContextTransitioning& context);
    // A dark veil (black at 0.2 opacity) laid over the whole of `view` at `alpha`.
    static std::shared_ptr<UIView> addVeil(UIView& view, double alpha);
};

class IDInteractionController;

class IDAnimatedTransition {
public:
    // A view of `view`'s frame that shows what `view` shows now (drawn once at the screen's scale; layout that is
    // pending is done first when `afterScreenUpdates`). A view of no size gives an empty view.
    static std::shared_ptr<UIView> snapshotView(UIView& view, bool afterScreenUpdates);
    static std::shared_ptr<UIView> snapshot(const UIViewController& page);
    // Setting the view the page already holds does nothing; null drops it.
    static void setSnapshot(const UIViewController& page, std::shared_ptr<UIView> snapshot);
    // The page's driver (held strongly; null drops it).
    static std::shared_ptr<IDInteractionController> interactionController(const UIViewController& page);
    static void setInteractionController(const UIViewController& page,
                                         std::shared_ptr<IDInteractionController> controller);
    static bool allowPopInteractive(const UIViewController& page);
    static void setAllowPopInteractive(const UIViewController& page, bool allow);
    static bool allowCustomPopInteractive(const UIViewController& page);
    static void setAllowCustomPopInteractive(const UIViewController& page, bool allow);
    // The page's values, or those IDNavigationController overrides answer for it.
    static std::shared_ptr<IDInteractionController> interactionControllerOf(UIViewController& page);
};

// A page's say in its navigation. The values default to the page's IDAnimatedTransition entries; the page must be
// a UIViewController for the defaults.
class IDNavigationController {
public:
    virtual ~IDNavigationController() = default;
    // Operation codes: 1 push, 2 pop (the platform's), 3 and 4 the slide from the bottom.
    virtual std::shared_ptr<IDAnimatedTransitoning> animationTransitionOperation(std::int64_t, UIViewController&,
                                                                                 UIViewController&) {
        return nullptr;
    }
    virtual std::shared_ptr<UIView> snapshot() const { return IDAnimatedTransition::snapshot(page()); }
    virtual void setSnapshot(std::shared_ptr<UIView> view) {
        IDAnimatedTransition::setSnapshot(page(), std::move(view));
    }
    virtual std::shared_ptr<IDInteractionController> interactionController() const {
        return IDAnimatedTransition::interactionController(page());
    }
    virtual void setInteractionController(std::shared_ptr<IDInteractionController> controller) {
        IDAnimatedTransition::setInteractionController(page(), std::move(controller));
    }
    virtual bool allowPopInteractive() const { return IDAnimatedTransition::allowPopInteractive(page()); }
    virtual void setAllowPopInteractive(bool allow) { IDAnimatedTransition::setAllowPopInteractive(page(), allow); }
    virtual bool allowCustomPopInteractive() const { return IDAnimatedTransition::allowCustomPopInteractive(page()); }
    virtual void setAllowCustomPopInteractive(bool allow) {
        IDAnimatedTransition::setAllowCustomPopInteractive(page(), allow);
    }

private:
    const UIViewController& page() const { return dynamic_cast<const UIViewController&>(*this); }
};

class IDNavigationControllerDelegate : public UINavigationControllerDelegate {
public:
    static std::shared_ptr<IDNavigationControllerDelegate> defaultDelegate();
    static void pushViewController(UINavigationController& nav, const std::shared_ptr<UIViewController>& page,
                                   bool animated);

    std::shared_ptr<UIViewControllerAnimatedTransitioning>
    animationControllerForOperation(UINavigationController& nav, UINavigationControllerOperation op,
                                    UIViewController& from, UIViewController& to) override;
    // The transition object of the driver of the transition's outgoing or incoming page (in that order) while its
    // interaction is in progress, given a context whose end also gives the touches back; none otherwise.
    std::shared_ptr<UIViewControllerInteractiveTransitioning>
    interactionControllerForAnimationController(UINavigationController& nav,
                                                UIViewControllerAnimatedTransitioning& animator) override;
    // A page that is leaving the stack (still a child, no longer in it, its view on screen) keeps a picture of the
    // navigation screen as it is now, replacing any earlier one; the leaving fade slides it away.
    void willShowViewController(UINavigationController& nav, UIViewController& to, bool) override;
    void didShowViewController(UINavigationController& nav, UIViewController&, bool) override;
    // The navigation view takes touches again (the end of every transition).
    static void restoreTouches(UINavigationController& nav);

private:
    // The pages of the transition last asked about, for the interaction question that follows it.
    std::weak_ptr<UIViewController> askedFrom_, askedTo_;
};
