// IDBaseBrust: the plain brush. It remembers the stroke's start, previous and current points and strokes whatever
// path the context already holds with its width and colour (round caps and joins); it adds no path itself.
// brushWithType makes the brush of a type code: 0 pencil, 1 eraser, 2 mosaic, any other none. A new brush has line
// width 0 and no colour. Main thread only.
#pragma once

#include "MainMudule/MessageModule/Paint/IDPaintBrustProtocal.h"

#include <initializer_list>
#include <memory>

class IDBaseBrust : public IDPaintBrustProtocal {
public:
    enum : unsigned { kPencil = 0, kEraser = 1, kMosaic = 2 };
    static std::shared_ptr<IDPaintBrustProtocal> brushWithType(unsigned type);

    void drawInContext(CGContext& ctx) override;
    void beginAtPoint(CGPoint point) override;
    void moveToPoint(CGPoint point) override;
    void end() override;
    double lineWidth() const override { return lineWidth_; }
    void setLineWidth(double width) override { lineWidth_ = width; }
    std::optional<UIColor> lineColor() const override { return lineColor_; }
    void setLineColor(std::optional<UIColor> color) override { lineColor_ = color; }
    CGRect redrawRect() const override;
    bool needsDraw() const override { return needsDraw_; }

    CGPoint startPoint() const { return startPoint_; }
    CGPoint previousPoint() const { return previousPoint_; }
    CGPoint currentPoint() const { return currentPoint_; }

protected:
    // Width, colour, round caps and joins; subclasses add their path or blend mode.
    virtual void configureContext(CGContext& ctx);
    // The bounding box of the points, grown by half the line width on every side.
    CGRect boundsOfPoints(std::initializer_list<CGPoint> points) const;

    bool needsDraw_ = false;
    CGPoint startPoint_, previousPoint_, currentPoint_;

private:
    double lineWidth_ = 0;
    std::optional<UIColor> lineColor_;
};
