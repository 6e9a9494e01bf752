#include "MainMudule/MessageModule/Paint/IDPencilBrust.h"

void IDPencilBrust::beginAtPoint(CGPoint point) {
    IDBaseBrust::beginAtPoint(point);
    previousMiddlePoint_ = currentMiddlePoint_ = controlPoint_ = point;
    path_.emplace();
    path_->moveToPoint(point);
    path_->addLineToPoint(point);
}

void IDPencilBrust::moveToPoint(CGPoint point) {
    const double dx = point.x - previousPoint_.x, dy = point.y - previousPoint_.y;
    if (dx * dx + dy * dy < lineWidth() * lineWidth() * 0.25) {
        needsDraw_ = false;
        return;
    }
    needsDraw_ = true;
    previousMiddlePoint_ = currentMiddlePoint_;
    currentMiddlePoint_ = CGPointMake((previousPoint_.x + point.x) / 2, (previousPoint_.y + point.y) / 2);
    controlPoint_ = previousPoint_;
    if (path_)
        path_->addQuadCurveToPoint(controlPoint_, currentMiddlePoint_);
    previousPoint_ = point;
    currentPoint_ = point;
}

void IDPencilBrust::end() {
    path_.reset();
    needsDraw_ = false;
}

CGRect IDPencilBrust::redrawRect() const {
    // The last curve lies inside the triangle of its ends and its control point; on a sharp turn the control point
    // is outside the box of the ends and the newest touch point.
    return boundsOfPoints({currentMiddlePoint_, previousMiddlePoint_, previousPoint_, controlPoint_});
}

void IDPencilBrust::configureContext(CGContext& ctx) {
    IDBaseBrust::configureContext(ctx);
    if (path_)
        ctx.addPath(*path_);
}
