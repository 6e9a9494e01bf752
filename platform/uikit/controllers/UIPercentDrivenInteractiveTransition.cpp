// The fraction-driven interaction: it keeps the context, records the fraction and runs the animator at the end.
#include "foundation/Contract.h"
#include "uikit/controllers/UIViewControllerTransitioning.h"

#include <algorithm>
#include <cmath>

double UIPercentDrivenInteractiveTransition::duration() const {
    return animator_ && context_ ? animator_->transitionDuration(*context_) : 0;
}

void UIPercentDrivenInteractiveTransition::startInteractiveTransition(
    const std::shared_ptr<UIViewControllerContextTransitioning>& context) {
    QUILLORY_ASSERT_MAIN_THREAD();
    if (!context || context_)
        return;
    context_ = context;
    animator_ = context->animator();
    context_->setInteractive(true);
    context_->updateInteractiveTransition(percent_);
    // An interaction that ended before the container got here ends its transition now.
    if (ending_ != Ending::none)
        runAnimator();
}

void UIPercentDrivenInteractiveTransition::updateInteractiveTransition(double percent) {
    if (ending_ != Ending::none)
        return;
    percent_ = std::isnan(percent) ? 0 : std::clamp(percent, 0.0, 1.0);
    if (context_)
        context_->updateInteractiveTransition(percent_);
}

void UIPercentDrivenInteractiveTransition::finishInteractiveTransition() {
    end(Ending::finished);
}

void UIPercentDrivenInteractiveTransition::cancelInteractiveTransition() {
    end(Ending::cancelled);
}

void UIPercentDrivenInteractiveTransition::end(Ending ending) {
    QUILLORY_ASSERT_MAIN_THREAD();
    if (ending_ != Ending::none)
        return;
    ending_ = ending;
    if (context_)
        runAnimator();
}

void UIPercentDrivenInteractiveTransition::runAnimator() {
    auto context = std::move(context_);
    auto animator = std::move(animator_);
    if (ending_ == Ending::finished)
        context->finishInteractiveTransition();
    else
        context->cancelInteractiveTransition();
    // A transition the container already ended by hand (a push over it) has nothing left to animate.
    if (context->hasCompleted())
        return;
    if (animator)
        animator->animateTransition(*context);
    else
        context->completeTransition(ending_ == Ending::finished);
}
