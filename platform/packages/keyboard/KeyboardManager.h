// Keeps the text input being edited clear of the keyboard: when the keyboard comes up and would cover the
// input, the scroll view holding the input (if any) scrolls it up, with the part the keyboard covers added below
// its content, and only what that cannot do moves the window's top content view (the root controller's view, or
// what is presented over it) up, so that the input's bottom sits keyboardDistanceFromTextField above the keyboard;
// both go back (the scroll view to where it was) when the keyboard goes. With shouldResignOnTouchOutside, a tap anywhere outside a text input ends editing. Switched off, it does
// nothing and puts a moved view back.
//
// One process-wide manager (shared), main thread only; it listens to the keyboard notifications.
#pragma once

#include "uikit/views/UIScrollView.h"
#include "uikit/views/UITapGestureRecognizer.h"
#include "uikit/views/UIView.h"

class UIWindow;

class KeyboardManager {
public:
    static KeyboardManager& shared();

    bool enable() const { return enabled_; }
    void setEnable(bool e);
    double keyboardDistanceFromTextField = 10;
    bool shouldResignOnTouchOutside() const { return resignOnTouchOutside_; }
    void setShouldResignOnTouchOutside(bool r) { resignOnTouchOutside_ = r; }

    // The view moved up now (nullptr when none) and by how much.
    std::shared_ptr<UIView> movedView() const { return moved_.lock(); }
    double movedDistance() const { return distance_; }

private:
    KeyboardManager();
    void keyboardWillShow(CGRect keyboard);
    void keyboardWillHide();
    void restore();
    // Scrolls the input's scroll view by up to `needed` points (the view above is moved by `moved`); answers how far.
    double scrollInputClear(UIView& input, const UIView* movable, UIWindow& window, CGRect keyboard, double moved,
                            double needed);
    void restoreScrollInset();
    void installTapOutside(UIView& window);

    bool enabled_ = true;
    bool resignOnTouchOutside_ = false;
    std::weak_ptr<UIView> moved_;
    double distance_ = 0;
    std::weak_ptr<UIScrollView> scrolled_; // the scroll view given room below its content, and its own inset
    double savedBottomInset_ = 0;
    CGPoint savedOffset_{0, 0}; // where it was scrolled before the keyboard came
    std::shared_ptr<UITapGestureRecognizer> tap_;
    std::shared_ptr<UIGestureRecognizerDelegate> tapDelegate_;
    std::shared_ptr<int> observerOwner_ = std::make_shared<int>(0);
};
