/*
 * Shows one asset's picture in a zoomable scroll view. setAsset() leads through
 * updateDisplayImageIfNeed() to displayImage(), which resets the zoom, sizes the picture view and
 * has setMaxMinZoomScalesForCurrentBounds() work out the limits; layoutSubviews() then centres the
 * result. Very large pictures are shown as a reduced copy made on a global queue, and once
 * scrolling settles a sharp crop of the original covers the visible part. The asset is held
 * weakly, so delayed work locks it again and checks that it is still the current one. Taps arrive
 * from the backdrop and from the picture view, and both end in the same delegate calls and
 * handleDoubleTap().
 */
#include "MainMudule/MessageModule/Browser/IDZoomingScrollView.h"

#include "foundation/Contract.h"
#include "foundation/Dispatch.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/RunLoop.h"
#include "foundation/WeakSelf.h"
#include "packages/animatedimage/AnimatedImage.h"
#include "packages/webimage/UIImage+Resize.h"
#include "uikit/views/UIPanGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace {

// Refuses a mostly horizontal pan when the content is no wider than the view, so an enclosing
// scroll view can take the swipe. With content and view both 400 wide, a move of (-30, 5) is
// refused and (5, -30) is allowed. The 0.5 point margin absorbs rounding in the content width.
class SidewaysPanGate : public UIGestureRecognizerDelegate {
public:
    explicit SidewaysPanGate(std::weak_ptr<UIScrollView> scroll) : scroll_(std::move(scroll)) {}
    std::optional<bool> gestureRecognizerShouldBegin(UIGestureRecognizer& g) override {
        auto scroll = scroll_.lock();
        auto* pan = dynamic_cast<UIPanGestureRecognizer*>(&g);
        // Another kind of recognizer, or a scroll view already gone, gets no verdict instead of a
        // yes or no.
        if (!scroll || !pan)
            return std::nullopt;
        const CGPoint moved = pan->translationInView(scroll.get());
        const bool sideways = std::abs(moved.x) > std::abs(moved.y);
        const bool canMoveSideways = scroll->contentSize().width > scroll->bounds().size.width + 0.5;
        return !(sideways && !canMoveSideways);
    }

private:
    // Weak, because the scroll view owns this gate through panGate_ and a strong pointer would
    // form a cycle.
    std::weak_ptr<UIScrollView> scroll_;
};

} // namespace

// build() needs a shared pointer to the view, which does not exist inside the constructor, so it
// runs as a second step.
std::shared_ptr<IDZoomingScrollView> IDZoomingScrollView::create(CGRect frame) {
    auto view = std::make_shared<IDZoomingScrollView>(frame);
    view->build();
    return view;
}

IDZoomingScrollView::~IDZoomingScrollView() {
    NSNotificationCenter::defaultCenter().removeObserver(this);
    // The ring is a child of the superview rather than of this view, so it would stay on screen if
    // it were not removed here.
    if (loadingIndicator_)
        loadingIndicator_->removeFromSuperview();
}

void IDZoomingScrollView::build() {
    setUserInteractionEnabled(true);
    auto self = strongSelf(this);
    panGate_ = std::make_shared<SidewaysPanGate>(std::static_pointer_cast<UIScrollView>(self));
    panGestureRecognizer()->delegate = panGate_;
    tapView_ = IDGestureDetectingView::create(bounds());
    tapView_->gestureDetectingDelegate = std::static_pointer_cast<IDGestureDetectingViewDelegate>(self);
    tapView_->setBackgroundColor(UIColor::blackColor());
    addSubview(tapView_);
    assetImageView_ = makePictureView(false);
    addSubview(assetImageView_);
    loadingIndicator_ = ProgressRingView::create(CGRectMake(0, 0, 40, 40));
    loadingIndicator_->setLineWidth(4);
    loadingIndicator_->setRadius(13);
    loadingIndicator_->setStrokeColor(UIColor::whiteColor());
    loadingIndicator_->setHidden(true);
    setBackgroundColor(UIColor::blackColor());
    delegate = std::static_pointer_cast<UIScrollViewDelegate>(self);
    showsHorizontalScrollIndicator = false;
    showsVerticalScrollIndicator = false;
    auto weak = weakSelf(this);
    NSNotificationCenter::defaultCenter().addObserver(self, IDAssetLoadingPregressNotification,
                                                      [weak](const NSNotification& note) {
                                                          auto progress = note.object.as<IDAssetLoadingProgress>();
                                                          if (!progress)
                                                              return;
                                                          // Hops to the main queue whatever thread posted the
                                                          // note, since progressChanged() touches views. The
                                                          // view is captured weakly and may be gone by then.
                                                          dispatch_async(dispatch_get_main_queue(), [weak, progress] {
                                                              if (auto v = weak.lock())
                                                                  v->progressChanged(*progress);
                                                          });
                                                      });
}

