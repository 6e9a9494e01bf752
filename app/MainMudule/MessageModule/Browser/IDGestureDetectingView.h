// IDGestureDetectingView: a plain view that turns its taps, double taps and long presses into callbacks (the zoom
// view's black backdrop, the video page's touch surface). The receiver is weak; every callback is optional.
// Main thread only; make it with create().
#pragma once

#include "uikit/views/UIGestureRecognizer.h"
#include "uikit/views/UIView.h"

class IDGestureDetectingViewDelegate {
public:
    virtual ~IDGestureDetectingViewDelegate() = default;
    virtual void viewSingleTapDetected(UIView&, UIGestureRecognizer&) {}
    virtual void viewDoubleTapDetected(UIView&, UIGestureRecognizer&) {}
    virtual void viewLongPressDetected(UIView&, UIGestureRecognizer&) {}
};

class IDGestureDetectingView : public UIView {
public:
    static std::shared_ptr<IDGestureDetectingView> create(CGRect frame = CGRectZero);
    const char* className() const override { return "IDGestureDetectingView"; }
    std::weak_ptr<IDGestureDetectingViewDelegate> gestureDetectingDelegate;
    explicit IDGestureDetectingView(CGRect frame) : UIView(frame) {}
};
