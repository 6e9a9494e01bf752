// The pan driver: from the pan's phases to a transition that finishes or cancels.
#include "MainMudule/MessageModule/Browser/IDSwipeInteractionAnimator.h"

#include "foundation/Contract.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/views/UIPanGestureRecognizer.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<IDSwipeInteractionAnimator>
IDSwipeInteractionAnimator::interactionControllerWithViewController(const std::shared_ptr<UIViewController>& page) {
    // make puts the driver into a shared_ptr before it runs initWithViewController, because
    // preparing the recogniser calls shared_from_this, which must not happen inside a constructor.
    return make<IDSwipeInteractionAnimator>(page);
}

IDSwipeInteractionAnimator::~IDSwipeInteractionAnimator() {
    // The page's view may outlive the driver: its recogniser then stays but drives nothing.
    if (panGestureRecognizer_)
        if (auto view = panGestureRecognizer_->view())
            view->removeGestureRecognizer(panGestureRecognizer_.get());
}

void IDSwipeInteractionAnimator::initWithViewController(const std::shared_ptr<UIViewController>& page) {
    viewController_ = page;
    // Without a page no recogniser is made; enable() then answers false and setEnable has no
    // effect.
    if (page)
        prepareGestureRecognizerInView(*page->view());
}

void IDSwipeInteractionAnimator::prepareGestureRecognizerInView(UIView& view) {
    panGestureRecognizer_ = std::make_shared<UIPanGestureRecognizer>();
    // The driver owns the recogniser, so a strong capture in the handler would close a cycle and
    // keep both alive.
    std::weak_ptr<IDSwipeInteractionAnimator> weak = weak_from_this();
    panGestureRecognizer_->addTarget(shared_from_this(), [weak](UIGestureRecognizer& g) {
        if (auto driver = weak.lock())
            driver->handlePanGestureRecognizer(static_cast<UIPanGestureRecognizer&>(g));
    });
    panGestureRecognizer_->delegate = std::static_pointer_cast<UIGestureRecognizerDelegate>(shared_from_this());
    view.addGestureRecognizer(panGestureRecognizer_);
}

bool IDSwipeInteractionAnimator::enable() const {
    return panGestureRecognizer_ && panGestureRecognizer_->isEnabled();
}

void IDSwipeInteractionAnimator::setEnable(bool enable) {
    if (panGestureRecognizer_)
        panGestureRecognizer_->setEnabled(enable);
}

IDInteractionController::Transition IDSwipeInteractionAnimator::requireInteractiveTransition() {
    return std::make_shared<UIPercentDrivenInteractiveTransition>();
}

std::optional<bool> IDSwipeInteractionAnimator::gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) {
    if (&recognizer != panGestureRecognizer_.get() || !allowSwipe_)
        return false;
    auto page = viewController();
    const UIView* view = page ? page->viewIfLoaded().get() : nullptr;
    // Location and velocity are both measured in the page's view, the same space fractionOf uses
    // later.
    return allowSwipe_(recognizer.locationInView(view), panGestureRecognizer_->velocityInView(view)) != 0;
}

void IDSwipeInteractionAnimator::handlePanGestureRecognizer(UIPanGestureRecognizer& pan) {
    QUILLORY_ASSERT_MAIN_THREAD();
    switch (pan.state()) {
        case UIGestureRecognizerState::began:
            return panBegan();
        case UIGestureRecognizerState::changed:
            return panChanged(pan);
        case UIGestureRecognizerState::ended:
        // A cancelled pan is judged by its progress just like an ended one: interrupted at 0.4 it
        // still finishes.
        case UIGestureRecognizerState::cancelled:
            return panEnded(pan);
        default:
            return;
    }
}

// Without a progress callback the share is 1, so such a pan finishes on release however short it
// was.
double IDSwipeInteractionAnimator::fractionOf(UIPanGestureRecognizer& pan) const {
    if (!progress_)
        return 1;
    auto page = viewController();
    const UIView* view = page ? page->viewIfLoaded().get() : nullptr;
    const double p = progress_(pan.locationInView(view), pan.translationInView(view), pan.velocityInView(view));
    // Not-a-number is caught first because clamp would pass it through. Otherwise 1.7 becomes 1
    // and -0.2 becomes 0.
    return std::isnan(p) ? 0 : std::clamp(p, 0.0, 1.0);
}

void IDSwipeInteractionAnimator::panBegan() {
    // The flag and the transition object are in place before begin_ runs, so a transition started
    // from there finds both.
    interactionInProgress_ = true;
    interactiveTransition_ = requireInteractiveTransition();
    // Kept for the call: begin may start a transition that reads this driver.
    auto keep = shared_from_this();
    if (begin_)
        begin_(interactiveTransition_);
}

void IDSwipeInteractionAnimator::panChanged(UIPanGestureRecognizer& pan) {
    if (!interactiveTransition_)
        return;
    const double p = fractionOf(pan);
    // The local copy keeps the object alive for the last call even if update_ leads to the member
    // being dropped.
    auto transition = interactiveTransition_;
    if (update_)
        update_(transition, p);
    transition->updateInteractiveTransition(p);
}

void IDSwipeInteractionAnimator::panEnded(UIPanGestureRecognizer& pan) {
    // The member is emptied before the callbacks, so interactiveTransition() is already null when
    // end_ runs, while interactionInProgress() stays true until end_ has returned. An end with no
    // transition under way just clears the flag.
    auto transition = std::move(interactiveTransition_);
    interactiveTransition_.reset();
    if (!transition) {
        interactionInProgress_ = false;
        return;
    }
    const bool finished = fractionOf(pan) > kFinishThreshold;
    auto keep = shared_from_this();
    if (finished)
        transition->finishInteractiveTransition();
    else
        transition->cancelInteractiveTransition();
    if (end_)
        end_(transition, finished);
    interactionInProgress_ = false;
}
