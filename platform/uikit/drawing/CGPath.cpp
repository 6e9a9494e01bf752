// Path building, flattening and measuring.
#include "uikit/drawing/CGPath.h"

#include <cstdio>
#include <numbers>

// Builds a path as an ordered list of elements, then transforms, measures and prints it. The
// builders append to `elements_` and keep `current_` at the pen position; a move also sets
// `subpathStart_`, to which closing returns the pen. A builder called on an empty path puts a move
// in first, so a non-empty list begins with one, and the readers count on that. `flatten` turns
// the list into polygons, from which `boundingBox` and `containsPoint` work; `description` prints
// the list itself, and equality compares that text.
void CGPath::moveToPoint(CGPoint p) {
    CGPathElement e;
    e.type = CGPathElementType::moveToPoint;
    e.points[0] = p;
    elements_.push_back(e);
    current_ = subpathStart_ = p;
}

// On an empty path there is nothing to draw from, so the line becomes a move and the list gains
// one element, not two.
void CGPath::addLineToPoint(CGPoint p) {
    if (elements_.empty())
        return moveToPoint(p);
    CGPathElement e;
    e.type = CGPathElementType::addLineToPoint;
    e.points[0] = p;
    elements_.push_back(e);
    current_ = p;
}

// On an empty path the control point doubles as the start, which makes the curve run straight from
// there to `end`.
void CGPath::addQuadCurveToPoint(CGPoint control, CGPoint end) {
    if (elements_.empty())
        moveToPoint(control);
    CGPathElement e;
    e.type = CGPathElementType::addQuadCurveToPoint;
    e.points[0] = control;
    e.points[1] = end;
    elements_.push_back(e);
    current_ = end;
}

void CGPath::addCurveToPoint(CGPoint c1, CGPoint c2, CGPoint end) {
    if (elements_.empty())
        moveToPoint(c1);
    CGPathElement e;
    e.type = CGPathElementType::addCurveToPoint;
    e.points[0] = c1;
    e.points[1] = c2;
    e.points[2] = end;
    elements_.push_back(e);
    current_ = end;
}

// `current_` is left at the arc's end, worked out from `a1`, so the next line or curve joins on
// there. Right after a close the arc opens a new sub-path at its own start, with no line from the
// old one.
void CGPath::addArc(CGPoint c, CGFloat r, CGFloat a0, CGFloat a1, bool clockwise) {
    CGPoint start{c.x + r * std::cos(a0), c.y + r * std::sin(a0)};
    if (elements_.empty() || elements_.back().type == CGPathElementType::closeSubpath)
        moveToPoint(start);
    else if (start != current_)
        addLineToPoint(start);
    CGPathElement e;
    e.type = CGPathElementType::addArc;
    e.points[0] = c;
    e.radius = r;
    e.startAngle = a0;
    e.endAngle = a1;
    e.clockwise = clockwise;
    elements_.push_back(e);
    current_ = {c.x + r * std::cos(a1), c.y + r * std::sin(a1)};
}

// Begins a new sub-path whatever was open before. Standardizing turns a negative width or height
// into a positive one, so the corners run clockwise (right, down, left, up) for any input. Rounded
// rectangles and ellipses run the same way, so one nested in another leaves no hole under the
// non-zero rule, only under even-odd.
void CGPath::addRect(CGRect r) {
    r = CGRectStandardize(r);
    moveToPoint(r.origin);
    addLineToPoint({CGRectGetMaxX(r), r.origin.y});
    addLineToPoint({CGRectGetMaxX(r), CGRectGetMaxY(r)});
    addLineToPoint({r.origin.x, CGRectGetMaxY(r)});
    closeSubpath();
}

void CGPath::addRoundedRect(CGRect r, CGFloat radius) {
    addRoundedRect(r, radius, radius, radius, radius);
}