std::shared_ptr<UIImageView> IDZoomingScrollView::makePictureView(bool gif) {
    auto self = std::static_pointer_cast<IDGestureDetectingImageViewDelegate>(strongSelf(this));
    std::shared_ptr<UIImageView> view;
    if (gif) {
        auto g = IDGestureDetectingGifView::create(CGRectZero);
        g->gestureDetectingDelegate = self;
        view = g;
    } else {
        auto i = IDGestureDetectingImageView::create(CGRectZero);
        i->gestureDetectingDelegate = self;
        view = i;
    }
    view->setContentMode(UIViewContentMode::scaleToFill);
    view->setBackgroundColor(UIColor::blackColor());
    // Stays hidden until displayImage() has a picture and a frame for it.
    view->setHidden(true);
    return view;
}

void IDZoomingScrollView::willMoveToSuperview(UIView* newSuperview) {
    UIScrollView::willMoveToSuperview(newSuperview);
    if (!newSuperview)
        loadingIndicator_->removeFromSuperview();
}

void IDZoomingScrollView::didMoveToSuperview() {
    UIScrollView::didMoveToSuperview();
    if (auto parent = superview()) {
        // As a sibling of the scroll view, the ring neither scrolls nor zooms with the picture. It
        // shares the parent's coordinates, so center() can be used as it is.
        parent->addSubview(loadingIndicator_);
        loadingIndicator_->setCenter(center());
    }
}

void IDZoomingScrollView::setAsset(const IDAssetPtr& asset) {
    auto old = asset_.lock();
    // Clearing the asset cancels its loading; switching straight to another asset does not.
    if (!asset && old)
        old->cancelAnyLoading();
    asset_ = asset;
    // Swaps in a picture view that can animate. This precedes the update below because
    // displayImage() picks the GIF path by the type of assetImageView_. The GIF view is kept for
    // later still pictures, which it shows through setImage().
    if (asset && asset->type() == IDAsset::kTypeGif &&
        !std::dynamic_pointer_cast<IDGestureDetectingGifView>(assetImageView_)) {
        assetImageView_->removeFromSuperview();
        assetImageView_ = makePictureView(true);
        addSubview(assetImageView_);
    }
    updateDisplayImageIfNeed();
    // Must follow the update, because displayImage() hides the ring.
    if (asset && asset->loadingInProgress())
        showLoadingIndicator();
}

bool IDZoomingScrollView::isLongPicture() const {
    auto a = asset_.lock();
    return a && a->resolutionType() == IDAsset::kResolutionLong;
}

// Order of choice: placeholder while there is no picture, the full picture if it is below
// kVeryLargeArea or long, then the reduced copy if it has been made. Otherwise a reduction is
// started, with the placeholder standing in if nothing is shown yet.
void IDZoomingScrollView::updateDisplayImageIfNeed() {
    auto a = asset_.lock();
    if (!a) {
        displayImage(nullptr);
        return;
    }
    const UIImagePtr picture = a->underlyingAsset().image;
    if (!picture) {
        displayImage(a->placeholderImage());
        return;
    }
    const CGSize size = picture->size();
    if (size.width * size.height < kVeryLargeArea || a->resolutionType() == IDAsset::kResolutionLong) {
        displayImage(picture);
    } else if (a->compressedImage()) {
        displayImage(a->compressedImage());
    } else {
        startDownscale(a, picture);
        if (!assetImageView_->image())
            displayImage(a->placeholderImage());
    }
}

