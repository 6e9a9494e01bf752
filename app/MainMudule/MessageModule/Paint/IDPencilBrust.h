// IDPencilBrust: a smooth freehand line. Each accepted point extends a quadratic curve through the midpoints of the
// touch points; a move shorter than half the line width from the last accepted point is skipped (and marks nothing
// for redrawing), so a slow drag still draws once it has gone far enough. A stroke begins with a zero-length
// segment, so a tap alone leaves a round dot. The brush holds its path only between begin and end. Main thread only.
#pragma once

#include "MainMudule/MessageModule/Paint/IDBaseBrust.h"
#include "uikit/drawing/CGPath.h"

#include <optional>

class IDPencilBrust : public IDBaseBrust {
public:
    void beginAtPoint(CGPoint point) override;
    void moveToPoint(CGPoint point) override;
    void end() override;
    CGRect redrawRect() const override;

    bool hasPath() const { return path_.has_value(); }
    CGPoint currentMiddlePoint() const { return currentMiddlePoint_; }
    CGPoint previousMiddlePoint() const { return previousMiddlePoint_; }

protected:
    void configureContext(CGContext& ctx) override;

private:
    std::optional<CGPath> path_;
    CGPoint currentMiddlePoint_, previousMiddlePoint_;
    CGPoint controlPoint_; // the control point of the last curve
};