void CGPath::addRoundedRect(CGRect r, CGFloat tl, CGFloat tr, CGFloat br, CGFloat bl) {
    r = CGRectStandardize(r);
    // Half the shorter side keeps two neighbouring corners from overlapping: in a 100 x 40
    // rectangle a radius of 30 becomes 20, and the straight parts of the short sides shrink to
    // nothing. Negative radii become 0.
    CGFloat limit = std::min(r.size.width, r.size.height) / 2;
    auto clampR = [&](CGFloat v) { return std::clamp(v, 0.0, limit); };
    tl = clampR(tl);
    tr = clampR(tr);
    br = clampR(br);
    bl = clampR(bl);
    if (tl == 0 && tr == 0 && br == 0 && bl == 0)
        return addRect(r);
    constexpr double pi = std::numbers::pi;
    CGFloat x0 = r.origin.x, y0 = r.origin.y, x1 = CGRectGetMaxX(r), y1 = CGRectGetMaxY(r);
    // Each line stops where the next corner's arc starts. With a radius of 0 that is the corner
    // itself, so the arc can be left out and the outline still meets.
    moveToPoint({x0 + tl, y0});
    addLineToPoint({x1 - tr, y0});
    if (tr > 0)
        addArc({x1 - tr, y0 + tr}, tr, -pi / 2, 0, true);
    addLineToPoint({x1, y1 - br});
    if (br > 0)
        addArc({x1 - br, y1 - br}, br, 0, pi / 2, true);
    addLineToPoint({x0 + bl, y1});
    if (bl > 0)
        addArc({x0 + bl, y1 - bl}, bl, pi / 2, pi, true);
    addLineToPoint({x0, y0 + tl});
    if (tl > 0)
        addArc({x0 + tl, y0 + tl}, tl, pi, 3 * pi / 2, true);
    closeSubpath();
}

void CGPath::addEllipseInRect(CGRect r) {
    r = CGRectStandardize(r);
    // Four cubic quarters; kappa makes them hug the true ellipse within 0.03 %.
    constexpr double k = 0.5522847498;
    // Starts at the rightmost point and goes through bottom, left and top. Each quarter ends
    // exactly where the next begins.
    CGFloat cx = CGRectGetMidX(r), cy = CGRectGetMidY(r), rx = r.size.width / 2, ry = r.size.height / 2;
    moveToPoint({cx + rx, cy});
    addCurveToPoint({cx + rx, cy + k * ry}, {cx + k * rx, cy + ry}, {cx, cy + ry});
    addCurveToPoint({cx - k * rx, cy + ry}, {cx - rx, cy + k * ry}, {cx - rx, cy});
    addCurveToPoint({cx - rx, cy - k * ry}, {cx - k * rx, cy - ry}, {cx, cy - ry});
    addCurveToPoint({cx + k * rx, cy - ry}, {cx + rx, cy - k * ry}, {cx + rx, cy});
    closeSubpath();
}

// Appends the other path's elements as they are, with no joining line. The pen and sub-path start
// come from `other` too, so a later `closeSubpath` closes its last sub-path; an empty `other`
// changes nothing.
void CGPath::addPath(const CGPath& other) {
    for (const auto& e : other.elements_)
        elements_.push_back(e);
    if (!other.elements_.empty()) {
        current_ = other.current_;
        subpathStart_ = other.subpathStart_;
    }
}

void CGPath::closeSubpath() {
    // A second close in a row is dropped, so closing twice leaves the same list, and the same
    // description, as closing once.
    if (elements_.empty() || elements_.back().type == CGPathElementType::closeSubpath)
        return;
    CGPathElement e;
    e.type = CGPathElementType::closeSubpath;
    elements_.push_back(e);
    current_ = subpathStart_;
}

