/*
 * Turns one-finger pans into strokes over a picture and flattens both into one image. A pan is
 * tested against the picture when it begins and then handed to the paint layer, whose flag changes
 * are mirrored here before they reach onFlagChange. The paint layer is a sublayer of the picture
 * layer, so the two share coordinates and render together. Leaving the canvas is final: its
 * callback is not connected again.
 */
#include "MainMudule/MessageModule/Paint/IDPaintView.h"

#include "MainMudule/MessageModule/Paint/IDPaintImageManager.h"
#include "foundation/Contract.h"
#include "foundation/Dispatch.h"
#include "foundation/WeakSelf.h"
#include "media/photos/ALAssetsLibrary.h"
#include "uikit/drawing/CGImage.h"
#include "uikit/drawing/LayerRenderer.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/UIPanGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace {
// The largest side a flattened doodle may have (the bitmap limit of the drawing layer).
constexpr double kMaxPaintedSide = 16384;
} // namespace

// Setup needs an owning shared_ptr for its weak and strong self references, so it runs here after
// make_shared and not in the constructor.
std::shared_ptr<IDPaintView> IDPaintView::create(CGRect frame) {
    auto view = std::make_shared<IDPaintView>(frame);
    view->p_commonInit();
    return view;
}

// paintingLayer() hands out shared ownership, so the layer can outlive the view; the callback is
// dropped here. The layer is null when the view was built without create().
IDPaintView::~IDPaintView() {
    if (paintingLayer_)
        paintingLayer_->onFlagChange = nullptr;
}

void IDPaintView::p_commonInit() {
    const double scale = UIScreen::mainScreen().scale();
    imageLayer_ = CALayer::layer();
    imageLayer_->setContentsScale(scale);
    paintingLayer_ = std::make_shared<IDPaintLayer>();
    paintingLayer_->setContentsScale(scale);
    imageLayer_->addSublayer(paintingLayer_);
    layer().addSublayer(imageLayer_);
    auto weak = weakSelf(this);
    paintingLayer_->onFlagChange = [weak](const char* key) {
        if (auto self = weak.lock())
            self->layerFlagChanged(key);
    };
    pan_ = std::make_shared<UIPanGestureRecognizer>();
    pan_->maximumNumberOfTouches = 1;
    pan_->addTarget(strongSelf(this), [weak](UIGestureRecognizer& g) {
        if (auto self = weak.lock())
            self->panGestureDidResponse(static_cast<UIPanGestureRecognizer&>(g));
    });
    addGestureRecognizer(pan_);
}

// Any key other than "canUndo" is taken as a redo change. The mirrored flag is updated before
// forwarding, so a listener that calls canUndo() or canRedo() reads the new value.
void IDPaintView::layerFlagChanged(const char* key) {
    if (std::string_view(key) == "canUndo")
        canUndo_ = paintingLayer_->canUndo();
    else
        canRedo_ = paintingLayer_->canRedo();
    if (onFlagChange)
        onFlagChange(key);
}

void IDPaintView::layoutSubviews() {
    // The layers fill the view only while the picture layer has no area. Once setBackgroundImage
    // has fitted them, later layout passes must not stretch them back to the full bounds.
    if (CGRectIsEmpty(imageLayer_->frame())) {
        imageLayer_->setFrame(bounds());
        paintingLayer_->setFrame(bounds());
    }
}

