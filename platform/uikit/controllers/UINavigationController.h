// A navigation container: a stack of controllers with a bar on top. Push, pop, pop to, pop to root and setting
// the stack run the life cycle of the controllers that leave and enter the screen (will-disappear/will-appear at
// once, did-disappear/did-appear when the transition ends: at once unanimated, after kTransitionDuration on the
// clock when animated, or when a delegate's animator completes its context). A transition asked for while one
// runs first finishes the running one. The bar can be hidden per page; the interactive pop gesture (a pan from
// the left edge, or from anywhere when interactivePopFromAnywhere is set) pops the top controller.
//
// Interactive transitions: for an animated change on screen the delegate may answer an interaction driver for
// the animator in use (its own, or the standard one when it offers none); the context then goes to the driver,
// which finishes or cancels it (UIViewControllerTransitioning.h). The stack reads as changed from the start. A
// cancelled transition puts everything back: the stack as before, the pages that were entering leave again (their
// views out, no longer children), the page that was leaving is on top with its view in place, the appearance
// calls are reversed, and the delegate hears no didShow. Finishing the transition by hand (a push over it)
// completes it.
//
// Main thread only. The container owns its controllers (as children); the delegate is weak.
#pragma once

#include "uikit/controllers/UIViewController.h"
#include "uikit/controllers/UIViewControllerTransitioning.h"
#include "uikit/controls/UINavigationBar.h"
#include "uikit/views/UIScreenEdgePanGestureRecognizer.h"

enum class UINavigationControllerOperation { none, push, pop };

class UINavigationController;

class UINavigationControllerDelegate {
public:
    virtual ~UINavigationControllerDelegate() = default;
    virtual void willShowViewController(UINavigationController&, UIViewController&, bool /*animated*/) {}
    virtual void didShowViewController(UINavigationController&, UIViewController&, bool /*animated*/) {}
    virtual std::shared_ptr<UIViewControllerAnimatedTransitioning>
    animationControllerForOperation(UINavigationController&, UINavigationControllerOperation,
                                    UIViewController& /*from*/, UIViewController& /*to*/) {
        return nullptr;
    }
    // A driver for an interactive transition run by `animator`; none runs it on the clock.
    virtual std::shared_ptr<UIViewControllerInteractiveTransitioning>
    interactionControllerForAnimationController(UINavigationController&, UIViewControllerAnimatedTransitioning&) {
        return nullptr;
    }
};

class UINavigationController : public UIViewController {
public:
    UINavigationController() = default;
    // Call initWithRootViewController after making the container (it needs its shared self).
    static std::shared_ptr<UINavigationController> create(const std::shared_ptr<UIViewController>& root);
    void initWithRootViewController(const std::shared_ptr<UIViewController>& root);
    const char* className() const override { return "UINavigationController"; }

    const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return stack_; }
    std::shared_ptr<UIViewController> topViewController() const { return stack_.empty() ? nullptr : stack_.back(); }
    // The top controller, or what it presents.
    std::shared_ptr<UIViewController> visibleViewController() const;

    virtual void pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated);
    // The popped controller, or nullptr when only the root is left.
    virtual std::shared_ptr<UIViewController> popViewControllerAnimated(bool animated);
    // The controllers popped (above `controller`); empty when it is not in the stack.
    std::vector<std::shared_ptr<UIViewController>>
    popToViewController(const std::shared_ptr<UIViewController>& controller, bool animated);
    std::vector<std::shared_ptr<UIViewController>> popToRootViewControllerAnimated(bool animated);
    virtual void setViewControllers(const std::vector<std::shared_ptr<UIViewController>>& controllers, bool animated);
    bool isTransitioning() const { return transitionEnd_ != nullptr; }
    // Ends a running transition now.
    void finishTransition();

    const std::shared_ptr<UINavigationBar>& navigationBar();
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated);
    const std::shared_ptr<UIScreenEdgePanGestureRecognizer>& interactivePopGestureRecognizer();
    bool interactivePopFromAnywhere = false;
    std::weak_ptr<UINavigationControllerDelegate> delegate;

    bool shouldAutomaticallyForwardAppearanceMethods() const override { return false; }
    std::shared_ptr<UIViewController> childViewControllerForStatusBarStyle() const override {
        return topViewController();
    }
    std::shared_ptr<UIViewController> childViewControllerForStatusBarHidden() const override {
        return topViewController();
    }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void transition(const std::shared_ptr<UIViewController>& from, const std::shared_ptr<UIViewController>& to,
                    UINavigationControllerOperation op, bool animated,
                    std::vector<std::shared_ptr<UIViewController>> removed,
                    std::vector<std::shared_ptr<UIViewController>> before);
    void runAnimated(const std::shared_ptr<UIViewController>& from, const std::shared_ptr<UIViewController>& to,
                     UINavigationControllerOperation op, const std::function<void(bool completed)>& end);
    // The end of a cancelled transition: the stack `before` comes back (see the header's paragraph).
    void undoTransition(const std::shared_ptr<UIViewController>& from, const std::shared_ptr<UIViewController>& to,
                        bool animated, const std::vector<std::shared_ptr<UIViewController>>& before);
    void install(const std::shared_ptr<UIViewController>& controller);
    void updateBar();
    CGRect contentFrame();

    std::vector<std::shared_ptr<UIViewController>> stack_;
    std::shared_ptr<UINavigationBar> bar_;
    bool barHidden_ = false;
    std::shared_ptr<UIScreenEdgePanGestureRecognizer> popGesture_;
    std::shared_ptr<UIGestureRecognizerDelegate> popGestureDelegate_;
    std::function<void()> transitionEnd_;
};
