/*
 * Tracks a stroke through its last points and strokes the context's current path. beginAtPoint
 * sets all three points to one place, and each moveToPoint shifts current into previous.
 * drawInContext goes through the virtual configureContext, so a subclass changes the drawing by
 * overriding that step alone.
 */
#include "MainMudule/MessageModule/Paint/IDBaseBrust.h"

#include "MainMudule/MessageModule/Paint/IDEraserBrust.h"
#include "MainMudule/MessageModule/Paint/IDMosaicBrush.h"

#include <algorithm>

std::shared_ptr<IDPaintBrustProtocal> IDBaseBrust::brushWithType(unsigned type) {
    switch (type) {
        case kPencil:
            return std::make_shared<IDPencilBrust>();
        case kEraser:
            return std::make_shared<IDEraserBrust>();
        case kMosaic:
            return std::make_shared<IDMosaicBrush>();
        default:
            return nullptr;
    }
}

void IDBaseBrust::drawInContext(CGContext& ctx) {
    configureContext(ctx);
    ctx.strokePath();
}

void IDBaseBrust::configureContext(CGContext& ctx) {
    ctx.setLineWidth(lineWidth_);
    if (lineColor_)
        ctx.setStrokeColor(*lineColor_);
    ctx.setLineCap(CGLineCap::round);
    ctx.setLineJoin(CGLineJoin::round);
}

void IDBaseBrust::beginAtPoint(CGPoint point) {
    startPoint_ = previousPoint_ = currentPoint_ = point;
    needsDraw_ = true;
}

void IDBaseBrust::moveToPoint(CGPoint point) {
    previousPoint_ = currentPoint_;
    currentPoint_ = point;
}

void IDBaseBrust::end() {
    needsDraw_ = false;
}

// Needs at least one point, as the first seeds the extremes. With width 6 and points (10,10) and
// (20,14), half is 3 and the result is x 7, y 7, width 16, height 10.
CGRect IDBaseBrust::boundsOfPoints(std::initializer_list<CGPoint> points) const {
    const double half = lineWidth_ / 2;
    double minX = points.begin()->x, minY = points.begin()->y, maxX = minX, maxY = minY;
    for (CGPoint p : points) {
        minX = std::min(minX, p.x), minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    }
    return CGRectMake(minX - half, minY - half, maxX - minX + 2 * half, maxY - minY + 2 * half);
}

CGRect IDBaseBrust::redrawRect() const {
    return boundsOfPoints({startPoint_, previousPoint_, currentPoint_});
}