void IDPaintView::setBackgroundImage(const UIImagePtr& image) {
    QUILLORY_ASSERT_MAIN_THREAD();
    // Null over null returns before clear(), so strokes on an empty canvas survive. Any other call
    // discards the strokes, even when the same picture is set again.
    if (!image && !picture_)
        return;
    paintingLayer_->clear();
    picture_ = image;
    const CGSize canvas = bounds().size;
    double w = canvas.width, h = canvas.height;
    if (image) {
        const CGSize size = image->size();
        if (size.width <= canvas.width && size.height <= canvas.height) {
            w = size.width;
            h = size.height;
        } else if (size.width > 0 && size.height > 0) {
            // On a 300 × 400 canvas, 1000 × 500 becomes 300 × 150. A picture of 1000 × 2000 would
            // be 600 high at full width, so it is fitted by height to 200 × 400.
            w = canvas.width;
            h = canvas.width * size.height / size.width;
            if (h > canvas.height) {
                h = canvas.height;
                w = canvas.height * size.width / size.height;
            }
            w = std::floor(w);
            h = std::floor(h);
        }
    }
    // A side that is still zero, as with a picture of no size, takes the canvas side so that the
    // layers keep an area to paint on.
    if (w <= 0)
        w = canvas.width;
    if (h <= 0)
        h = canvas.height;
    imageLayer_->setBounds(CGRectMake(0, 0, w, h));
    imageLayer_->setPosition(CGPointMake(canvas.width / 2, canvas.height / 2));
    paintingLayer_->setFrame(CGRectMake(0, 0, w, h));
    imageLayer_->setContents(image);
}

UIImagePtr IDPaintView::backgroundImage() const {
    return imageLayer_->contents();
}

UIImagePtr IDPaintView::getPaintedImage() {
    // Without a picture the view's own layer is rendered, which still contains the paint layer
    // through imageLayer_.
    CALayer& source = imageLayer_->contents() ? *imageLayer_ : layer();
    const CGSize size = imageLayer_->bounds().size;
    if (size.width <= 0 || size.height <= 0)
        return nullptr;
    double scale = UIScreen::mainScreen().scale();
    if (picture_ && picture_->CGImage()) {
        // The picture's own pixels per point of its shown size, when that is finer than the screen.
        const double pictureScale =
            std::min(picture_->CGImage()->width() / size.width, picture_->CGImage()->height() / size.height);
        // A picture 3000 × 2000 pixels shown at 300 × 200 gives scale 10, so the result is 3000 ×
        // 2000 again even on a screen of scale 3. The smaller of the two ratios is used because
        // flooring the shown size can make them differ slightly.
        scale = std::max(scale, pictureScale);
    }
    scale = std::min(scale, kMaxPaintedSide / std::max(size.width, size.height));
    auto ctx = CGContext::createBitmap(size, scale, true);
    if (!ctx)
        return nullptr;
    LayerRenderer::renderContent(source, *ctx);
    return ctx->makeImage();
}

void IDPaintView::saveToPhotosAlbum() {
    QUILLORY_ASSERT_MAIN_THREAD();
    UIImagePtr image = getPaintedImage();
    if (!image)
        return;
    // Layers are rendered on the main thread above; only PNG encoding and the album write run in
    // the background. The captured pointer keeps the image alive until then.
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT), [image] {
        ALAssetsLibrary::writeImageDataToSavedPhotosAlbum(UIImagePNGRepresentation(image), nullptr);
    });
}

void IDPaintView::panGestureDidResponse(UIPanGestureRecognizer& pan) {
    const auto state = pan.state();
    if (state == UIGestureRecognizerState::began) {
        const CGPoint p = layer().convertPointToLayer(pan.locationInView(this), imageLayer_.get());
        // The decision is made once per pan, so a stroke may run off the picture and return. With
        // a 300 × 150 picture centred on a 300 × 400 canvas, a touch at y = 100 maps to -25 and is
        // refused.
        touchShouldBegin_ = CGRectContainsPoint(imageLayer_->bounds(), p);
    }
    const bool painting = state == UIGestureRecognizerState::began || state == UIGestureRecognizerState::changed ||
                          state == UIGestureRecognizerState::ended || state == UIGestureRecognizerState::cancelled;
    if (painting && touchShouldBegin_)
        paintingLayer_->panGestureAction(pan);
}

void IDPaintView::leaveCanvas() {
    if (left_)
        return;
    left_ = true;
    // The callback is removed before clear(), so the listener hears nothing of flags that change
    // during teardown, and the mirrored flags keep their last values.
    paintingLayer_->onFlagChange = nullptr;
    paintingLayer_->clear();
    IDPaintImageManager::sharedImageManger().removeAllImages();
}

void IDPaintView::willMoveToSuperview(UIView* newSuperview) {
    // Only removal from an existing parent counts as leaving; moving straight to another parent
    // keeps the strokes.
    if (!newSuperview && superview())
        leaveCanvas();
}
