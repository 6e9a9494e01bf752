/*
 * Runs a push or a pop as one shared movement: animateTransition picks the direction, that
 * direction arranges the pages in the container, and moveCopy does the moving. A copy of the
 * origin and a copy of the destination start on the same centre, swap by a quick cross-fade and
 * ride one spring to the destination. The incoming page must be in the container before moveCopy
 * is called, because the copies are added on top at that moment. The spring's completion removes
 * the copies, restores the real views, runs the direction's own clean-up and then completes the
 * context.
 */
#include "MainMudule/MessageModule/Browser/IDTranslationScaleTransitionAnimator.h"

#include "uikit/controllers/UINavigationController.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/views/UIViewAnimation.h"

namespace {

// Beginning from the current state lets overlapping animations of one view, such as the two that
// raise the browser's alpha, continue from what is on screen instead of jumping.
constexpr unsigned kOptions = UIViewAnimationOptionBeginFromCurrentState | UIViewAnimationOptionAllowAnimatedContent |
                              UIViewAnimationOptionCurveEaseInOut;

CGAffineTransform scaled(const CGAffineTransform& t, double s) {
    return CGAffineTransformScale(t, s, s);
}

// A missing view has height 0, which moveCopy turns into a scale of 0.
double heightOf(const std::shared_ptr<UIView>& view) {
    return view ? view->frame().size.height : 0;
}

} // namespace

IDTranslationScaleTransitionAnimator::IDTranslationScaleTransitionAnimator(
    const std::shared_ptr<UIViewController>& from, const std::shared_ptr<UIViewController>& to, bool enter)
    : IDAnimatedTransitoning(from, to, 0.45), isEnterIn(enter) {}

double IDTranslationScaleTransitionAnimator::transitionDuration(UIViewControllerContextTransitioning&) {
    return isEnterIn ? animationDurationWithZooming : 0.8 * animationDurationWithZooming;
}

void IDTranslationScaleTransitionAnimator::animateTransition(UIViewControllerContextTransitioning& context) {
    if (isEnterIn)
        animateScaleFadeInTransition(context);
    else
        animateScaleFadeOutTransition(context);
}

// A view's centre is given in its superview's coordinates, so the conversion starts from the
// superview and not from the view. A view without a superview returns its centre unconverted.
CGPoint IDTranslationScaleTransitionAnimator::centerPointForView(const UIView* view, const UIView& container) {
    if (!view)
        return {0, 0};
    auto* parent = view->superviewPointer();
    return parent ? parent->convertPointToView(view->center(), &container) : view->center();
}

std::shared_ptr<UIView>
IDTranslationScaleTransitionAnimator::newAnimationViewFromView(const std::shared_ptr<UIView>& view) {
    if (!view)
        return nullptr;
    // An image view is rebuilt around the same image, and a layer with contents shares those
    // contents. A view with neither is pictured as a whole and returned at once, without the
    // property copying below.
    std::shared_ptr<UIView> copy;
    if (auto imageView = std::dynamic_pointer_cast<UIImageView>(view)) {
        auto image = std::make_shared<UIImageView>(CGRectZero);
        image->setImage(imageView->image());
        image->setBounds(view->bounds());
        copy = image;
    } else if (!view->layer().contents()) {
        return IDAnimatedTransition::snapshotView(*view, true);
    } else {
        copy = UIView::create(view->frame());
        copy->layer().setContents(view->layer().contents());
        // The bounds are copied as well as the frame, because the frame of a transformed view is
        // its bounding box; the transform itself is applied further down.
        copy->layer().setBounds(view->layer().bounds());
    }
    copy->layer().setCornerRadius(view->layer().cornerRadius());
    copy->layer().setMasksToBounds(view->layer().masksToBounds());
    copy->setContentMode(view->contentMode());
    copy->setTransform(view->transform());
    copy->setUserInteractionEnabled(false);
    return copy;
}

// The two fades run one after the other, so the end copy is opaque before the start copy begins to
// go and no gap shows between them. With t = 0.4 the first takes 0.04 s and the second 0.02 s; for
// the rest of the move only the end copy is seen.
void IDTranslationScaleTransitionAnimator::crossFade(const std::shared_ptr<UIView>& starting,
                                                     const std::shared_ptr<UIView>& ending, double t) {
    UIView::animateWithDuration(
        t * animationDurationEndingViewFadeInRatio, 0, kOptions,
        [ending] {
            if (ending)
                ending->setAlpha(1);
        },
        [fadeOut = t * animationDurationStartingViewFadeOutRatio, starting](bool) {
            UIView::animateWithDuration(
                fadeOut, 0, kOptions,
                [starting] {
                    if (starting)
                        starting->setAlpha(0);
                },
                [starting](bool) {
                    if (starting)
                        starting->removeFromSuperview();
                });
        });
}

