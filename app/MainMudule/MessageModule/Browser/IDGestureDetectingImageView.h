// IDGestureDetectingImageView and IDGestureDetectingGifView: the picture views of the image and GIF pages; they turn
// taps, double taps and long presses into callbacks of IDGestureDetectingImageViewDelegate (weak, all optional).
// The GIF view plays an animated picture. Main thread only; make them with create().
#pragma once

#include "packages/animatedimage/AnimatedImageView.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/views/UIGestureRecognizer.h"

class IDGestureDetectingImageViewDelegate {
public:
    virtual ~IDGestureDetectingImageViewDelegate() = default;
    virtual void imageViewSingleTapDetected(UIImageView&, UIGestureRecognizer&) {}
    virtual void imageViewDoubleTapDetected(UIImageView&, UIGestureRecognizer&) {}
    virtual void imageViewLongPressDetected(UIImageView&, UIGestureRecognizer&) {}
};

class IDGestureDetectingImageView : public UIImageView {
public:
    static std::shared_ptr<IDGestureDetectingImageView> create(CGRect frame = CGRectZero);
    const char* className() const override { return "IDGestureDetectingImageView"; }
    std::weak_ptr<IDGestureDetectingImageViewDelegate> gestureDetectingDelegate;
    explicit IDGestureDetectingImageView(CGRect frame) : UIImageView(frame) {}
};

class IDGestureDetectingGifView : public AnimatedImageView {
public:
    static std::shared_ptr<IDGestureDetectingGifView> create(CGRect frame = CGRectZero);
    const char* className() const override { return "IDGestureDetectingGifView"; }
    std::weak_ptr<IDGestureDetectingImageViewDelegate> gestureDetectingDelegate;
    explicit IDGestureDetectingGifView(CGRect frame) : AnimatedImageView(frame) {}
};
