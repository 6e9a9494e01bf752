// IDPaintView: the canvas of the doodle editor. A plain layer shows the picture (fitted into the canvas, never
// enlarged); the paint layer lies exactly over the picture. One-finger pans that start on the picture paint; a pan
// that starts beside it paints nothing until the next pan. canUndo and canRedo follow the paint layer and are
// reported to onFlagChange ("canUndo" / "canRedo").
//
// getPaintedImage flattens picture and paint into one opaque image at the picture's own resolution (at least the
// screen's scale, at most the bitmap limit), so a doodle never lowers the resolution of the photo it was drawn on.
// leaveCanvas (also run when the canvas leaves its parent view) stops following the layer, clears it and empties
// the undo store. Main thread only; make it with create().
#pragma once

#include "MainMudule/MessageModule/Paint/IDPaintLayer.h"
#include "uikit/views/UIView.h"

#include <functional>

class UIPanGestureRecognizer;

class IDPaintView : public UIView {
public:
    static std::shared_ptr<IDPaintView> create(CGRect frame = CGRectZero);
    ~IDPaintView() override;
    const char* className() const override { return "IDPaintView"; }

    void setBackgroundImage(const UIImagePtr& image);
    UIImagePtr backgroundImage() const;
    UIImagePtr getPaintedImage();
    // Flattens the canvas as getPaintedImage does and writes the PNG to the photo album from a background queue;
    // the outcome is not reported.
    void saveToPhotosAlbum();
    std::shared_ptr<IDPaintBrustProtocal> paintBrush() const { return paintingLayer_->paintBrush(); }
    void setPaintBrush(std::shared_ptr<IDPaintBrustProtocal> brush) { paintingLayer_->setPaintBrush(std::move(brush)); }
    bool canUndo() const { return canUndo_; }
    bool canRedo() const { return canRedo_; }
    bool touchShouldBegin() const { return touchShouldBegin_; }
    void clear() { paintingLayer_->clear(); }
    void undo() { paintingLayer_->undo(); }
    void redo() { paintingLayer_->redo(); }
    void leaveCanvas();

    const std::shared_ptr<CALayer>& imageLayer() const { return imageLayer_; }
    const std::shared_ptr<IDPaintLayer>& paintingLayer() const { return paintingLayer_; }
    const std::shared_ptr<UIPanGestureRecognizer>& panGesture() const { return pan_; }
    void panGestureDidResponse(UIPanGestureRecognizer& pan);

    std::function<void(const char* key)> onFlagChange;

    void layoutSubviews() override;
    void willMoveToSuperview(UIView* newSuperview) override;

    explicit IDPaintView(CGRect frame) : UIView(frame) {}

private:
    void p_commonInit();
    void layerFlagChanged(const char* key);

    bool canUndo_ = false, canRedo_ = false, touchShouldBegin_ = false;
    bool left_ = false;
    std::shared_ptr<CALayer> imageLayer_;
    std::shared_ptr<IDPaintLayer> paintingLayer_;
    std::shared_ptr<UIPanGestureRecognizer> pan_;
    UIImagePtr picture_;
};
