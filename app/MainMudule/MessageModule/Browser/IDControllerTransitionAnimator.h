// The ready-made page animations a page may answer with (IDNavigationController::animationTransitionOperation):
// IDFadeTransitionAnimator (the new page slides in from the right over a dimmed, half-shifted picture of the old
// screen, and back) and IDSlideFromBottomTransitionAnimator (the page rises from the bottom edge and sinks back), each
// 0.25 s. IDControllerTransitionAnimator picks one by operation code: 1 fade in, 2 fade out, 3 slide up, 4 slide
// down, anything else none (the standard animation). A missing picture of the old screen only leaves it out. Made
// with std::make_shared; main thread only.
#pragma once

#include "MainMudule/MessageModule/Browser/IDNavigationControllerDelegate.h"

class IDFadeTransitionAnimator : public IDAnimatedTransitoning,
                                 public std::enable_shared_from_this<IDFadeTransitionAnimator> {
public:
    IDFadeTransitionAnimator(const std::shared_ptr<UIViewController>& from, const std::shared_ptr<UIViewController>& to,
                             bool isEnterIn);
    bool isEnterIn;
    double transitionDuration(UIViewControllerContextTransitioning&) override { return duration; }
    void animateTransition(UIViewControllerContextTransitioning& context) override;
};

class IDSlideFromBottomTransitionAnimator : public IDAnimatedTransitoning,
                                            public std::enable_shared_from_this<IDSlideFromBottomTransitionAnimator> {
public:
    IDSlideFromBottomTransitionAnimator(const std::shared_ptr<UIViewController>& from,
                                        const std::shared_ptr<UIViewController>& to, bool isEnterIn);
    bool isEnterIn;
    double transitionDuration(UIViewControllerContextTransitioning&) override { return duration; }
    void animateTransition(UIViewControllerContextTransitioning& context) override;
};

class IDControllerTransitionAnimator {
public:
    static std::shared_ptr<IDAnimatedTransitoning>
    animatorWithTransitionOperation(std::int64_t operation, const std::shared_ptr<UIViewController>& from,
                                    const std::shared_ptr<UIViewController>& to);
};