void IDZoomingScrollView::startDownscale(const IDAssetPtr& asset, const UIImagePtr& picture) {
    const CGSize size = picture->size();
    // The longer side becomes kDownscaleSide and the other keeps the proportion: a 4000 x 2000
    // picture ends up kDownscaleSide wide and half as high.
    const CGSize target = size.width > size.height ? CGSize{kDownscaleSide, size.height * kDownscaleSide / size.width}
                                                   : CGSize{size.width * kDownscaleSide / size.height, kDownscaleSide};
    std::weak_ptr<IDAsset> weakAsset = asset;
    auto weak = weakSelf(this);
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT), [weak, weakAsset, picture, target] {
        // If scaling fails, the original is stored as the compressed image, so the next update
        // shows it instead of starting the work again.
        UIImagePtr small = sd_downscaledImage(picture, target);
        if (!small)
            small = picture;
        dispatch_async(dispatch_get_main_queue(), [weak, weakAsset, small] {
            auto a = weakAsset.lock();
            if (!a)
                return;
            // The result is kept on the asset even if the view is gone. It is displayed only if
            // this view still shows that asset, since a new one may have been set meanwhile.
            a->setCompressedImage(small);
            auto v = weak.lock();
            if (v && v->asset_.lock() == a)
                v->displayImage(small);
        });
    });
}

void IDZoomingScrollView::displayImage(const UIImagePtr& image) {
    auto a = asset_.lock();
    const bool gif = a && a->type() == IDAsset::kTypeGif;
    if (!image) {
        hideLoadingIndicator();
        setMaxMinZoomScalesForCurrentBounds();
        setNeedsLayout();
        return;
    }
    // The same still picture needs just its zoom and layout refreshed. A GIF goes on, because
    // image() does not tell which animation is running.
    if (image == assetImageView_->image() && !gif) {
        hideLoadingIndicator();
        setMaxMinZoomScalesForCurrentBounds();
        setNeedsLayout();
        return;
    }
    // Both limits become 1 first, so setZoomScale(1) cannot be clamped to the old range. The
    // picture view must be back at scale 1 before its frame is set, as a frame is not reliable
    // under a zoom transform.
    maximumZoomScale = 1;
    minimumZoomScale = 1;
    setZoomScale(1);
    setContentSize(CGSizeZero);
    hideLoadingIndicator();
    auto gifView = std::dynamic_pointer_cast<IDGestureDetectingGifView>(assetImageView_);
    if (gif && gifView && !a->imageData().empty()) {
        gifView->setImage(a->placeholderImage());
        if (auto animated = AnimatedImage::animatedImageWithGIFData(a->imageData())) {
            gifView->setAnimatedImage(animated);
            gifView->startAnimating();
        } else {
            gifView->setImage(image);
        }
    } else {
        assetImageView_->setImage(image);
    }
    assetImageView_->setHidden(false);
    // An animation supplies its own size, which may differ from that of the still image passed in.
    const CGSize size = gifView && gifView->animatedImage() ? gifView->animatedImage()->size() : image->size();
    assetImageView_->setFrame(CGRectMake(0, 0, size.width, size.height));
    if (isLongPicture() && !gif && size.width > 0)
        setContentSize({bounds().size.width, size.height * size.width / bounds().size.width});
    else
        setContentSize(size);
    setMaxMinZoomScalesForCurrentBounds();
    setNeedsLayout();
}

void IDZoomingScrollView::updateScrollingForZoom() {
    // At the fitted zoom an ordinary picture does not scroll, so a sideways swipe turns the browser's page.
    setScrollEnabled(isLongPicture() || zoomScale() > minimumZoomScale + 1e-9);
}

