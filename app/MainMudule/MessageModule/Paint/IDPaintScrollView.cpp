/*
 * Fits the doodle canvas to a picture and keeps it placed while the user zooms. A new picture
 * first sets the canvas frame and content size, then goes to the canvas, and last raises the zoom
 * limit. During a zoom the base class scales the view that viewForZoomingInScrollView answers, and
 * scrollViewDidZoom re-centres it after each change.
 */
#include "MainMudule/MessageModule/Paint/IDPaintScrollView.h"

#include "MainMudule/MessageModule/Paint/IDPaintDisplaySize.h"
#include "uikit/drawing/UIScreen.h"

#include <cmath>

namespace {
constexpr double kToolbarHeight = 100;
} // namespace

std::shared_ptr<IDPaintScrollView> IDPaintScrollView::create(CGRect frame) {
    auto view = std::make_shared<IDPaintScrollView>(frame);
    view->showsHorizontalScrollIndicator = false;
    view->showsVerticalScrollIndicator = false;
    view->setScrollEnabled(false);
    view->bounces = false;
    view->delegate = std::static_pointer_cast<UIScrollViewDelegate>(view);
    view->paintingView_ = IDPaintView::create(CGRectMake(0, 0, frame.size.width, frame.size.height));
    view->addSubview(view->paintingView_);
    view->pinch_ = std::make_shared<UIPinchGestureRecognizer>();
    // The view owns pinch_ and pinch_ holds this closure, so the closure keeps only a weak
    // reference; a strong one would form a cycle and the view would never be destroyed.
    view->pinch_->addTarget(view, [weak = std::weak_ptr<IDPaintScrollView>(view)](UIGestureRecognizer& g) {
        if (auto self = weak.lock())
            self->didRecognizedPinchGes(static_cast<UIPinchGestureRecognizer&>(g));
    });
    // The container's own zoom has the gesture (it keeps to the zoom limits and re-centres the canvas); the second
    // pinch acts only when that one fails.
    view->pinch_->requireGestureRecognizerToFail(view->pinchGestureRecognizer());
    view->addGestureRecognizer(view->pinch_);
    view->maximumZoomScale = 2;
    view->minimumZoomScale = 0.5;
    return view;
}

void IDPaintScrollView::setContentImage(const UIImagePtr& image) {
    contentImage_ = image;
    // This must come before setBackgroundImage, which fits the picture into the canvas bounds as
    // they are at that moment.
    changeImageViewSizeWithImage(image);
    paintingView_->setBackgroundImage(image);
    maximumZoomScale = maximumZoomForImageSize(image ? image->size() : CGSize{0, 0});
}

double IDPaintScrollView::maximumZoomForImageSize(CGSize imageSize) {
    const CGSize shown = IDPaintDisplaySizeOnMainScreen(imageSize);
    if (shown.width <= 0 || shown.height <= 0)
        return 2;
    // A picture 3000 wide shown 375 wide gives r = 24 and a limit of 12; r = 9.6 is floored to 9,
    // halved to 4.5 and floored to 4.
    double r = imageSize.width * 3 / shown.width;
    if (shown.height < shown.width)
        r = std::max(r, UIScreen::mainScreen().bounds().size.height / shown.height);
    if (!std::isfinite(r) || r / 2 <= 2)
        return 2;
    return std::max(2.0, std::floor(std::floor(std::min(r, 1e6)) / 2));
}

void IDPaintScrollView::changeImageViewSizeWithImage(const UIImagePtr& image) {
    const CGSize screen = UIScreen::mainScreen().bounds().size;
    const double sw = screen.width, m = screen.height - kToolbarHeight;
    const double W = image ? image->size().width : 0, H = image ? image->size().height : 0;
    double w = W, h = H;
    if (W > 0 && H > 0) {
        // With 375 × 567 available, 1000 × 2000 becomes 283.5 × 567. A picture of 1000 × 1100
        // would be about 515 wide at full height, so it falls back to the width and becomes 375 ×
        // 412.5. Smaller pictures keep their size.
        if (W > sw && H > m && H > W) {
            w = W * m / H;
            h = m;
            if (w > sw) {
                w = sw;
                h = H * sw / W;
            }
        } else if (W > sw) {
            w = sw;
            h = H * sw / W;
        } else if (H > m) {
            w = W * m / H;
            h = m;
        }
    }
    paintingView_->setFrame(CGRectMake(0, 0, w, h));
    setContentSize(CGSize{w, h});
    if (h <= m)
        paintingView_->setCenter(CGPointMake(bounds().size.width / 2, bounds().size.height / 2));
}

void IDPaintScrollView::didRecognizedPinchGes(UIPinchGestureRecognizer& pinch) {
    if (pinch.scale() != 0)
        if (auto v = pinch.view())
            v->setTransform(CGAffineTransformMakeScale(pinch.scale(), pinch.scale()));
    setContentSize(paintingView_->frame().size);
}

void IDPaintScrollView::scrollViewDidZoom(UIScrollView&) {
    // Each axis is centred on its own: in a container 375 wide, a canvas zoomed to 600 is centred
    // in its content, while one 200 wide is centred at 187.5.
    const CGRect f = paintingView_->frame();
    const double x = f.size.width > bounds().size.width ? contentSize().width : bounds().size.width;
    const double y = f.size.height > bounds().size.height ? contentSize().height : bounds().size.height;
    paintingView_->setCenter(CGPointMake(x / 2, y / 2));
}
