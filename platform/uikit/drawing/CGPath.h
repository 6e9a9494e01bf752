// A path in points: sub-paths of lines, quadratic and cubic curves and circular arcs. Value type, any thread.
// Arcs stay arcs (centre, radius, angles) so recorded drawing reads as written. Angles are in radians in a
// y-down space: "clockwise" means increasing angle, as the view layer's path builders use it.
#pragma once

#include "uikit/drawing/CGAffineTransform.h"

#include <string>
#include <vector>

enum class CGPathElementType {
    moveToPoint,
    addLineToPoint,
    addQuadCurveToPoint,
    addCurveToPoint,
    addArc,
    closeSubpath
};

struct CGPathElement {
    CGPathElementType type = CGPathElementType::moveToPoint;
    CGPoint points[3]; // end point last; for an arc, points[0] is the centre
    CGFloat radius = 0, startAngle = 0, endAngle = 0;
    bool clockwise = true;
};

class CGPath {
public:
    void moveToPoint(CGPoint p);
    void addLineToPoint(CGPoint p);
    void addQuadCurveToPoint(CGPoint control, CGPoint end);
    void addCurveToPoint(CGPoint control1, CGPoint control2, CGPoint end);
    // Adds a line from the current point to the arc's start (or moves there when the path is empty), then the arc.
    void addArc(CGPoint centre, CGFloat radius, CGFloat startAngle, CGFloat endAngle, bool clockwise);
    void addRect(CGRect r);
    // Corner radius clamped to half the shorter side.
    void addRoundedRect(CGRect r, CGFloat cornerRadius);
    // Per-corner radii: top-left, top-right, bottom-right, bottom-left.
    void addRoundedRect(CGRect r, CGFloat tl, CGFloat tr, CGFloat br, CGFloat bl);
    void addEllipseInRect(CGRect r);
    void addPath(const CGPath& other);
    void closeSubpath();
    void applyTransform(const CGAffineTransform& t);

    bool isEmpty() const { return elements_.empty(); }
    const std::vector<CGPathElement>& elements() const { return elements_; }
    CGPoint currentPoint() const { return current_; }
    // The smallest rectangle holding every point the path passes through (arcs by their true extent).
    CGRect boundingBox() const;
    // Even-odd or non-zero containment, curves flattened.
    bool containsPoint(CGPoint p, bool evenOdd) const;
    // A compact readable form: "M 0 0 L 10 0 A 5 5 r5 0 6.28 cw Z".
    std::string description() const;

    // The path as polygons of points (one per sub-path) with curves flattened to within a quarter point.
    std::vector<std::vector<CGPoint>> flatten() const;

    bool operator==(const CGPath& o) const { return description() == o.description(); }

private:
    std::vector<CGPathElement> elements_;
    CGPoint current_;
    CGPoint subpathStart_;
};
