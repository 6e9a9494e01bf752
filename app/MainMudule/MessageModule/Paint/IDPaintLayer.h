// IDPaintLayer: the transparent layer the doodle is painted on. Finished strokes live in one bitmap; the stroke in
// progress is drawn by the brush on top of it. Each step of a stroke asks for only the brush's redraw rectangle to
// be drawn again (LayerDisplayRequests). At the end of every stroke the layer (bitmap plus that stroke) is
// flattened into a new bitmap, which also goes to the undo store (IDPaintImageManager) as the newest snapshot.
// canUndo and canRedo report every assignment to their observer (the canvas follows them). The layer draws its
// content in a group of its own, so the eraser's clear blend mode only clears paint, never what lies under the layer.
// Main thread only; the brush is held strongly and may be none (painting steps then do nothing).
#pragma once

#include "MainMudule/MessageModule/Paint/IDPaintBrustProtocal.h"
#include "uikit/drawing/CALayer.h"

#include <functional>
#include <memory>

class UIPanGestureRecognizer;
class UITouch;

class IDPaintLayer : public CALayer {
public:
    // One painting step of a pan (began, changed, ended, cancelled).
    void panGestureAction(UIPanGestureRecognizer& recognizer);
    // The same step driven by a touch's phase (began, moved, stationary, ended, cancelled).
    void touchAction(UITouch& touch);
    void drawInContext(CGContext& ctx) override;
    void undo();
    void redo();
    void clear();

    bool canUndo() const { return canUndo_; }
    bool canRedo() const { return canRedo_; }
    bool brushShouldDraw() const { return brushShouldDraw_; }
    const std::shared_ptr<IDPaintBrustProtocal>& paintBrush() const { return paintBrush_; }
    void setPaintBrush(std::shared_ptr<IDPaintBrustProtocal> brush) { paintBrush_ = std::move(brush); }
    const UIImagePtr& bitmap() const { return bitmap_; }
    void setBitmap(UIImagePtr bitmap);

    // Called with the key ("canUndo" or "canRedo") after every assignment of that flag.
    std::function<void(const char* key)> onFlagChange;
    // The rectangle the last painting step marked for repainting (layer coordinates; empty when none).
    CGRect lastRedrawRect() const { return lastRedrawRect_; }

private:
    enum class Phase { began, changed, ended };
    void step(Phase phase, CGPoint point);
    void finishStroke();
    void setCanUndo(bool value);
    void setCanRedo(bool value);

    bool canUndo_ = false, canRedo_ = false, brushShouldDraw_ = false;
    std::shared_ptr<IDPaintBrustProtocal> paintBrush_;
    UIImagePtr bitmap_;
    CGRect lastRedrawRect_ = CGRectZero;
};
