// Rectangle arithmetic and the readable forms of the geometry values.
#include "uikit/drawing/CGGeometry.h"

#include <cstdio>

// Does rectangle arithmetic on values and prints geometry as text. CGRectStandardize turns a
// negative size into a positive one over the same area, moving the origin first while the old sign
// is still there: x 10, width -4 becomes x 6, width 4. The edge getters, containment,
// intersection, union, inset and rounding go through it, so they can compare minimum and maximum
// edges directly. CGRectOffset and UIEdgeInsetsInsetRect work on the raw fields instead. The
// string functions share one number formatter.
CGRect CGRectStandardize(CGRect r) {
    if (r.size.width < 0) {
        r.origin.x += r.size.width;
        r.size.width = -r.size.width;
    }
    if (r.size.height < 0) {
        r.origin.y += r.size.height;
        r.size.height = -r.size.height;
    }
    return r;
}

CGFloat CGRectGetMinX(CGRect r) {
    return CGRectStandardize(r).origin.x;
}
CGFloat CGRectGetMidX(CGRect r) {
    r = CGRectStandardize(r);
    return r.origin.x + r.size.width / 2;
}
CGFloat CGRectGetMaxX(CGRect r) {
    r = CGRectStandardize(r);
    return r.origin.x + r.size.width;
}
CGFloat CGRectGetMinY(CGRect r) {
    return CGRectStandardize(r).origin.y;
}
CGFloat CGRectGetMidY(CGRect r) {
    r = CGRectStandardize(r);
    return r.origin.y + r.size.height / 2;
}
CGFloat CGRectGetMaxY(CGRect r) {
    r = CGRectStandardize(r);
    return r.origin.y + r.size.height;
}

// Needs no standardising, since flipping a sign cannot turn a non-zero size into 0. A negative
// size therefore counts as not empty.
bool CGRectIsEmpty(CGRect r) {
    return r.size.width == 0 || r.size.height == 0;
}

bool CGRectContainsPoint(CGRect r, CGPoint p) {
    r = CGRectStandardize(r);
    // Half-open test: the minimum edges are inside and the maximum edges outside, so a point on
    // the edge shared by two adjacent rectangles belongs to one of them. An empty rectangle
    // contains no point.
    return p.x >= r.origin.x && p.x < r.origin.x + r.size.width && p.y >= r.origin.y &&
           p.y < r.origin.y + r.size.height;
}

bool CGRectContainsRect(CGRect outer, CGRect inner) {
    outer = CGRectStandardize(outer);
    inner = CGRectStandardize(inner);
    // Edges are inclusive here, unlike the point test, so a rectangle contains itself.
    return inner.origin.x >= outer.origin.x && inner.origin.y >= outer.origin.y &&
           CGRectGetMaxX(inner) <= CGRectGetMaxX(outer) && CGRectGetMaxY(inner) <= CGRectGetMaxY(outer);
}

CGRect CGRectIntersection(CGRect a, CGRect b) {
    a = CGRectStandardize(a);
    b = CGRectStandardize(b);
    CGFloat x0 = std::max(a.origin.x, b.origin.x);
    CGFloat y0 = std::max(a.origin.y, b.origin.y);
    CGFloat x1 = std::min(CGRectGetMaxX(a), CGRectGetMaxX(b));
    CGFloat y1 = std::min(CGRectGetMaxY(a), CGRectGetMaxY(b));
    // Touching edges do not overlap: spans 0 to 10 and 10 to 15 give x0 = x1 = 10 and so
    // CGRectZero, which CGRectIntersectsRect then reports as no intersection.
    if (x1 <= x0 || y1 <= y0)
        return CGRectZero;
    return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

bool CGRectIntersectsRect(CGRect a, CGRect b) {
    return !CGRectIsEmpty(CGRectIntersection(a, b));
}

CGRect CGRectUnion(CGRect a, CGRect b) {
    a = CGRectStandardize(a);
    b = CGRectStandardize(b);
    // An empty operand is dropped rather than merged, otherwise a zero rectangle would stretch the
    // result to the origin. When both are empty the result is b, standardised.
    if (CGRectIsEmpty(a))
        return b;
    if (CGRectIsEmpty(b))
        return a;
    CGFloat x0 = std::min(a.origin.x, b.origin.x);
    CGFloat y0 = std::min(a.origin.y, b.origin.y);
    CGFloat x1 = std::max(CGRectGetMaxX(a), CGRectGetMaxX(b));
    CGFloat y1 = std::max(CGRectGetMaxY(a), CGRectGetMaxY(b));
    return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

CGRect CGRectInset(CGRect r, CGFloat dx, CGFloat dy) {
    r = CGRectStandardize(r);
    return CGRectMake(r.origin.x + dx, r.origin.y + dy, r.size.width - 2 * dx, r.size.height - 2 * dy);
}

CGRect CGRectOffset(CGRect r, CGFloat dx, CGFloat dy) {
    r.origin.x += dx;
    r.origin.y += dy;
    return r;
}

CGRect CGRectIntegral(CGRect r) {
    r = CGRectStandardize(r);
    // Rounds the edges outward, not the size: x 0.5 with width 1 spans 0.5 to 1.5 and becomes 0 to
    // 2, width 2.
    CGFloat x0 = std::floor(r.origin.x), y0 = std::floor(r.origin.y);
    CGFloat x1 = std::ceil(CGRectGetMaxX(r)), y1 = std::ceil(CGRectGetMaxY(r));
    return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

CGRect UIEdgeInsetsInsetRect(CGRect r, UIEdgeInsets i) {
    return CGRectMake(r.origin.x + i.left, r.origin.y + i.top, r.size.width - i.left - i.right,
                      r.size.height - i.top - i.bottom);
}

namespace {
std::string num(CGFloat v) {
    char buf[64];
    if (v == 0)
        v = 0; // no "-0"
    // Six significant digits hide floating-point noise, so 0.1 + 0.2 prints as "0.3"; 1234567
    // prints as "1.23457e+06".
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}
} // namespace

// Built with append rather than operator+ chains, which GCC 12 misreads as overlapping copies (-Wrestrict).
std::string NSStringFromCGPoint(CGPoint p) {
    std::string s = "{";
    s.append(num(p.x)).append(", ").append(num(p.y)).append("}");
    return s;
}
std::string NSStringFromCGSize(CGSize z) {
    std::string s = "{";
    s.append(num(z.width)).append(", ").append(num(z.height)).append("}");
    return s;
}
std::string NSStringFromCGRect(CGRect r) {
    std::string s = "{";
    s.append(NSStringFromCGPoint(r.origin)).append(", ").append(NSStringFromCGSize(r.size)).append("}");
    return s;
}
std::string NSStringFromUIEdgeInsets(UIEdgeInsets i) {
    std::string s = "{";
    // The order is top, left, bottom, right, as in the struct.
    s.append(num(i.top)).append(", ").append(num(i.left)).append(", ").append(num(i.bottom)).append(", ");
    s.append(num(i.right)).append("}");
    return s;
}
