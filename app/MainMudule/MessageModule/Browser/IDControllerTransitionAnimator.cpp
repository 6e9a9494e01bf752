/*
 * Runs the four page transitions, a fade pair and a slide pair, each with an entering and a
 * leaving half. animateTransition packs the scene into a Run and hands it to enter or leave, which
 * place the views at their starting frames, add them to the container and start one UIView
 * animation. The completion block then undoes temporary hiding, frames and pictures before it
 * calls finishTransition, so that step has to stay last. The blocks capture shared pointers by
 * value, which keeps views and context alive until the animation ends.
 */
#include "MainMudule/MessageModule/Browser/IDControllerTransitionAnimator.h"

#include "uikit/views/UIViewAnimation.h"

namespace {

CGRect moved(CGRect r, double dx, double dy) {
    return CGRectMake(r.origin.x + dx, r.origin.y + dy, r.size.width, r.size.height);
}

} // namespace

IDTwoWayTransitionAnimator::IDTwoWayTransitionAnimator(const std::shared_ptr<UIViewController>& from,
                                                       const std::shared_ptr<UIViewController>& to, bool enter)
    : IDAnimatedTransitoning(from, to, 0.25), isEnterIn(enter) {}

void IDTwoWayTransitionAnimator::animateTransition(UIViewControllerContextTransitioning& context) {
    const auto scene = sceneOrFinish(context);
    if (!scene)
        return;
    // The completion blocks run after this call has returned, so they hold a shared copy of the
    // context instead of the caller's reference.
    const Run run{std::make_shared<UIViewControllerContextTransitioning>(context),
                  scene->container,
                  scene->from->view(),
                  scene->to->view(),
                  scene->from,
                  scene->to,
                  scene->container->bounds()};
    if (isEnterIn)
        enter(run);
    else
        leave(run);
}

void IDFadeTransitionAnimator::enter(const Run& run) {
    const auto container = run.container, fromView = run.fromView, toView = run.toView;
    const auto ctx = run.context;
    const CGRect final = run.final;
    const double w = final.size.width;
    auto snapshot = IDAnimatedTransition::snapshot(*run.from);
    std::shared_ptr<UIView> overlay;
    if (snapshot) {
        overlay = addVeil(*snapshot, 0);
        container->addSubview(snapshot);
    }
    // The live old view is hidden so that only its picture is seen moving; the completion block
    // shows it again, whether or not the transition was cancelled.
    fromView->setHidden(true);
    toView->setFrame(moved(final, w, 0));
    container->addSubview(toView);
    UIView::animateWithDuration(
        duration, 0, UIViewAnimationOptionCurveEaseOut,
        [=] {
            if (overlay)
                overlay->setAlpha(1);
            // The old screen travels half as far as the new page: in a container 390 wide the page
            // goes from x = 390 to 0 while the picture goes from 0 to -195, when the old view's
            // frame starts at 0.
            if (snapshot)
                snapshot->setFrame(moved(fromView->frame(), -w / 2, 0));
            toView->setFrame(final);
        },
        [=](bool) {
            fromView->setHidden(false);
            if (overlay)
                overlay->removeFromSuperview();
            if (snapshot)
                snapshot->removeFromSuperview();
            finishTransition(*ctx);
        });
}

void IDFadeTransitionAnimator::leave(const Run& run) {
    const auto container = run.container, fromView = run.fromView, toView = run.toView;
    const auto ctx = run.context;
    const auto to = run.to;
    // Both frames are read before anything moves; the completion block needs fromFrame to put the
    // leaving view back.
    const CGRect fromFrame = fromView->frame(), toFrame = run.final;
    const double w = toFrame.size.width;
    auto leaving = IDAnimatedTransition::snapshot(*run.from);
    auto below = IDAnimatedTransition::snapshot(*to);
    std::shared_ptr<UIView> overlay;
    if (leaving)
        leaving->setFrame(fromFrame);
    if (below) {
        below->setFrame(moved(toFrame, -w / 2, 0));
        overlay = addVeil(*below, 1);
    }
    // Both live views stay hidden during the run and only their pictures move, so toView can take
    // its final frame at once without being seen.
    toView->setHidden(true);
    fromView->setHidden(true);
    toView->setFrame(toFrame);
    container->addSubview(toView);
    // Stacking order matters: the picture of the screen below goes to the very back, and the
    // leaving picture is added last so that it slides away on top.
    if (below) {
        container->addSubview(below);
        container->sendSubviewToBack(below);
    }
    if (leaving)
        container->addSubview(leaving);
    UIView::animateWithDuration(
        duration, 0, UIViewAnimationOptionCurveLinear,
        [=] {
            if (overlay)
                overlay->setAlpha(0);
            if (below)
                below->setFrame(toFrame);
            if (leaving)
                leaving->setFrame(moved(toFrame, w, 0));
        },
        [=](bool) {
            fromView->setFrame(fromFrame);
            toView->setHidden(false);
            for (const auto& v : {leaving, below, overlay})
                if (v)
                    v->removeFromSuperview();
            // After a cancelled return the member is still on the old page, so its view is shown
            // again and the stored picture of the target is kept for the next try. After a
            // completed one that picture has served its purpose and is dropped.
            if (ctx->transitionWasCancelled())
                fromView->setHidden(false);
            else
                IDAnimatedTransition::setSnapshot(*to, nullptr);
            finishTransition(*ctx);
        });
}

void IDSlideFromBottomTransitionAnimator::enter(const Run& run) {
    const auto toView = run.toView;
    const auto ctx = run.context;
    const CGRect final = run.final;
    // Starts exactly one container height down: with a height of 844 the page's top edge is at y =
    // 844, just out of sight.
    toView->setFrame(moved(final, 0, final.size.height));
    run.container->addSubview(toView);
    UIView::animateWithDuration(
        duration, 0, UIViewAnimationOptionCurveEaseIn, [=] { toView->setFrame(final); },
        [=](bool) { finishTransition(*ctx); });
}

void IDSlideFromBottomTransitionAnimator::leave(const Run& run) {
    const auto fromView = run.fromView, toView = run.toView;
    const auto ctx = run.context;
    const CGRect final = run.final;
    fromView->setFrame(final);
    toView->setFrame(final);
    run.container->addSubview(toView);
    // The screen returned to must lie behind the sinking page, or it would cover the animation
    // from the first frame.
    run.container->sendSubviewToBack(toView);
    UIView::animateWithDuration(
        duration, 0, UIViewAnimationOptionCurveEaseOut, [=] { fromView->setFrame(moved(final, 0, final.size.height)); },
        [=](bool) {
            // Undoes the downward shift even when cancelled; otherwise the page that stays would
            // remain below the bottom edge.
            fromView->setFrame(final);
            finishTransition(*ctx);
        });
}

std::shared_ptr<IDAnimatedTransitoning>
IDControllerTransitionAnimator::animatorWithTransitionOperation(std::int64_t operation,
                                                                const std::shared_ptr<UIViewController>& from,
                                                                const std::shared_ptr<UIViewController>& to) {
    // The odd code of each pair enters and the even one leaves: 4 gives a slide animator whose
    // isEnterIn is false, because 4 == 3 fails.
    switch (operation) {
        case 1:
        case 2:
            return std::make_shared<IDFadeTransitionAnimator>(from, to, operation == 1);
        case 3:
        case 4:
            return std::make_shared<IDSlideFromBottomTransitionAnimator>(from, to, operation == 3);
        default:
            return nullptr;
    }
}
