// Pie and ring drawing.
#include "Shared/SBPieChartView.h"

#include "uikit/drawing/UIGraphics.h"

#include <numbers>

namespace {

// A filled wedge from the centre, from 12 o'clock clockwise through fraction x 360 degrees.
void pie(CGContext& ctx, CGRect rect, double margin, double fraction, const UIColor& colour) {
    constexpr double pi = std::numbers::pi;
    const CGPoint c{rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2};
    // The shorter side decides, so the circle fits a rectangle that is not square: 100 by 60 with
    // margin 5 gives radius 25.
    const double r = std::min(rect.size.width, rect.size.height) / 2 - margin;
    // A margin that uses up the whole radius draws nothing.
    if (r <= 0)
        return;
    ctx.setFillColor(colour);
    ctx.beginPath();
    ctx.moveToPoint(c.x, c.y);
    // Angle 0 points to 3 o'clock, so the start is turned back a quarter. A fraction of 0.25 ends
    // at angle 0, and 1 closes the full circle.
    ctx.addArc(c.x, c.y, r, -pi / 2, -pi / 2 + fraction * 2 * pi, true);
    ctx.closePath();
    ctx.fillPath();
}

} // namespace

SBPieChartView::SBPieChartView(CGRect frame) : UIView(frame) {
    setBackgroundColor(UIColor::clearColor());
}

void SBPieChartView::setPieChartType(std::int32_t t) {
    type_ = t;
    setNeedsDisplay();
}
void SBPieChartView::setRadiusOffset(double r) {
    radiusOffset_ = r;
    setNeedsDisplay();
}
void SBPieChartView::setProgressColor(const UIColor& c) {
    progressColor_ = c;
    setNeedsDisplay();
}
void SBPieChartView::setProgressBackgroundColor(const UIColor& c) {
    progressBackgroundColor_ = c;
    setNeedsDisplay();
}
void SBPieChartView::setCircleBackgroundColor(const UIColor& c) {
    circleBackgroundColor_ = c;
    setNeedsDisplay();
}

void SBPieChartView::updateDownloadedBytes(double fraction) {
    // Holds a share of the circle, 1 being all of it, and not a byte count. It is stored
    // unclamped.
    downloadBytes_ = fraction;
    setNeedsDisplay();
}

void SBPieChartView::drawRect(CGRect rect) {
    CGContext* ctx = UIGraphicsGetCurrentContext();
    if (!ctx)
        return;
    switch (type_) {
        case 1:
            // The order makes the ring: a full disc, the progress wedge over it, then a smaller
            // disc that hides the middle. With radiusOffset_ 2 the visible ring is 6 wide.
            pie(*ctx, rect, 0, 1, circleBackgroundColor_);
            pie(*ctx, rect, 0, downloadBytes_, progressColor_);
            pie(*ctx, rect, 3 * radiusOffset_, 1, progressBackgroundColor_);
            break;
        case 2:
            pie(*ctx, rect, radiusOffset_, downloadBytes_, progressColor_);
            break;
        case 3:
            ctx->setStrokeColor(circleBackgroundColor_);
            ctx->setLineWidth(1);
            // A stroke is centred on its path, so the half-point inset keeps the 1-point line
            // inside the rectangle.
            ctx->strokeEllipseInRect(CGRectInset(rect, 0.5, 0.5));
            // The disc goes first so the wedge stays visible on it. In a 40-point square with
            // offset 3 both have radius 17, which leaves a gap of 2 to the outline.
            pie(*ctx, rect, radiusOffset_, 1, progressBackgroundColor_);
            pie(*ctx, rect, radiusOffset_, downloadBytes_, progressColor_);
            break;
        default:
            break;
    }
}
