// IDPaintScrollView: the zoom container of the doodle canvas. It sizes the canvas to the picture (fitted to the
// screen width and to the screen height less the 100-point toolbar), centres it while it is smaller than the
// container, and lets a pinch zoom it between 0.5 and a maximum that grows with the picture's resolution (never
// below 2). Scrolling and bouncing are off, so one-finger pans reach the canvas and paint. It is its own scroll
// delegate. Main thread only; make it with create().
#pragma once

#include "MainMudule/MessageModule/Paint/IDPaintView.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/views/UIPinchGestureRecognizer.h"
#include "uikit/views/UIScrollView.h"

class IDPaintScrollView : public UIScrollView, public UIScrollViewDelegate {
public:
    static std::shared_ptr<IDPaintScrollView> create(CGRect frame);
    const char* className() const override { return "IDPaintScrollView"; }

    void setContentImage(const UIImagePtr& image);
    const UIImagePtr& contentImage() const { return contentImage_; }
    const std::shared_ptr<IDPaintView>& paintingView() const { return paintingView_; }
    // The maximum zoom for a picture of `imageSize` points on the main screen.
    static double maximumZoomForImageSize(CGSize imageSize);
    void changeImageViewSizeWithImage(const UIImagePtr& image);

    // A second pinch beside the container's own zoom: it scales the container itself by the pinch's scale and
    // gives it the canvas's frame size as content. It waits for the container's own zoom pinch to fail, so a pinch
    // zooms within the limits above and leaves the toolbar uncovered.
    void didRecognizedPinchGes(UIPinchGestureRecognizer& pinch);
    const std::shared_ptr<UIPinchGestureRecognizer>& secondPinch() const { return pinch_; }

    std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView&) override { return paintingView_; }
    void scrollViewDidZoom(UIScrollView&) override;

    explicit IDPaintScrollView(CGRect frame) : UIScrollView(frame) {}

private:
    std::shared_ptr<IDPaintView> paintingView_;
    std::shared_ptr<UIImageView> originalView_, mosaicView_;
    UIImagePtr contentImage_;
    std::shared_ptr<UIPinchGestureRecognizer> pinch_;
};
