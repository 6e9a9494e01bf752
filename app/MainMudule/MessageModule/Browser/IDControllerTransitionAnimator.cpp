#include "MainMudule/MessageModule/Browser/IDControllerTransitionAnimator.h"

#include "uikit/UIViewAnimation.h"

namespace {

CGRect moved(CGRect r, double dx, double dy) {
    return CGRectMake(r.origin.x + dx, r.origin.y + dy, r.size.width, r.size.height);
}

void finish(const std::shared_ptr<UIViewControllerContextTransitioning>& ctx) {
    ctx->completeTransition(true);
    if (auto to = ctx->toViewController())
        if (auto* nav = to->navigationController())
            IDNavigationControllerDelegate::restoreTouches(*nav);
}

} // namespace

IDFadeTransitionAnimator::IDFadeTransitionAnimator(const std::shared_ptr<UIViewController>& from,
                                                   const std::shared_ptr<UIViewController>& to, bool enter)
    : isEnterIn(enter) {
    duration = 0.25;
    fromViewController = from;
    toViewController = to;
}

void IDFadeTransitionAnimator::animateTransition(UIViewControllerContextTransitioning& context) {
    auto container = context.containerView();
    auto from = context.fromViewController();
    auto to = context.toViewController();
    auto ctx = std::make_shared<UIViewControllerContextTransitioning>(context);
    if (!container || !from || !to) {
        finish(ctx);
        return;
    }
    auto fromView = from->view(), toView = to->view();
    const CGRect final = container->bounds();
    const double w = final.size.width;
    if (isEnterIn) {
        auto snapshot = IDAnimatedTransition::snapshot(*from);
        std::shared_ptr<UIView> overlay;
        if (snapshot) {
            overlay = UIView::create(snapshot->bounds());
            overlay->setAlpha(0);
            overlay->setBackgroundColor(UIColor::colorWithWhite(0, 0.2));
            snapshot->addSubview(overlay);
            container->addSubview(snapshot);
        }
        fromView->setHidden(true);
        toView->setFrame(moved(final, w, 0));
        container->addSubview(toView);
        UIView::animateWithDuration(
            duration, 0, UIViewAnimationOptionCurveEaseOut,
            [=] {
                if (overlay)
                    overlay->setAlpha(1);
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
                finish(ctx);
            });
        return;
    }
    const CGRect fromFrame = fromView->frame(), toFrame = final;
    auto leaving = IDAnimatedTransition::snapshot(*from);
    auto below = IDAnimatedTransition::snapshot(*to);
    std::shared_ptr<UIView> overlay;
    if (leaving)
        leaving->setFrame(fromFrame);
    if (below) {
        below->setFrame(moved(toFrame, -w / 2, 0));
        overlay = UIView::create(below->bounds());
        overlay->setBackgroundColor(UIColor::colorWithWhite(0, 0.2));
        below->addSubview(overlay);
    }
    toView->setHidden(true);
    fromView->setHidden(true);
    toView->setFrame(toFrame);
    container->addSubview(toView);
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
            IDAnimatedTransition::setSnapshot(*to, nullptr);
            finish(ctx);
        });
}

IDSlideFromBottomTransitionAnimator::IDSlideFromBottomTransitionAnimator(const std::shared_ptr<UIViewController>& from,
                                                                         const std::shared_ptr<UIViewController>& to,
                                                                         bool enter)
    : isEnterIn(enter) {
    duration = 0.25;
    fromViewController = from;
    toViewController = to;
}

void IDSlideFromBottomTransitionAnimator::animateTransition(UIViewControllerContextTransitioning& context) {
    auto container = context.containerView();
    auto from = context.fromViewController();
    auto to = context.toViewController();
    auto ctx = std::make_shared<UIViewControllerContextTransitioning>(context);
    if (!container || !from || !to) {
        finish(ctx);
        return;
    }
    auto fromView = from->view(), toView = to->view();
    const CGRect final = container->bounds();
    const double h = final.size.height;
    if (isEnterIn) {
        toView->setFrame(moved(final, 0, h));
        container->addSubview(toView);
        UIView::animateWithDuration(
            duration, 0, UIViewAnimationOptionCurveEaseIn, [=] { toView->setFrame(final); },
            [=](bool) { finish(ctx); });
        return;
    }
    fromView->setFrame(final);
    toView->setFrame(final);
    container->addSubview(toView);
    container->sendSubviewToBack(toView);
    UIView::animateWithDuration(
        duration, 0, UIViewAnimationOptionCurveEaseOut, [=] { fromView->setFrame(moved(final, 0, h)); },
        [=](bool) {
            fromView->setFrame(final);
            finish(ctx);
        });
}

std::shared_ptr<IDAnimatedTransitoning>
IDControllerTransitionAnimator::animatorWithTransitionOperation(std::int64_t operation,
                                                                const std::shared_ptr<UIViewController>& from,
                                                                const std::shared_ptr<UIViewController>& to) {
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
