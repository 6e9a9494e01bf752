// IDTranslationScaleTransitionAnimator: the zoom with which the media browser is pushed and popped. On the push a
// copy of the tapped thumbnail (startingView) moves and grows into the place of the page's picture (endingView)
// while the browser fades in over a darkening picture of the chat; on the pop a copy of the page's picture shrinks
// back into the thumbnail with the chat underneath. While it runs the real views are invisible and two copies move
// in the container; at the end both real views are visible again and the copies, picture and veil are gone. A
// missing view (the thumbnail scrolled away, a page without picture) makes the copy grow from or shrink into the
// container's corner. The push takes 0.4 s, the pop 0.32 s. Made with std::make_shared (it keeps itself and a copy
// of the context alive until its animations end). Main thread only.
#pragma once

#include "MainMudule/MessageModule/Browser/IDNavigationControllerDelegate.h"
#include "uikit/views/UIView.h"

#include <functional>

class IDTranslationScaleTransitionAnimator : public IDAnimatedTransitoning,
                                             public std::enable_shared_from_this<IDTranslationScaleTransitionAnimator> {
public:
    IDTranslationScaleTransitionAnimator(const std::shared_ptr<UIViewController>& from,
                                         const std::shared_ptr<UIViewController>& to, bool isEnterIn);

    bool isEnterIn;
    std::shared_ptr<UIView> startingView, endingView;
    std::shared_ptr<UIView> startingViewForAnimation, endingViewForAnimation;
    double animationDurationWithZooming = 0.4;
    double animationDurationFadeRatio = 4.0 / 9.0;
    double animationDurationEndingViewFadeInRatio = 0.1;
    double animationDurationStartingViewFadeOutRatio = 0.05;
    double zoomingAnimationSpringDamping = 0.8;

    double transitionDuration(UIViewControllerContextTransitioning&) override;
    void animateTransition(UIViewControllerContextTransitioning& context) override;

    static CGPoint centerPointForView(const UIView* view, const UIView& container);
    // A moving copy: an image view's picture, a layer's contents, or a picture of a view that draws itself.
    static std::shared_ptr<UIView> newAnimationViewFromView(const std::shared_ptr<UIView>& view);

private:
    void animateScaleFadeInTransition(UIViewControllerContextTransitioning& context);
    void animateScaleFadeOutTransition(UIViewControllerContextTransitioning& context);
    void crossFade(const std::shared_ptr<UIView>& starting, const std::shared_ptr<UIView>& ending, double t);
    // Moves a copy of `origin` onto `destination` (cross-fading into a copy of `destination`), with `alongside` in
    // the same spring and `finish` before the context completes.
    void moveCopy(UIViewControllerContextTransitioning& context, UIView& container,
                  const std::shared_ptr<UIView>& origin, const std::shared_ptr<UIView>& destination,
                  const std::function<void()>& alongside, const std::function<void(bool cancelled)>& finish);
};
