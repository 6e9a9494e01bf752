// IDPaintBrustProtocal: what the paint layer asks of a brush. A brush turns the points of one stroke (begin, moves,
// end) into drawing and says which rectangle of the layer the last step touched. Main thread only.
#pragma once

#include "uikit/drawing/CGContext.h"
#include "uikit/drawing/CGGeometry.h"
#include "uikit/drawing/UIColor.h"

#include <optional>

class IDPaintBrustProtocal {
public:
    virtual ~IDPaintBrustProtocal() = default;
    virtual void drawInContext(CGContext& ctx) = 0;
    virtual void beginAtPoint(CGPoint point) = 0;
    virtual void moveToPoint(CGPoint point) = 0;
    virtual void end() = 0;
    virtual double lineWidth() const = 0;
    virtual void setLineWidth(double width) = 0;
    // No colour until the brush's user sets one.
    virtual std::optional<UIColor> lineColor() const = 0;
    virtual void setLineColor(std::optional<UIColor> color) = 0;
    // The region of the layer the last step changed (layer coordinates).
    virtual CGRect redrawRect() const = 0;
    virtual bool needsDraw() const = 0;
};
