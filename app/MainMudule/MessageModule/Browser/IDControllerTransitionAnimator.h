// The ready-made page animations a page may answer with (IDNavigationController::animationTransitionOperation):
// IDFadeTransitionAnimator (the new page slides in from the right over a dimmed, half-shifted picture of the old
// screen, and back) and IDSlideFromBottomTransitionAnimator (the page rises from the bottom edge and sinks back), each
// 0.25 s. IDControllerTransitionAnimator picks one by operation code: 1 fade in, 2 fade out, 3 slide up, 4 slide
// down, anything else none (the standard animation). A missing picture of the old screen only leaves it out. Made
// with std::make_shared; main thread only.
#pragma once

#include "MainMudule/MessageModule/Browser/IDNavigationControllerDelegate.h"

// What the two share: the pages, the direction, the scene and a copy of the context kept until the animation ends.
class IDTwoWayTransitionAnimator : public IDAnimatedTransitoning {
public:
    IDTwoWayTransitionAnimator(const std::shared_ptr<UIViewController>& from,
                               const std::shared_ptr<UIViewController>& to, bool isEnterIn);
    bool isEnterIn;
    double transitionDuration(UIViewControllerContextTransitioning&) override { return duration; }
    void animateTransition(UIViewControllerContextTransitioning& context) final;

protected:
    struct Run {
        std::shared_ptr<UIViewControllerContextTransitioning> context;
        std::shared_ptr<UIView> container, fromView, toView;
        std::shared_ptr<UIViewController> from, to;
        CGRect final; // the container's bounds
    };
    virtual void enter(const Run& run) = 0;
    virtual void leave(const Run& run) = 0;
};

class IDFadeTransitionAnimator : public IDTwoWayTransitionAnimator {
public:
    using IDTwoWayTransitionAnimator::IDTwoWayTransitionAnimator;

protected:
    void enter(const Run& run) override;
    void leave(const Run& run) override;
};

class IDSlideFromBottomTransitionAnimator : public IDTwoWayTransitionAnimator {
public:
    using IDTwoWayTransitionAnimator::IDTwoWayTransitionAnimator;

protected:
    void enter(const Run& run) override;
    void leave(const Run& run) override;
};

class IDControllerTransitionAnimator {
public:
    static std::shared_ptr<IDAnimatedTransitoning>
    animatorWithTransitionOperation(std::int64_t operation, const std::shared_ptr<UIViewController>& from,
                                    const std::shared_ptr<UIViewController>& to);
};
