// IDInteractionController: a driver that turns a gesture into an interactive navigation transition. While its
// interaction is in progress it holds a fraction-driven transition object (interactiveTransition), which the shared
// navigation delegate hands to the navigation controller for the transition the driver started; at the end the
// driver finishes or cancels it. Five callbacks shape it: allowSwipe (may the gesture begin; non-zero lets it),
// progress (the share of the transition done), begin (start the transition, typically a pop), update (each new
// share, before the transition object hears it) and end (after the finish or cancel, with finished).
//
// Main thread only. A driver knows its page weakly; the page (IDAnimatedTransition::setInteractionController) or
// whoever made it owns it.
#pragma once

#include "uikit/controllers/UIViewControllerTransitioning.h"
#include "uikit/drawing/CGGeometry.h"

#include <functional>
#include <memory>

class UIViewController;

class IDInteractionController {
public:
    using Transition = std::shared_ptr<UIPercentDrivenInteractiveTransition>;
    using AllowSwipe = std::function<double(CGPoint location, CGPoint velocity)>;
    using Progress = std::function<double(CGPoint location, CGPoint translation, CGPoint velocity)>;
    using Begin = std::function<void(const Transition&)>;
    using End = std::function<void(const Transition&, bool finished)>;
    using Update = std::function<void(const Transition&, double fraction)>;

    virtual ~IDInteractionController() = default;

    virtual std::shared_ptr<UIViewController> viewController() const = 0;
    // The transition object of the running interaction; none outside it.
    virtual Transition interactiveTransition() const = 0;
    virtual bool interactionInProgress() const = 0;
    virtual bool enable() const = 0;
    virtual void setEnable(bool enable) = 0;

    virtual void setAllowSwipe(AllowSwipe callback) = 0;
    virtual void setProgress(Progress callback) = 0;
    virtual void setBegin(Begin callback) = 0;
    virtual void setEnd(End callback) = 0;
    virtual void setUpdate(Update callback) = 0;

    // A new transition object for an interaction that begins.
    virtual Transition requireInteractiveTransition() = 0;
};