void IDZoomingScrollView::setMaxMinZoomScalesForCurrentBounds() {
    if (!assetImageView_->image())
        return;
    CGRect f = assetImageView_->bounds();
    const CGSize picture = f.size;
    const CGSize view = bounds().size;
    // Written as negated comparisons so that NaN is rejected along with zero and negative sizes;
    // the divisions below depend on this.
    if (!(picture.width > 0) || !(picture.height > 0) || !(view.width > 0) || !(view.height > 0))
        return;
    const double xScale = view.width / picture.width, yScale = view.height / picture.height;
    const double fitScale = std::min(xScale, yScale);
    double minScale;
    if (isLongPicture())
        minScale = xScale <= 1 ? xScale : 1 / xScale;
    else
        minScale = xScale >= 1 && yScale >= 1 ? 1 : fitScale;
    // View 400 x 800, picture 1000 x 1000: the scales are 0.4 and 0.8, so the minimum is 0.4 and
    // the maximum 1 / 0.4 = 2.5. Picture 200 x 200: the fit is 2, the minimum 1, and since 1 / 2
    // is below that, the maximum is 1 + 3 = 4.
    const double maxScale = 1 / fitScale > minScale ? 1 / fitScale : minScale + 3;
    maximumZoomScale = maxScale;
    minimumZoomScale = minScale;
    // The limits are assigned before the scale, because the scroll view clamps the scale to them.
    setZoomScale(initialZoomScaleWithMinScale());
    updateScrollingForZoom();
    if (zoomScale() != minimumZoomScale) {
        // Centres the overflow: a 1000 wide picture at 0.8 in a 400 wide view starts at (800 -
        // 400) / 2 = 200. A long picture starts at its top instead of its middle.
        const double x = (picture.width * zoomScale() - view.width) / 2;
        if (isLongPicture()) {
            setContentOffset({x, 0});
            setScrollEnabled(true);
        } else {
            setContentOffset({x, (picture.height * zoomScale() - view.height) / 2});
            setScrollEnabled(false);
        }
    }
}

void IDZoomingScrollView::layoutSubviews() {
    tapView_->setFrame(bounds());
    UIScrollView::layoutSubviews();
    CGRect f = assetImageView_->frame();
    const CGSize view = bounds().size;
    CGRect centred = f;
    // A side shorter than the view is centred, a longer one starts at 0. A 400 x 400 frame in a
    // 400 x 800 view gets y = 200, so its centre goes to (200, 400).
    centred.origin.x = f.size.width < view.width ? std::floor(float((view.width - f.size.width) / 2)) : 0;
    centred.origin.y = f.size.height < view.height ? std::floor(float((view.height - f.size.height) / 2)) : 0;
    // The picture view is zoomed by its transform: it is moved by its centre, never resized through its frame.
    if (!(centred == f))
        assetImageView_->setCenter(
            CGPointMake(centred.origin.x + f.size.width / 2, centred.origin.y + f.size.height / 2));
    if (loadingIndicator_->superview())
        loadingIndicator_->setCenter(center());
}

void IDZoomingScrollView::scrollViewDidZoom(UIScrollView&) {
    // During a pinch the scrolling state is left as scrollViewWillBeginZooming() set it.
    if (!isZooming())
        updateScrollingForZoom();
    setNeedsLayout();
    layoutIfNeeded();
}

void IDZoomingScrollView::scrollViewWillBeginZooming(UIScrollView&, UIView*) {
    setScrollEnabled(true);
    // The crop matches the old zoom, so it is hidden before the scale changes.
    if (cropedImageView_ && !cropedImageView_->isHidden()) {
        cropedImageView_->setHidden(true);
        sendSubviewToBack(cropedImageView_);
    }
}

void IDZoomingScrollView::scrollViewDidScroll(UIScrollView&) {
    // Each scroll event takes a new number, and the delayed block runs only if its number is still
    // the latest. A crop is thus cut once, kCropDelay after the last movement.
    const std::uint64_t generation = ++cropGeneration_;
    auto weak = weakSelf(this);
    RunLoop::main().postAfter(kCropDelay, [weak, generation] {
        auto v = weak.lock();
        if (v && v->cropGeneration_ == generation)
            v->cropVisibleRegion();
    });
}

