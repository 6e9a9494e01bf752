// IDSwipeInteractionAnimator: the pan driver. It puts a pan recogniser on its page's view; the pan may begin only
// when allowSwipe is set and answers non-zero for the pan's location and velocity in the page's view. The pan's
// phases drive the interaction (handlePanGestureRecognizer):
//   began              -> interactionInProgress, a new transition object, begin(transition)
//   changed            -> p = progress(location, translation, velocity) or 1 without a callback, clamped to 0..1
//                         (not-a-number counts as 0); update(transition, p); the transition object takes p
//   ended / cancelled  -> p as above; finished = p > 0.25 (exactly 0.25 cancels); finish or cancel the transition
//                         object; end(transition, finished); the object is dropped, the interaction over
//
// Main thread only. Made with interactionControllerWithViewController (the page is held weakly; the recogniser
// lives on the page's view, which holds it).
#pragma once

#include "MainMudule/MessageModule/Browser/IDInteractionController.h"
#include "uikit/views/UIGestureRecognizer.h"

class UIPanGestureRecognizer;

class IDSwipeInteractionAnimator : public IDInteractionController,
                                   public UIGestureRecognizerDelegate,
                                   public std::enable_shared_from_this<IDSwipeInteractionAnimator> {
public:
    static constexpr double kFinishThreshold = 0.25;
    static std::shared_ptr<IDSwipeInteractionAnimator>
    interactionControllerWithViewController(const std::shared_ptr<UIViewController>& page);
    ~IDSwipeInteractionAnimator() override;

    std::shared_ptr<UIViewController> viewController() const override { return viewController_.lock(); }
    Transition interactiveTransition() const override { return interactiveTransition_; }
    bool interactionInProgress() const override { return interactionInProgress_; }
    bool enable() const override;
    void setEnable(bool enable) override;
    void setAllowSwipe(AllowSwipe callback) override { allowSwipe_ = std::move(callback); }
    void setProgress(Progress callback) override { progress_ = std::move(callback); }
    void setBegin(Begin callback) override { begin_ = std::move(callback); }
    void setEnd(End callback) override { end_ = std::move(callback); }
    void setUpdate(Update callback) override { update_ = std::move(callback); }
    Transition requireInteractiveTransition() override;

    const std::shared_ptr<UIPanGestureRecognizer>& panGestureRecognizer() const { return panGestureRecognizer_; }
    void handlePanGestureRecognizer(UIPanGestureRecognizer& pan);
    std::optional<bool> gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) override;

protected:
    IDSwipeInteractionAnimator() = default;
    // Stores the page and puts the recogniser on its view; subclasses add their callbacks after it.
    virtual void initWithViewController(const std::shared_ptr<UIViewController>& page);
    template <class Driver>
    static std::shared_ptr<Driver> make(const std::shared_ptr<UIViewController>& page) {
        std::shared_ptr<Driver> driver(new Driver);
        driver->initWithViewController(page);
        return driver;
    }

private:
    void prepareGestureRecognizerInView(UIView& view);
    // The pan's share done, clamped.
    double fractionOf(UIPanGestureRecognizer& pan) const;
    void panBegan();
    void panChanged(UIPanGestureRecognizer& pan);
    void panEnded(UIPanGestureRecognizer& pan);

    bool interactionInProgress_ = false;
    AllowSwipe allowSwipe_;
    Progress progress_;
    Begin begin_;
    End end_;
    Update update_;
    std::weak_ptr<UIViewController> viewController_;
    std::shared_ptr<UIPanGestureRecognizer> panGestureRecognizer_;
    Transition interactiveTransition_;
};
