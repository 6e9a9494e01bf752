// Page-chosen navigation animations.
//
// IDAnimatedTransitoning: an animator that knows its two pages and its duration. IDNavigationController: what a page
// answers when it wants its own push or pop animation (animationTransitionOperation; the default answers none,
// which keeps the standard animation). IDNavigationControllerDelegate: the shared navigation delegate (one
// instance) that asks the incoming page for a push and the outgoing page for every other operation, and gives
// touches back to the navigation view whenever a page was shown.
//
// IDAnimatedTransition keeps, per page, the picture of the navigation screen taken when a push covered it (the zoom
// animator lays it under the moving pages). pushViewController is the push of a navigation controller under the
// shared delegate: it takes that picture (when the covered page holds none), refuses touches until the push has
// ended and then pushes; the touches come back at the end of every transition, also of a push that is refused or
// never shows its page, so navigation never freezes. snapshotView draws a view once into a new view. Main thread.
#pragma once

#include "uikit/UINavigationController.h"
#include "uikit/UIViewControllerTransitioning.h"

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
    // The end of every transition: the context completes (`completed` false: cancelled) and the navigation view
    // takes touches again.
    static void finishTransition(UIViewControllerContextTransitioning& context, bool completed = true);
    // A dark veil (black at 0.2 opacity) laid over the whole of `view` at `alpha`.
    static std::shared_ptr<UIView> addVeil(UIView& view, double alpha);
};

class IDNavigationController {
public:
    virtual ~IDNavigationController() = default;
    // Operation codes: 1 push, 2 pop (the platform's), 3 and 4 the slide from the bottom.
    virtual std::shared_ptr<IDAnimatedTransitoning> animationTransitionOperation(std::int64_t, UIViewController&,
                                                                                 UIViewController&) {
        return nullptr;
    }
};

class IDAnimatedTransition {
public:
    // A view of `view`'s frame that shows what `view` shows now (drawn once at the screen's scale; layout that is
    // pending is done first when `afterScreenUpdates`). A view of no size gives an empty view.
    static std::shared_ptr<UIView> snapshotView(UIView& view, bool afterScreenUpdates);
    static std::shared_ptr<UIView> snapshot(const UIViewController& page);
    // Setting the view the page already holds does nothing; null drops it.
    static void setSnapshot(const UIViewController& page, std::shared_ptr<UIView> snapshot);
};

class IDNavigationControllerDelegate : public UINavigationControllerDelegate {
public:
    static std::shared_ptr<IDNavigationControllerDelegate> defaultDelegate();
    static void pushViewController(UINavigationController& nav, const std::shared_ptr<UIViewController>& page,
                                   bool animated);

    std::shared_ptr<UIViewControllerAnimatedTransitioning>
    animationControllerForOperation(UINavigationController& nav, UINavigationControllerOperation op,
                                    UIViewController& from, UIViewController& to) override;
    void didShowViewController(UINavigationController& nav, UIViewController&, bool) override;
    // The navigation view takes touches again (the end of every transition).
    static void restoreTouches(UINavigationController& nav);
};