void IDZoomingScrollView::cropVisibleRegion() {
    auto a = asset_.lock();
    // At the minimum zoom the picture already shown is enough, so no crop is made.
    if (!a || !a->originImage() || zoomScale() == minimumZoomScale)
        return;
    const CGSize original = a->originImage()->size();
    const CGSize view = bounds().size, content = contentSize();
    // Pictures up to kVeryLargeArea are not cropped, nor is content smaller than the view on
    // either side, where the visible area would reach past the picture.
    if (original.width * original.height <= kVeryLargeArea || content.width < view.width ||
        content.height < view.height || !(content.width > 0))
        return;
    // Original pixels per content point. An original 8000 wide in content 2000 wide gives 4, so
    // offset (100, 50) in a 400 x 800 view cuts 1600 x 3200 pixels at (400, 200). A cut with a
    // side over kCropLimit is skipped.
    const double ratio = original.width / content.width;
    if (view.width * ratio > kCropLimit || view.height * ratio > kCropLimit)
        return;
    const CGPoint o = contentOffset();
    auto crop = sd_croppedImage(a->originImage(),
                                CGRectMake(o.x * ratio, o.y * ratio, view.width * ratio, view.height * ratio));
    if (!crop)
        return;
    if (!cropedImageView_) {
        cropedImageView_ = std::make_shared<UIImageView>(CGRectZero);
        cropedImageView_->setHidden(true);
        addSubview(cropedImageView_);
    }
    // The crop is a child of the scroll view, so it sits at the content offset to cover exactly
    // the visible area.
    cropedImageView_->setFrame(CGRectMake(o.x, o.y, view.width, view.height));
    cropedImageView_->setImage(crop);
    if (cropedImageView_->isHidden()) {
        cropedImageView_->setHidden(false);
        bringSubviewToFront(cropedImageView_);
    }
}

// Resets position and zoom and hides the crop; the asset and its picture stay until setAsset()
// changes them.
void IDZoomingScrollView::prepareForReuse() {
    setContentOffset({0, 0});
    setZoomScale(initialZoomScaleWithMinScale());
    if (cropedImageView_) {
        cropedImageView_->setHidden(true);
        sendSubviewToBack(cropedImageView_);
    }
}

void IDZoomingScrollView::showLoadingIndicator() {
    loadingIndicator_->setHidden(false);
    if (auto parent = loadingIndicator_->superview())
        parent->bringSubviewToFront(loadingIndicator_);
    loadingIndicator_->startAnimating();
}

void IDZoomingScrollView::hideLoadingIndicator() {
    // Progress goes back to 0 so the next load does not begin with the previous arc.
    loadingIndicator_->setProgress(0);
    loadingIndicator_->stopAnimating();
    loadingIndicator_->setHidden(true);
    if (auto parent = loadingIndicator_->superview())
        parent->sendSubviewToBack(loadingIndicator_);
}

void IDZoomingScrollView::showLoadingError() {
    loadingIndicator_->setHidden(false);
    loadingIndicator_->showError();
    if (auto parent = loadingIndicator_->superview())
        parent->bringSubviewToFront(loadingIndicator_);
}

void IDZoomingScrollView::progressChanged(const IDAssetLoadingProgress& progress) {
    auto a = asset_.lock();
    // Progress notes for other assets arrive here too and are dropped. The null check comes first,
    // as two expired pointers would compare equal.
    if (!a || progress.asset.lock() != a)
        return;
    loadingIndicator_->setProgress(progress.progress);
}