void IDTranslationScaleTransitionAnimator::moveCopy(UIViewControllerContextTransitioning& context, UIView& container,
                                                    const std::shared_ptr<UIView>& origin,
                                                    const std::shared_ptr<UIView>& destination,
                                                    const std::function<void()>& alongside,
                                                    const std::function<void(bool cancelled)>& finish) {
    const double t = transitionDuration(context);
    // The copies are made before the real views turn transparent below. A view supplied by the
    // caller is used as it is, in place of a copy.
    auto startCopy = startingViewForAnimation ? startingViewForAnimation : newAnimationViewFromView(origin);
    auto endCopy = endingViewForAnimation ? endingViewForAnimation : newAnimationViewFromView(destination);
    const CGAffineTransform finalTransform =
        destination ? destination->transform() : CGAffineTransform{0, 0, 0, 0, 0, 0};
    const CGPoint start = centerPointForView(origin.get(), container);
    const double endHeight = heightOf(endCopy);
    // This is the factor that shrinks or enlarges the end copy to the start copy's height. From a
    // thumbnail 120 high to a picture 600 high it is 0.2: the end copy starts at 0.2 of its size,
    // and the start copy grows by 1 / 0.2 = 5. If either height is 0 the scale is 0, which also
    // keeps both divisions from dividing by zero.
    const double scale = endHeight > 0 ? heightOf(startCopy) / endHeight : 0;
    if (startCopy) {
        startCopy->setCenter(start);
        container.addSubview(startCopy);
    }
    if (endCopy) {
        endCopy->setTransform(scaled(endCopy->transform(), scale));
        endCopy->setCenter(start);
        endCopy->setAlpha(0);
        container.addSubview(endCopy);
    }
    // Alpha is used and not removal, so the real views keep their place in the hierarchy and the
    // destination's centre can still be converted below.
    if (startingView)
        startingView->setAlpha(0);
    if (endingView)
        endingView->setAlpha(0);
    crossFade(startCopy, endCopy, t);

    const CGPoint end = centerPointForView(destination.get(), container);
    // The completion runs after this call has returned, so it holds the animator and its own copy
    // of the context. shared_from_this requires that a shared_ptr already owns the animator.
    auto self = shared_from_this();
    auto ctx = std::make_shared<UIViewControllerContextTransitioning>(context);
    UIView::animateWithDuration(
        t, 0, zoomingAnimationSpringDamping, 0, kOptions,
        [=] {
            if (endCopy) {
                endCopy->setTransform(finalTransform);
                endCopy->setCenter(end);
            }
            if (startCopy) {
                startCopy->setTransform(scaled(startCopy->transform(), scale > 0 ? 1 / scale : 0));
                startCopy->setCenter(end);
            }
            if (alongside)
                alongside();
        },
        [=](bool) {
            if (endCopy)
                endCopy->removeFromSuperview();
            if (startCopy)
                startCopy->removeFromSuperview();
            // Both real views return to alpha 1, whatever alpha they had before the transition.
            if (self->startingView)
                self->startingView->setAlpha(1);
            if (self->endingView)
                self->endingView->setAlpha(1);
            // The direction's clean-up comes before the context completes, so page visibility and
            // order are settled by then.
            if (finish)
                finish(ctx->transitionWasCancelled());
            finishTransition(*ctx);
        });
}

void IDTranslationScaleTransitionAnimator::animateScaleFadeInTransition(UIViewControllerContextTransitioning& context) {
    const auto scene = sceneOrFinish(context, false);
    if (!scene)
        return;
    const auto container = scene->container;
    const auto from = scene->from;
    const auto to = scene->to;
    auto toView = to->view();
    toView->setFrame(container->bounds());
    // The layout must be done now, because moveCopy reads the size and centre of endingView inside
    // this page; without it they could still belong to an older frame.
    toView->layoutIfNeeded();
    toView->setAlpha(0);
    auto snapshot = from ? IDAnimatedTransition::snapshot(*from) : nullptr;
    std::shared_ptr<UIView> veil;
    if (snapshot) {
        veil = addVeil(*snapshot, 0);
        container->addSubview(snapshot);
    }
    if (toView->superviewPointer() != container.get())
        container->addSubview(toView);
    // From back to front the order is snapshot, browser, moving copies. The copies follow in
    // moveCopy, and raising the browser after that call would hide them.
    container->bringSubviewToFront(toView);
    // The browser's own fade takes 0.4 × 4/9, about 0.18 s of the 0.4 s push.
    UIView::animateWithDuration(transitionDuration(context) * animationDurationFadeRatio,
                                [toView] { toView->setAlpha(1); });
    moveCopy(
        context, *container, startingView, endingView,
        [veil, toView] {
            if (veil)
                veil->setAlpha(1);
            toView->setAlpha(1);
        },
        [from, veil, snapshot](bool) {
            // The page underneath is unhidden whether or not the push was cancelled.
            if (from)
                if (auto v = from->viewIfLoaded())
                    v->setHidden(false);
            if (veil)
                veil->removeFromSuperview();
            if (snapshot)
                snapshot->removeFromSuperview();
        });
}

// The same move with the roles exchanged: the copy leaves from endingView and lands on
// startingView, in 0.8 × 0.4 = 0.32 s.
void IDTranslationScaleTransitionAnimator::animateScaleFadeOutTransition(
    UIViewControllerContextTransitioning& context) {
    const auto scene = sceneOrFinish(context, false);
    if (!scene)
        return;
    const auto container = scene->container;
    const auto from = scene->from;
    const auto to = scene->to;
    auto toView = to->view();
    toView->setFrame(container->bounds());
    if (toView->superviewPointer() != container.get())
        container->addSubview(toView);
    container->bringSubviewToFront(toView);
    // The chat covers the browser from the first frame; the picture shrinks back into its row over it.
    moveCopy(context, *container, endingView, startingView, nullptr, [from, to, toView](bool cancelled) {
        toView->setHidden(false);
        if (!cancelled) {
            // Only a completed pop clears the snapshot stored for the page it returns to.
            IDAnimatedTransition::setSnapshot(*to, nullptr);
            return;
        }
        // A pop given up: the browser is back in front and the chat keeps its picture for the next pop.
        if (auto browserView = from ? from->viewIfLoaded() : nullptr) {
            browserView->setHidden(false);
            browserView->setAlpha(1);
            if (browserView->superviewPointer())
                browserView->superviewPointer()->bringSubviewToFront(browserView);
        }
    });
}