void CGPath::applyTransform(const CGAffineTransform& t) {
    // Arcs survive only uniform scale, rotation and translation; anything else turns them into curves.
    bool conformal = std::fabs(t.a - t.d) < 1e-9 && std::fabs(t.b + t.c) < 1e-9;
    // Valid for the conformal case only. Doubling with a quarter turn (a = 0, b = 2, c = -2, d =
    // 0) gives scale 2 and rotation pi/2. A mirror image fails the test above, as it would also
    // reverse the arc's direction.
    double scale = std::sqrt(t.a * t.a + t.b * t.b);
    double rot = std::atan2(t.b, t.a);
    std::vector<CGPathElement> out;
    for (auto e : elements_) {
        if (e.type == CGPathElementType::addArc && !conformal) {
            // Flatten the arc into line segments through the transform.
            double sweep = e.endAngle - e.startAngle;
            // Clockwise means increasing angle, so an arc from 3 pi/2 to 0 has a raw sweep of -3
            // pi/2, which becomes pi/2.
            if (e.clockwise && sweep < 0)
                sweep += 2 * std::numbers::pi;
            if (!e.clockwise && sweep > 0)
                sweep -= 2 * std::numbers::pi;
            int n = std::max(4, int(std::fabs(sweep) * 16));
            // Starts at 1 because the element before the arc already ends at its start. Points are
            // taken on the untransformed circle and then mapped, which gives the right ellipse; a
            // quarter turn makes 25 segments.
            for (int i = 1; i <= n; ++i) {
                double a = e.startAngle + sweep * i / n;
                CGPathElement l;
                l.type = CGPathElementType::addLineToPoint;
                l.points[0] = CGPointApplyAffineTransform(
                    {e.points[0].x + e.radius * std::cos(a), e.points[0].y + e.radius * std::sin(a)}, t);
                out.push_back(l);
            }
            continue;
        }
        for (auto& p : e.points)
            p = CGPointApplyAffineTransform(p, t);
        if (e.type == CGPathElementType::addArc) {
            e.radius *= scale;
            e.startAngle += rot;
            e.endAngle += rot;
        }
        out.push_back(e);
    }
    elements_ = std::move(out);
    // The pen and sub-path start must move with the elements, or later lines and closes would
    // continue from the old coordinates.
    current_ = CGPointApplyAffineTransform(current_, t);
    subpathStart_ = CGPointApplyAffineTransform(subpathStart_, t);
}

// Replays the elements with a pen of its own: a move opens a new polygon, everything else adds to
// the last one. A lone move yields a polygon of one point.
std::vector<std::vector<CGPoint>> CGPath::flatten() const {
    std::vector<std::vector<CGPoint>> polys;
    CGPoint cur, start;
    auto push = [&](CGPoint p) {
        if (polys.empty())
            polys.push_back({cur});
        polys.back().push_back(p);
        cur = p;
    };
    for (const auto& e : elements_) {
        switch (e.type) {
            case CGPathElementType::moveToPoint:
                polys.push_back({e.points[0]});
                cur = start = e.points[0];
                break;
            case CGPathElementType::addLineToPoint:
                push(e.points[0]);
                break;
            case CGPathElementType::addQuadCurveToPoint: {
                // Saved because `push` moves `cur` at every step, while the formula needs the
                // curve's fixed start. That start is already in the polygon, so the steps count
                // from 1.
                CGPoint p0 = cur;
                for (int i = 1; i <= 16; ++i) {
                    double t = i / 16.0, u = 1 - t;
                    push({u * u * p0.x + 2 * u * t * e.points[0].x + t * t * e.points[1].x,
                          u * u * p0.y + 2 * u * t * e.points[0].y + t * t * e.points[1].y});
                }
                break;
            }
            case CGPathElementType::addCurveToPoint: {
                CGPoint p0 = cur;
                for (int i = 1; i <= 24; ++i) {
                    double t = i / 24.0, u = 1 - t;
                    double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
                    push({b0 * p0.x + b1 * e.points[0].x + b2 * e.points[1].x + b3 * e.points[2].x,
                          b0 * p0.y + b1 * e.points[0].y + b2 * e.points[1].y + b3 * e.points[2].y});
                }
                break;
            }
            case CGPathElementType::addArc: {
                double sweep = e.endAngle - e.startAngle;
                // Brings a sweep that runs against the arc's direction into a single turn the
                // right way: clockwise from 0 to -5 pi gives -pi, then pi. A sweep already in the
                // right direction is kept, so 0 to 2 pi stays a full circle.
                if (e.clockwise && sweep < 0)
                    sweep = std::fmod(sweep, 2 * std::numbers::pi) + 2 * std::numbers::pi;
                if (!e.clockwise && sweep > 0)
                    sweep = std::fmod(sweep, 2 * std::numbers::pi) - 2 * std::numbers::pi;
                // Larger arcs get more segments, about one per unit of arc length: a full circle
                // of radius 10 gets 62. Radii under 4 count as 4, and 720 caps the work for huge
                // ones.
                int n = std::max(2, int(std::fabs(sweep) * std::max(4.0, e.radius)));
                n = std::min(n, 720);
                for (int i = 0; i <= n; ++i) {
                    double a = e.startAngle + sweep * i / n;
                    push({e.points[0].x + e.radius * std::cos(a), e.points[0].y + e.radius * std::sin(a)});
                }
                break;
            }
            case CGPathElementType::closeSubpath:
                if (!polys.empty())
                    polys.back().push_back(start);
                cur = start;
                break;
        }
    }
    return polys;
}

