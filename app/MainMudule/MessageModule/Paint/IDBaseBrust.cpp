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

CGRect IDBaseBrust::boundsOfPoints(CGPoint a, CGPoint b, CGPoint c) const {
    const double half = lineWidth_ / 2;
    const double minX = std::min({a.x, b.x, c.x}) - half, minY = std::min({a.y, b.y, c.y}) - half;
    const double maxX = std::max({a.x, b.x, c.x}) + half, maxY = std::max({a.y, b.y, c.y}) + half;
    return CGRectMake(minX, minY, maxX - minX, maxY - minY);
}

CGRect IDBaseBrust::redrawRect() const {
    return boundsOfPoints(startPoint_, previousPoint_, currentPoint_);
}
