// Shape layer drawing and partial strokes.
#include "uikit/drawing/CAShapeLayer.h"

#include <numbers>

// Draws an optional path as a fill and then an outline, and computes which part of the outline is
// shown. Setting a path marks the layer changed and then runs the "path" action, but only when one
// path replaces another. drawInContext fills the whole path and passes strokedPath's result to the
// context, so the stroke range never trims the fill.
void CAShapeLayer::setPath(std::optional<CGPath> p) {
    std::optional<CGPath> old = std::move(path_);
    path_ = std::move(p);
    markChanged();
    if (old && path_)
        runAction("path", *old, *path_);
}

CGPath CAShapeLayer::strokedPath() const {
    if (!path_)
        return {};
    // The untouched path is returned so that its curves and closed corners are not flattened.
    if (strokeStart_ <= 0 && strokeEnd_ >= 1)
        return *path_;
    if (strokeEnd_ <= strokeStart_)
        return {};
    const auto& els = path_->elements();
    // One arc (with its leading move): shorten the angles.
    if (els.size() == 2 && els[0].type == CGPathElementType::moveToPoint && els[1].type == CGPathElementType::addArc) {
        const auto& a = els[1];
        // The sweep must have the sign of the drawing direction. Clockwise from 3π/2 to π/2 gives
        // -π, corrected to π; half of it then ends at 2π.
        double sweep = a.endAngle - a.startAngle;
        if (a.clockwise && sweep < 0)
            sweep += 2 * std::numbers::pi;
        if (!a.clockwise && sweep > 0)
            sweep -= 2 * std::numbers::pi;
        CGPath out;
        out.addArc(a.points[0], a.radius, a.startAngle + sweep * strokeStart_, a.startAngle + sweep * strokeEnd_,
                   a.clockwise);
        return out;
    }
    // Otherwise cut the flattened path by length.
    auto polys = path_->flatten();
    double total = 0;
    for (const auto& poly : polys)
        for (std::size_t i = 1; i < poly.size(); ++i)
            total += std::hypot(poly[i].x - poly[i - 1].x, poly[i].y - poly[i - 1].y);
    // Lengths run on across subpaths. With a total of 100, strokeStart 0.25 and strokeEnd 0.75
    // keep 25 to 75.
    double from = total * strokeStart_, to = total * strokeEnd_, pos = 0;
    CGPath out;
    for (const auto& poly : polys) {
        bool open = false;
        for (std::size_t i = 1; i < poly.size(); ++i) {
            CGPoint a = poly[i - 1], b = poly[i];
            double len = std::hypot(b.x - a.x, b.y - a.y);
            // The overlap of this segment with the kept range; e <= s means nothing of it is
            // drawn.
            double s = std::max(from, pos), e = std::min(to, pos + len);
            if (e > s && len > 0) {
                CGPoint p0{a.x + (b.x - a.x) * (s - pos) / len, a.y + (b.y - a.y) * (s - pos) / len};
                CGPoint p1{a.x + (b.x - a.x) * (e - pos) / len, a.y + (b.y - a.y) * (e - pos) / len};
                if (!open) {
                    out.moveToPoint(p0);
                    open = true;
                }
                out.addLineToPoint(p1);
            } else {
                // A zero-length segment inside the range has e == s and must not break the line
                // into two subpaths.
                open = open && e >= s;
            }
            pos += len;
        }
    }
    return out;
}

void CAShapeLayer::drawInContext(CGContext& ctx) {
    if (!path_ || path_->isEmpty())
        return;
    if (fillColor_ && fillColor_->alpha() > 0) {
        ctx.setFillColor(*fillColor_);
        ctx.beginPath();
        ctx.addPath(*path_);
        if (fillRule_ == kCAFillRuleEvenOdd)
            ctx.eoFillPath();
        else
            ctx.fillPath();
    }
    if (strokeColor_ && strokeColor_->alpha() > 0 && lineWidth_ > 0) {
        CGPath stroke = strokedPath();
        if (stroke.isEmpty())
            return;
        ctx.setStrokeColor(*strokeColor_);
        ctx.setLineWidth(lineWidth_);
        ctx.setLineCap(lineCap_ == kCALineCapRound    ? CGLineCap::round
                       : lineCap_ == kCALineCapSquare ? CGLineCap::square
                                                      : CGLineCap::butt);
        ctx.setLineJoin(lineJoin_ == kCALineJoinRound   ? CGLineJoin::round
                        : lineJoin_ == kCALineJoinBevel ? CGLineJoin::bevel
                                                        : CGLineJoin::miter);
        if (!dash_.empty())
            ctx.setLineDash(dashPhase_, dash_);
        ctx.beginPath();
        ctx.addPath(stroke);
        ctx.strokePath();
    }
}
