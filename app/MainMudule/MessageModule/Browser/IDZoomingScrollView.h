// IDZoomingScrollView: the full-screen, pinch-zoomable view in which an image or GIF page shows its IDAsset. It
// picks the picture (the placeholder, the loaded picture, a downscaled copy of a very large one, or the animated
// GIF), fits it to the view (a picture smaller than the view is never enlarged; a long or wide picture fills the
// width), keeps it centred, zooms on double tap (to fill the width or height, else halfway to the maximum; a second
// double tap goes back), shows a progress ring while the asset loads (its error look when a load ends without a
// picture) and, once scrolling has rested 0.5 s on a zoomed-in very large picture, lays a sharp crop of the
// original over the visible region.
//
// Very large means at least 16,000,000 points of area: such a picture is downscaled once to a 3000-point long side
// off the main thread and kept in the asset (compressedImage). The view holds its asset and its receiver weakly.
// Main thread only (progress broadcasts are moved there); make it with create().
#pragma once

#include "MainMudule/MessageModule/Browser/IDAsset.h"
#include "MainMudule/MessageModule/Browser/IDGestureDetectingImageView.h"
#include "MainMudule/MessageModule/Browser/IDGestureDetectingView.h"
#include "packages/progressring/ProgressRingView.h"
#include "uikit/views/UIScrollView.h"

class IDZoomingScrollView;

class IDZoomingScrollViewDelegate {
public:
    virtual ~IDZoomingScrollViewDelegate() = default;
    virtual void zoomScrollViewDidSingleTaped(IDZoomingScrollView&) {}
    virtual void zoomScrollViewDidDoubleTaped(IDZoomingScrollView&) {}
    virtual void zoomScrollViewDidLongPressed(IDZoomingScrollView&) {}
};

class IDZoomingScrollView : public UIScrollView,
                            public UIScrollViewDelegate,
                            public IDGestureDetectingViewDelegate,
                            public IDGestureDetectingImageViewDelegate {
public:
    static constexpr double kVeryLargeArea = 16000000;
    static constexpr double kDownscaleSide = 3000;
    static constexpr double kCropLimit = 4000;
    static constexpr double kCropDelay = 0.5;

    static std::shared_ptr<IDZoomingScrollView> create(CGRect frame = CGRectZero);
    ~IDZoomingScrollView() override;
    const char* className() const override { return "IDZoomingScrollView"; }

    void setAsset(const IDAssetPtr& asset);
    IDAssetPtr asset() const { return asset_.lock(); }
    const std::shared_ptr<UIImageView>& assetImageView() const { return assetImageView_; }
    std::weak_ptr<IDZoomingScrollViewDelegate> gestureDetectingDelegate;

    void updateDisplayImageIfNeed();
    void prepareForReuse();
    void showLoadingIndicator();
    void hideLoadingIndicator();
    // The error look of the ring: the load ended without a picture.
    void showLoadingError();
    double initialZoomScaleWithMinScale() const { return minimumZoomScale; }
    const std::shared_ptr<ProgressRingView>& loadingIndicator() const { return loadingIndicator_; }
    const std::shared_ptr<UIImageView>& cropedImageView() const { return cropedImageView_; }
    // The double-tap zoom at a point of the picture (what a double tap on the picture or the backdrop does).
    void handleDoubleTap(CGPoint pointInPicture);
    // Makes the sharp crop now (what the 0.5 s rest does).
    void cropVisibleRegion();
    // Zooms so that `rect` (in the picture's own units) fills the view as far as the zoom range allows, centred.
    void zoomToRect(CGRect rect, bool animated);

    void layoutSubviews() override;
    void didMoveToSuperview() override;
    void willMoveToSuperview(UIView* newSuperview) override;

    std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView&) override { return assetImageView_; }
    void scrollViewDidZoom(UIScrollView&) override;
    void scrollViewWillBeginZooming(UIScrollView&, UIView*) override;
    void scrollViewDidScroll(UIScrollView&) override;
    void viewSingleTapDetected(UIView&, UIGestureRecognizer&) override;
    void viewDoubleTapDetected(UIView&, UIGestureRecognizer&) override;
    void viewLongPressDetected(UIView&, UIGestureRecognizer&) override;
    void imageViewSingleTapDetected(UIImageView&, UIGestureRecognizer&) override;
    void imageViewDoubleTapDetected(UIImageView&, UIGestureRecognizer&) override;
    void imageViewLongPressDetected(UIImageView&, UIGestureRecognizer&) override;

    explicit IDZoomingScrollView(CGRect frame) : UIScrollView(frame) {}

private:
    void build();
    void displayImage(const UIImagePtr& image);
    void setMaxMinZoomScalesForCurrentBounds();
    void updateScrollingForZoom();
    void startDownscale(const IDAssetPtr& asset, const UIImagePtr& picture);
    void progressChanged(const IDAssetLoadingProgress& progress);
    std::shared_ptr<UIImageView> makePictureView(bool gif);
    bool isLongPicture() const;

    // Lets a sideways drag pass to the browser's pager while the picture cannot move sideways.
    std::shared_ptr<UIGestureRecognizerDelegate> panGate_;
    std::shared_ptr<IDGestureDetectingView> tapView_;
    std::shared_ptr<ProgressRingView> loadingIndicator_;
    std::weak_ptr<IDAsset> asset_;
    std::shared_ptr<UIImageView> assetImageView_;
    std::shared_ptr<UIImageView> cropedImageView_;
    std::uint64_t cropGeneration_ = 0;
};
