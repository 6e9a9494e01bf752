// Custom transitions between controllers: an animator says how long a transition takes and runs it in a
// context, which it must complete (completeTransition) for the container to finish the life cycle. Also the
// context our containers pass. Main thread only.
#pragma once

#include <functional>
#include <memory>

class UIView;
class UIViewController;

class UIViewControllerContextTransitioning {
public:
    UIViewControllerContextTransitioning(std::shared_ptr<UIView> container, std::shared_ptr<UIViewController> from,
                                         std::shared_ptr<UIViewController> to, bool animated,
                                         std::function<void(bool)> done)
        : container_(std::move(container)), from_(std::move(from)), to_(std::move(to)), animated_(animated),
          done_(std::move(done)) {}
    std::shared_ptr<UIView> containerView() const { return container_; }
    std::shared_ptr<UIViewController> fromViewController() const { return from_; }
    std::shared_ptr<UIViewController> toViewController() const { return to_; }
    bool isAnimated() const { return animated_; }
    // Ends the transition (once; later calls do nothing).
    void completeTransition(bool didComplete) {
        if (!done_)
            return;
        auto done = std::move(done_);
        done_ = nullptr;
        done(didComplete);
    }

private:
    std::shared_ptr<UIView> container_;
    std::shared_ptr<UIViewController> from_, to_;
    bool animated_;
    std::function<void(bool)> done_;
};

class UIViewControllerAnimatedTransitioning {
public:
    virtual ~UIViewControllerAnimatedTransitioning() = default;
    virtual double transitionDuration(UIViewControllerContextTransitioning&) { return 0.35; }
    virtual void animateTransition(UIViewControllerContextTransitioning& context) = 0;
};