// Measures the flattened points, so control points do not widen the box: a quadratic from (0,0) to
// (10,0) with control (5,10) is 5 high. An empty path gives `CGRectZero`.
CGRect CGPath::boundingBox() const {
    auto polys = flatten();
    bool any = false;
    CGFloat x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const auto& poly : polys)
        for (auto p : poly) {
            // The first point seeds the limits; starting from 0 would stretch the box to the
            // origin.
            if (!any) {
                x0 = x1 = p.x;
                y0 = y1 = p.y;
                any = true;
            }
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    return any ? CGRectMake(x0, y0, x1 - x0, y1 - y0) : CGRectZero;
}

// Casts a ray from `p` towards larger x and counts the edges it crosses, signed by direction for
// the non-zero rule. Open sub-paths are treated as closed, since the last point wraps round to the
// first.
bool CGPath::containsPoint(CGPoint p, bool evenOdd) const {
    int winding = 0, crossings = 0;
    for (const auto& poly : flatten()) {
        if (poly.size() < 2)
            continue;
        for (size_t i = 0; i < poly.size(); ++i) {
            CGPoint a = poly[i], b = poly[(i + 1) % poly.size()];
            // Counting an end at exactly `p.y` on one side only makes a shared corner count once,
            // and skips horizontal edges, which would divide by zero below. For a rectangle from
            // (0,0) to (10,10), points on the left and top edges are inside, those on the right
            // and bottom edges outside.
            if ((a.y <= p.y) != (b.y <= p.y)) {
                double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
                if (x > p.x) {
                    ++crossings;
                    winding += b.y > a.y ? 1 : -1;
                }
            }
        }
    }
    return evenOdd ? (crossings % 2) == 1 : winding != 0;
}

// `operator==` compares this text, so a change to the number formats also changes which paths are
// equal.
std::string CGPath::description() const {
    std::string s;
    char buf[160];
    // Rounding noise such as cos(pi/2), about 6e-17, prints as 0, and so does negative zero.
    auto n = [](double v) { return std::fabs(v) < 5e-7 ? 0.0 : v; };
    for (const auto& e : elements_) {
        switch (e.type) {
            case CGPathElementType::moveToPoint:
                std::snprintf(buf, sizeof buf, "M %g %g ", n(e.points[0].x), n(e.points[0].y));
                break;
            case CGPathElementType::addLineToPoint:
                std::snprintf(buf, sizeof buf, "L %g %g ", n(e.points[0].x), n(e.points[0].y));
                break;
            case CGPathElementType::addQuadCurveToPoint:
                std::snprintf(buf, sizeof buf, "Q %g %g %g %g ", n(e.points[0].x), n(e.points[0].y), n(e.points[1].x),
                              n(e.points[1].y));
                break;
            case CGPathElementType::addCurveToPoint:
                std::snprintf(buf, sizeof buf, "C %g %g %g %g %g %g ", n(e.points[0].x), n(e.points[0].y),
                              n(e.points[1].x), n(e.points[1].y), n(e.points[2].x), n(e.points[2].y));
                break;
            case CGPathElementType::addArc:
                std::snprintf(buf, sizeof buf, "A %g %g r%g %.4g %.4g %s ", n(e.points[0].x), n(e.points[0].y),
                              e.radius, n(e.startAngle), n(e.endAngle), e.clockwise ? "cw" : "ccw");
                break;
            case CGPathElementType::closeSubpath:
                std::snprintf(buf, sizeof buf, "Z ");
                break;
        }
        s += buf;
    }
    // Every element ends in a space; the last one is dropped.
    if (!s.empty())
        s.pop_back();
    return s;
}
