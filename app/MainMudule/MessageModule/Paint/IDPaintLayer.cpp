/*
 * Turns pans or touches into brush steps and keeps the result as one bitmap. Both entry points
 * convert the position to this layer's coordinates and call step, which drives the brush and
 * requests a redraw; drawInContext then paints the bitmap and, during a stroke, the brush over it.
 * Ending a stroke replaces the bitmap with a flattened copy and stores that copy. Undo and redo
 * swap the bitmap for a stored one, then ask the store whether they can go further.
 */
#include "MainMudule/MessageModule/Paint/IDPaintLayer.h"

#include "MainMudule/MessageModule/Paint/IDPaintImageManager.h"
#include "foundation/Contract.h"
#include "uikit/drawing/LayerDisplayRequests.h"
#include "uikit/drawing/LayerRenderer.h"
#include "uikit/views/UIPanGestureRecognizer.h"
#include "uikit/views/UITouch.h"
#include "uikit/views/UIView.h"

void IDPaintLayer::panGestureAction(UIPanGestureRecognizer& recognizer) {
    QUILLORY_ASSERT_MAIN_THREAD();
    if (!paintBrush_)
        return;
    auto view = recognizer.view();
    CGPoint point = recognizer.locationInView(view.get());
    if (view)
        point = view->layer().convertPointToLayer(point, this);
    switch (recognizer.state()) {
        case UIGestureRecognizerState::began:
            step(Phase::began, point);
            break;
        case UIGestureRecognizerState::changed:
            step(Phase::changed, point);
            break;
        case UIGestureRecognizerState::ended:
        // A cancelled pan ends like a finished one: what was painted so far stays and becomes an
        // undo step.
        case UIGestureRecognizerState::cancelled:
            step(Phase::ended, point);
            break;
        default:
            break;
    }
}

void IDPaintLayer::touchAction(UITouch& touch) {
    QUILLORY_ASSERT_MAIN_THREAD();
    if (!paintBrush_)
        return;
    auto view = touch.view();
    CGPoint point = touch.locationInView(view.get());
    if (view)
        point = view->layer().convertPointToLayer(point, this);
    switch (touch.phase) {
        case UITouchPhase::began:
            step(Phase::began, point);
            break;
        case UITouchPhase::moved:
            step(Phase::changed, point);
            break;
        case UITouchPhase::ended:
        case UITouchPhase::cancelled:
            step(Phase::ended, point);
            break;
        default:
            if (paintBrush_->needsDraw())
                setNeedsDisplay();
            break;
    }
}

// Needs a brush: both callers check paintBrush_ first, and it is used here without a test.
void IDPaintLayer::step(Phase phase, CGPoint point) {
    lastRedrawRect_ = CGRectZero;
    switch (phase) {
        case Phase::began:
            brushShouldDraw_ = true;
            paintBrush_->beginAtPoint(point);
            break;
        case Phase::changed:
            paintBrush_->moveToPoint(point);
            break;
        case Phase::ended:
            finishStroke();
            break;
    }
    if (paintBrush_->needsDraw()) {
        // One point more on every side for the antialiased edge of the line.
        lastRedrawRect_ = CGRectInset(paintBrush_->redrawRect(), -1, -1);
        LayerDisplayRequests::setNeedsDisplayInRect(*this, lastRedrawRect_);
    }
}

// Clearing brushShouldDraw_ before the picture is taken would leave the stroke out of it; leaving
// it set afterwards would paint the stroke a second time over the bitmap that already holds it.
void IDPaintLayer::finishStroke() {
    // The flattened picture is taken while the stroke still draws, then the stroke ends.
    UIImagePtr flattened = CGRectIsEmpty(bounds()) ? nullptr : LayerRenderer::image(*this, 0);
    paintBrush_->end();
    brushShouldDraw_ = false;
    setCanUndo(true);
    setCanRedo(false);
    setBitmap(flattened);
    IDPaintImageManager::sharedImageManger().addImage(flattened);
}

void IDPaintLayer::drawInContext(CGContext& ctx) {
    if (!bitmap_ && !(brushShouldDraw_ && paintBrush_))
        return;
    CGSavedState saved(ctx);
    ctx.beginTransparencyLayer();
    if (bitmap_)
        ctx.drawImage(CGRectMake(0, 0, bounds().size.width, bounds().size.height), *bitmap_);
    if (brushShouldDraw_ && paintBrush_) {
        // Drops any path left in the context, so the brush starts from an empty one.
        ctx.beginPath();
        paintBrush_->drawInContext(ctx);
    }
    ctx.endTransparencyLayer();
}

void IDPaintLayer::setBitmap(UIImagePtr bitmap) {
    bitmap_ = std::move(bitmap);
    setNeedsDisplay();
}

void IDPaintLayer::undo() {
    if (!canUndo_)
        return;
    auto& store = IDPaintImageManager::sharedImageManger();
    // Undoing the only stroke: the store gives no picture and its index becomes -1, so canUndo
    // turns false while canRedo turns true.
    setBitmap(store.imageForUndo());
    setCanUndo(store.canUndo());
    setCanRedo(true);
}

void IDPaintLayer::redo() {
    if (!canRedo_)
        return;
    auto& store = IDPaintImageManager::sharedImageManger();
    setBitmap(store.imageForRedo());
    // Asked only after imageForRedo has moved the index; asked earlier, it would still count the
    // snapshot now being shown.
    setCanRedo(store.canRedo());
    setCanUndo(true);
}

void IDPaintLayer::clear() {
    if (!bitmap_)
        return;
    setBitmap(nullptr);
    setCanUndo(false);
    setCanRedo(false);
    IDPaintImageManager::sharedImageManger().removeAllImages();
}

void IDPaintLayer::setCanUndo(bool value) {
    // Written before the call, so an observer that reads canUndo() sees the new value.
    canUndo_ = value;
    if (onFlagChange)
        onFlagChange("canUndo");
}

void IDPaintLayer::setCanRedo(bool value) {
    canRedo_ = value;
    if (onFlagChange)
        onFlagChange("canRedo");
}