void IDZoomingScrollView::handleDoubleTap(CGPoint p) {
    if (auto d = gestureDetectingDelegate.lock())
        d->zoomScrollViewDidDoubleTaped(*this);
    // A view zoomed away from both its minimum and its initial scale returns to the minimum;
    // otherwise the tap zooms in.
    if (zoomScale() != minimumZoomScale && zoomScale() != initialZoomScaleWithMinScale()) {
        setZoomScale(minimumZoomScale, true);
        return;
    }
    const CGSize picture = assetImageView_->bounds().size, view = bounds().size;
    if (!(picture.width > 0) || !(picture.height > 0))
        return;
    double s;
    // Fills the side that has a gap of more than 1 point, else goes halfway between the limits. A
    // 1000 x 1000 picture at 0.4 in a 400 x 800 view fits in width but leaves 400 points in
    // height, so s = 800 / 1000 = 0.8.
    if (picture.width * zoomScale() - view.width < -1)
        s = view.width / picture.width;
    else if (picture.height * zoomScale() - view.height < -1)
        s = view.height / picture.height;
    else
        s = (maximumZoomScale + minimumZoomScale) / 2;
    // The rectangle is in unzoomed picture units, centred on the tap: with s = 0.8 and a tap at
    // (500, 500) it is 500 x 1000 at (250, 0).
    zoomToRect(CGRectMake(p.x - view.width / s / 2, p.y - view.height / s / 2, view.width / s, view.height / s), true);
}

void IDZoomingScrollView::zoomToRect(CGRect rect, bool animated) {
    if (!(rect.size.width > 0) || !(rect.size.height > 0))
        return;
    const CGSize view = bounds().size;
    setZoomScale(std::min(view.width / rect.size.width, view.height / rect.size.height), animated);
    // Read back, because the scale may have been clamped and the centre must be computed with the
    // one in effect.
    const double zoom = zoomScale();
    const CGPoint centre{(rect.origin.x + rect.size.width / 2) * zoom, (rect.origin.y + rect.size.height / 2) * zoom};
    const CGPoint lo = minimumContentOffset(), hi = maximumContentOffset();
    // The upper bound is raised to at least the lower one, since std::clamp is undefined when they
    // are reversed.
    setContentOffset({std::clamp(centre.x - view.width / 2, lo.x, std::max(lo.x, hi.x)),
                      std::clamp(centre.y - view.height / 2, lo.y, std::max(lo.y, hi.y))},
                     animated);
}

void IDZoomingScrollView::viewSingleTapDetected(UIView&, UIGestureRecognizer&) {
    if (auto d = gestureDetectingDelegate.lock())
        d->zoomScrollViewDidSingleTaped(*this);
}

void IDZoomingScrollView::viewDoubleTapDetected(UIView& view, UIGestureRecognizer& g) {
    const CGPoint at = g.locationInView(&view);
    // Guards the divisions below against a zero scale.
    const double zoom = zoomScale() > 0 ? zoomScale() : 1;
    // The backdrop moves with the visible area: its point in the picture's units.
    const CGPoint inContent{at.x + contentOffset().x, at.y + contentOffset().y};
    const CGRect f = assetImageView_->frame();
    // With zoom 0.4, offset 0 and the picture's frame at (0, 200), a tap at (200, 300) becomes
    // (500, 250) in the picture.
    handleDoubleTap({(inContent.x - f.origin.x) / zoom, (inContent.y - f.origin.y) / zoom});
}

void IDZoomingScrollView::viewLongPressDetected(UIView&, UIGestureRecognizer&) {
    if (auto d = gestureDetectingDelegate.lock())
        d->zoomScrollViewDidLongPressed(*this);
}

void IDZoomingScrollView::imageViewSingleTapDetected(UIImageView&, UIGestureRecognizer&) {
    if (auto d = gestureDetectingDelegate.lock())
        d->zoomScrollViewDidSingleTaped(*this);
}

void IDZoomingScrollView::imageViewDoubleTapDetected(UIImageView& view, UIGestureRecognizer& g) {
    const CGPoint at = g.locationInView(&view);
    handleDoubleTap(at); // the picture view's own (unzoomed) coordinates
}

void IDZoomingScrollView::imageViewLongPressDetected(UIImageView&, UIGestureRecognizer&) {
    if (auto d = gestureDetectingDelegate.lock())
        d->zoomScrollViewDidLongPressed(*this);
}
