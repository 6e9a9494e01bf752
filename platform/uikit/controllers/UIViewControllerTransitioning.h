// Custom transitions between controllers: an animator says how long a transition takes and runs it in a
// context, which it must complete (completeTransition) for the container to finish the life cycle. Also the
// context our containers pass, and the interaction drivers that steer a transition by a fraction and then finish
// or cancel it. Main thread only.
//
// Copies of a context share one state: whichever copy completes first ends the transition, later completions do
// nothing, and all of them read the same interactive, cancelled and fraction values.
//
// Interactive transitions (UIPercentDrivenInteractiveTransition): the container hands the context to the driver
// instead of calling the animator. Our view animations apply their end state at once and only complete on the
// clock, so there is nothing to scrub while the fraction changes: the driver records it, and runs the animator when
// the interaction ends, after finishing or cancelling the context. A cancelled transition is one the animator
// completes with `false` (it reads transitionWasCancelled); the container then puts its controllers and views
// back as they were before the transition.
#pragma once

#include <functional>
#include <memory>

class UIView;
class UIViewController;
class UIViewControllerAnimatedTransitioning;

class UIViewControllerContextTransitioning {
public:
    UIViewControllerContextTransitioning(std::shared_ptr<UIView> container, std::shared_ptr<UIViewController> from,
                                         std::shared_ptr<UIViewController> to, bool animated,
                                         std::function<void(bool)> done)
        : container_(std::move(container)), from_(std::move(from)), to_(std::move(to)), animated_(animated),
          state_(std::make_shared<State>()) {
        state_->done = std::move(done);
    }
    std::shared_ptr<UIView> containerView() const { return container_; }
    std::shared_ptr<UIViewController> fromViewController() const { return from_; }
    std::shared_ptr<UIViewController> toViewController() const { return to_; }
    bool isAnimated() const { return animated_; }
    // Ends the transition (once; later calls do nothing). `didComplete` false: the transition was cancelled.
    void completeTransition(bool didComplete) {
        if (state_->completed)
            return;
        state_->completed = true;
        auto done = std::move(state_->done);
        state_->done = nullptr;
        if (done)
            done(didComplete);
    }
    bool hasCompleted() const { return state_->completed; }

    // Interaction. A context made for a driver is interactive until the driver finishes or cancels it.
    bool isInteractive() const { return state_->interactive; }
    void setInteractive(bool interactive) { state_->interactive = interactive; }
    bool transitionWasCancelled() const { return state_->cancelled; }
    double percentComplete() const { return state_->percent; }
    void updateInteractiveTransition(double percent) { state_->percent = percent; }
    // Both end the interaction; cancelling marks the transition as cancelled for the animator to read.
    void finishInteractiveTransition() { state_->interactive = false; }
    void cancelInteractiveTransition() {
        state_->interactive = false;
        state_->cancelled = true;
    }
    // The animator the container chose, which a driver runs when the interaction ends.
    std::shared_ptr<UIViewControllerAnimatedTransitioning> animator() const { return state_->animator.lock(); }
    void setAnimator(const std::shared_ptr<UIViewControllerAnimatedTransitioning>& a) { state_->animator = a; }

private:
    struct State {
        std::function<void(bool)> done;
        bool completed = false, interactive = false, cancelled = false;
        double percent = 0;
        std::weak_ptr<UIViewControllerAnimatedTransitioning> animator; // the container keeps it alive
    };
    std::shared_ptr<UIView> container_;
    std::shared_ptr<UIViewController> from_, to_;
    bool animated_;
    std::shared_ptr<State> state_;
};

class UIViewControllerAnimatedTransitioning {
public:
    virtual ~UIViewControllerAnimatedTransitioning() = default;
    virtual double transitionDuration(UIViewControllerContextTransitioning&) { return 0.35; }
    virtual void animateTransition(UIViewControllerContextTransitioning& context) = 0;
};

class UIViewControllerInteractiveTransitioning {
public:
    virtual ~UIViewControllerInteractiveTransitioning() = default;
    // The container starts the transition through the driver, which keeps the context until it ends.
    virtual void startInteractiveTransition(const std::shared_ptr<UIViewControllerContextTransitioning>& context) = 0;
};

// A driver steered by a fraction: update with the share done (clamped to 0..1, not-a-number counting as 0), then
// finish or cancel once. Calls before the container started the transition are kept and applied when it starts;
// calls after the end do nothing. Made with std::make_shared.
class UIPercentDrivenInteractiveTransition : public UIViewControllerInteractiveTransitioning {
public:
    double percentComplete() const { return percent_; }
    // The animator's duration, or 0 before the transition started.
    double duration() const;
    bool isFinished() const { return ending_ == Ending::finished; }
    bool isCancelled() const { return ending_ == Ending::cancelled; }

    void startInteractiveTransition(const std::shared_ptr<UIViewControllerContextTransitioning>& context) override;
    void updateInteractiveTransition(double percent);
    void finishInteractiveTransition();
    void cancelInteractiveTransition();

private:
    enum class Ending { none, finished, cancelled };
    void end(Ending ending);
    void runAnimator();

    std::shared_ptr<UIViewControllerContextTransitioning> context_;
    std::shared_ptr<UIViewControllerAnimatedTransitioning> animator_;
    double percent_ = 0;
    Ending ending_ = Ending::none;
};
