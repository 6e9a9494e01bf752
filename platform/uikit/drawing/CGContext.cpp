// The Cairo-backed drawing context.
#include "uikit/drawing/CGContext.h"

#include "uikit/drawing/StretchedImageCache.h"
#include "uikit/drawing/UIImage.h"

#include <cairo.h>
#include <utility>

#include <cassert>
#include <cmath>
#include <cstdio>

namespace {

// Draws through Cairo with calls in the manner of Core Graphics and, in recording mode, also lists
// the operations. Path calls gather points in path_, which fill, stroke and clip hand to Cairo and
// then empty. Colours, alpha and shadow live in state_, while the matrix and clip live in Cairo,
// so saveGState and restoreGState keep the two stacks in step. Images with cap insets are painted
// as nine slices, or from a kept stretched picture when the slices fall on whole pixels. Layers
// and masks are Cairo groups and must be closed in reverse order.
cairo_operator_t cairoOperator(CGBlendMode m) {
    switch (m) {
        case CGBlendMode::normal:
            return CAIRO_OPERATOR_OVER;
        case CGBlendMode::multiply:
            return CAIRO_OPERATOR_MULTIPLY;
        case CGBlendMode::screen:
            return CAIRO_OPERATOR_SCREEN;
        case CGBlendMode::overlay:
            return CAIRO_OPERATOR_OVERLAY;
        case CGBlendMode::darken:
            return CAIRO_OPERATOR_DARKEN;
        case CGBlendMode::lighten:
            return CAIRO_OPERATOR_LIGHTEN;
        case CGBlendMode::colorDodge:
            return CAIRO_OPERATOR_COLOR_DODGE;
        case CGBlendMode::colorBurn:
            return CAIRO_OPERATOR_COLOR_BURN;
        case CGBlendMode::softLight:
            return CAIRO_OPERATOR_SOFT_LIGHT;
        case CGBlendMode::hardLight:
            return CAIRO_OPERATOR_HARD_LIGHT;
        case CGBlendMode::difference:
            return CAIRO_OPERATOR_DIFFERENCE;
        case CGBlendMode::exclusion:
            return CAIRO_OPERATOR_EXCLUSION;
        case CGBlendMode::hue:
            return CAIRO_OPERATOR_HSL_HUE;
        case CGBlendMode::saturation:
            return CAIRO_OPERATOR_HSL_SATURATION;
        case CGBlendMode::color:
            return CAIRO_OPERATOR_HSL_COLOR;
        case CGBlendMode::luminosity:
            return CAIRO_OPERATOR_HSL_LUMINOSITY;
        case CGBlendMode::clear:
            return CAIRO_OPERATOR_CLEAR;
        case CGBlendMode::copy:
            return CAIRO_OPERATOR_SOURCE;
        case CGBlendMode::sourceIn:
            return CAIRO_OPERATOR_IN;
        case CGBlendMode::sourceOut:
            return CAIRO_OPERATOR_OUT;
        case CGBlendMode::sourceAtop:
            return CAIRO_OPERATOR_ATOP;
        case CGBlendMode::destinationOver:
            return CAIRO_OPERATOR_DEST_OVER;
        case CGBlendMode::destinationIn:
            return CAIRO_OPERATOR_DEST_IN;
        case CGBlendMode::destinationOut:
            return CAIRO_OPERATOR_DEST_OUT;
        case CGBlendMode::destinationAtop:
            return CAIRO_OPERATOR_DEST_ATOP;
        case CGBlendMode::XOR:
            return CAIRO_OPERATOR_XOR;
        // Cairo has no plus-darker operator, so this mode paints the same as multiply.
        case CGBlendMode::plusDarker:
            return CAIRO_OPERATOR_MULTIPLY;
        case CGBlendMode::plusLighter:
            return CAIRO_OPERATOR_ADD;
    }
    return CAIRO_OPERATOR_OVER;
}

const char* kindName(CGDrawOp::Kind k) {
    switch (k) {
        case CGDrawOp::Kind::fill:
            return "fill";
        case CGDrawOp::Kind::stroke:
            return "stroke";
        case CGDrawOp::Kind::clearRect:
            return "clear";
        case CGDrawOp::Kind::image:
            return "image";
        case CGDrawOp::Kind::text:
            return "text";
        case CGDrawOp::Kind::linearGradient:
            return "gradient";
        case CGDrawOp::Kind::clip:
            return "clip";
        case CGDrawOp::Kind::beginLayer:
            return "beginLayer";
        case CGDrawOp::Kind::endLayer:
            return "endLayer";
    }
    return "?";
}

// Replays the elements into Cairo's current path, first dropping whatever path Cairo held. Points
// are taken in user space, so the matrix in force at this moment applies to them.
void cairoPath(cairo_t* cr, const CGPath& path) {
    cairo_new_path(cr);
    for (const auto& e : path.elements()) {
        switch (e.type) {
            case CGPathElementType::moveToPoint:
                cairo_move_to(cr, e.points[0].x, e.points[0].y);
                break;
            case CGPathElementType::addLineToPoint:
                cairo_line_to(cr, e.points[0].x, e.points[0].y);
                break;
            case CGPathElementType::addQuadCurveToPoint: {
                // Cairo has only cubic curves, so each control point goes two thirds of the way
                // from its end point to the quadratic one. From (0,0) with control (3,6) to (6,0),
                // they become (2,4) and (4,4). The start is asked of Cairo because the element
                // does not hold it.
                double x0, y0;
                cairo_get_current_point(cr, &x0, &y0);
                const CGPoint c = e.points[0], p = e.points[1];
                cairo_curve_to(cr, x0 + 2.0 / 3 * (c.x - x0), y0 + 2.0 / 3 * (c.y - y0), p.x + 2.0 / 3 * (c.x - p.x),
                               p.y + 2.0 / 3 * (c.y - p.y), p.x, p.y);
                break;
            }
            case CGPathElementType::addCurveToPoint:
                cairo_curve_to(cr, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x,
                               e.points[2].y);
                break;
            case CGPathElementType::addArc:
                // cairo_arc runs towards growing angles, which looks clockwise while y points
                // down; the negative form runs the other way. Both first draw a line from the
                // current point if there is one.
                if (e.clockwise)
                    cairo_arc(cr, e.points[0].x, e.points[0].y, e.radius, e.startAngle, e.endAngle);
                else
                    cairo_arc_negative(cr, e.points[0].x, e.points[0].y, e.radius, e.startAngle, e.endAngle);
                break;
            case CGPathElementType::closeSubpath:
                cairo_close_path(cr);
                break;
        }
    }
}

} // namespace

// The alpha shown is the colour's times the operation's: 0.5 and 0.5 print as 0.25. snprintf cuts
// the fixed part to the buffer, while the text is appended to the string afterwards and may have
// any length.
std::string CGDrawOp::description() const {
    char buf[200];
    std::snprintf(buf, sizeof buf, "%s rgba(%.3g %.3g %.3g %.3g) %s", kindName(kind), color.red(), color.green(),
                  color.blue(), color.alpha() * alpha, NSStringFromCGRect(bounds).c_str());
    std::string s = buf;
    if (kind == Kind::stroke)
        s += " width " + std::to_string(lineWidth);
    if (evenOdd)
        s += " even-odd";
    if (blendMode == CGBlendMode::clear)
        s += " blend clear";
    if (!text.empty())
        s += " \"" + text + "\"";
    return s;
}

// Takes over the caller's reference to cr, which the destructor gives back.
CGContext::CGContext(cairo_t* cr, CGSize size, double scale, bool recording)
    : cr_(cr), size_(size), scale_(scale), recording_(recording) {}

CGContext::~CGContext() {
    cairo_destroy(cr_);
}

std::unique_ptr<CGContext> CGContext::createBitmap(CGSize size, double scale, bool opaque) {
    if (scale <= 0)
        scale = 1;
    // Part of a pixel counts as a whole one: 10.5 points at scale 1 give 11 pixels. Subtracting
    // 1e-6 stops rounding noise, as in 20.0000000001, from adding a row or column.
    double pw = std::ceil(size.width * scale - 1e-6), ph = std::ceil(size.height * scale - 1e-6);
    // Checked before converting: a NaN or huge size (a layout that divided by zero) gives no bitmap.
    if (!(pw > 0 && ph > 0 && pw <= 16384 && ph <= 16384))
        return nullptr;
    int w = int(pw), h = int(ph);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    // The cairo_t holds its own reference to the surface, so the surface now lives exactly as long
    // as the context needs it.
    cairo_surface_destroy(s);
    // cairo_create does not return null; a failed surface shows up as an error status, and the
    // cairo_t must still be destroyed.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        return nullptr;
    }
    // A new ARGB32 surface is fully transparent, so an opaque bitmap starts as solid black.
    if (opaque) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
    }
    // Lets callers draw in points. getCTM divides this base scale out again.
    cairo_scale(cr, scale, scale);
    return std::unique_ptr<CGContext>(new CGContext(cr, size, scale, false));
}

std::unique_ptr<CGContext> CGContext::createBitmapYUp(int width, int height) {
    auto ctx = createBitmap(CGSizeMake(width, height), 1, false);
    if (!ctx)
        return nullptr;
    // The move must come before the flip, so that y = 0 lands on the bottom edge. With height 100,
    // y = 30 lands at 70 from the top.
    cairo_translate(ctx->cr_, 0, height);
    cairo_scale(ctx->cr_, 1, -1);
    ctx->yUp_ = true;
    return ctx;
}

std::unique_ptr<CGContext> CGContext::createRecording(CGSize size) {
    // Null extents make the surface unbounded. Drawing still goes through Cairo here, so the
    // matrix used for recorded bounds is a real one.
    cairo_surface_t* s = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* cr = cairo_create(s);
    cairo_surface_destroy(s);
    return std::unique_ptr<CGContext>(new CGContext(cr, size, 1, true));
}

std::vector<CGDrawOp> CGContext::operations(CGDrawOp::Kind kind) const {
    std::vector<CGDrawOp> out;
    for (const auto& op : ops_)
        if (op.kind == kind)
            out.push_back(op);
    return out;
}

// Cairo's state and state_ are pushed together and must be popped together. path_ belongs to
// neither, so a path being built survives both save and restore.
void CGContext::saveGState() {
    cairo_save(cr_);
    stack_.push_back(state_);
}

void CGContext::restoreGState() {
    if (stack_.empty())
        return; // unbalanced restore: ignored, as the platform does
    cairo_restore(cr_);
    state_ = stack_.back();
    stack_.pop_back();
}

void CGContext::translateCTM(CGFloat tx, CGFloat ty) {
    cairo_translate(cr_, tx, ty);
}
void CGContext::scaleCTM(CGFloat sx, CGFloat sy) {
    if (sx == 0 || sy == 0)
        return; // a singular matrix would put Cairo in an error state for good
    cairo_scale(cr_, sx, sy);
}
void CGContext::rotateCTM(CGFloat angle) {
    cairo_rotate(cr_, angle);
}
void CGContext::concatCTM(const CGAffineTransform& t) {
    // As in scaleCTM, a matrix with no inverse is ignored before it can put Cairo in an error
    // state.
    if (t.a * t.d - t.b * t.c == 0)
        return;
    cairo_matrix_t m;
    // Cairo's order xx, yx, xy, yy, x0, y0 matches a, b, c, d, tx, ty. cairo_transform then
    // applies t before the matrix already in force.
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(cr_, &m);
}

CGAffineTransform CGContext::getCTM() const {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    // Cairo's matrix leads to pixels; dividing by scale_ makes it lead to points. At scale 2, a
    // move by 5 is stored as 10 and returned as 5.
    return {m.xx / scale_, m.yx / scale_, m.xy / scale_, m.yy / scale_, m.x0 / scale_, m.y0 / scale_};
}

// Recorded bounds go through here so that they stay comparable when the matrix changes between
// operations. A rotated rectangle yields its bounding box.
CGRect CGContext::toPointSpace(CGRect r) const {
    return CGRectApplyAffineTransform(r, getCTM());
}

// Only stored, because Cairo has a single source for fills and strokes; setSource loads the right
// colour just before painting.
void CGContext::setFillColor(const UIColor& c) {
    state_.fill = c;
}
void CGContext::setStrokeColor(const UIColor& c) {
    state_.stroke = c;
}
void CGContext::setLineWidth(CGFloat w) {
    // Held twice: Cairo uses its own copy to stroke, and recordPathOp reads the one in state_. A
    // negative width becomes 0.
    state_.lineWidth = std::max(0.0, w);
    cairo_set_line_width(cr_, state_.lineWidth);
}
void CGContext::setLineCap(CGLineCap cap) {
    state_.cap = cap;
    cairo_set_line_cap(cr_, cap == CGLineCap::round    ? CAIRO_LINE_CAP_ROUND
                            : cap == CGLineCap::square ? CAIRO_LINE_CAP_SQUARE
                                                       : CAIRO_LINE_CAP_BUTT);
}
void CGContext::setLineJoin(CGLineJoin join) {
    cairo_set_line_join(cr_, join == CGLineJoin::round   ? CAIRO_LINE_JOIN_ROUND
                             : join == CGLineJoin::bevel ? CAIRO_LINE_JOIN_BEVEL
                                                         : CAIRO_LINE_JOIN_MITER);
}
void CGContext::setMiterLimit(CGFloat limit) {
    cairo_set_miter_limit(cr_, limit);
}
void CGContext::setLineDash(CGFloat phase, const std::vector<CGFloat>& lengths) {
    // An empty list or a negative length gives a solid line. Passing a negative length on would
    // put Cairo in an error state, after which it stops drawing.
    bool valid = !lengths.empty();
    for (auto l : lengths)
        valid = valid && l >= 0;
    if (!valid)
        return cairo_set_dash(cr_, nullptr, 0, 0);
    cairo_set_dash(cr_, lengths.data(), int(lengths.size()), phase);
}
void CGContext::setAlpha(CGFloat alpha) {
    // Cairo has no global alpha, so each painting method multiplies this value in itself.
    state_.alpha = std::clamp(alpha, 0.0, 1.0);
}
void CGContext::setBlendMode(CGBlendMode mode) {
    state_.blend = mode;
    cairo_set_operator(cr_, cairoOperator(mode));
}
void CGContext::setShadow(CGSize offset, CGFloat blur, const UIColor& color) {
    state_.shadowOffset = offset;
    state_.shadowBlur = std::max(0.0, blur);
    state_.shadowColor = color;
}

void CGContext::beginPath() {
    path_ = CGPath();
}
void CGContext::moveToPoint(CGFloat x, CGFloat y) {
    path_.moveToPoint({x, y});
}
void CGContext::addLineToPoint(CGFloat x, CGFloat y) {
    path_.addLineToPoint({x, y});
}
void CGContext::addQuadCurveToPoint(CGFloat cx, CGFloat cy, CGFloat x, CGFloat y) {
    path_.addQuadCurveToPoint({cx, cy}, {x, y});
}
void CGContext::addCurveToPoint(CGFloat a, CGFloat b, CGFloat c, CGFloat d, CGFloat x, CGFloat y) {
    path_.addCurveToPoint({a, b}, {c, d}, {x, y});
}
void CGContext::addArc(CGFloat x, CGFloat y, CGFloat r, CGFloat a0, CGFloat a1, bool clockwise) {
    path_.addArc({x, y}, r, a0, a1, clockwise);
}
void CGContext::addRect(CGRect r) {
    path_.addRect(r);
}
void CGContext::addEllipseInRect(CGRect r) {
    path_.addEllipseInRect(r);
}
void CGContext::addPath(const CGPath& p) {
    path_.addPath(p);
}
void CGContext::closePath() {
    path_.closeSubpath();
}

// Rebuilds Cairo's path at each use, because cairo_fill, cairo_stroke and cairo_clip consume it
// while path_ stays intact.
void CGContext::applyPath() {
    cairoPath(cr_, path_);
}

void CGContext::setSource(const UIColor& c) {
    cairo_set_source_rgba(cr_, c.red(), c.green(), c.blue(), c.alpha() * state_.alpha);
}

void CGContext::record(CGDrawOp op) {
    if (recording_)
        ops_.push_back(std::move(op));
}

// Must run before the caller empties path_. It copies the path and the current state, so later
// changes do not alter the recorded operation.
void CGContext::recordPathOp(CGDrawOp::Kind kind, bool evenOdd) {
    if (!recording_)
        return;
    CGDrawOp op;
    op.kind = kind;
    op.path = path_;
    CGRect box = path_.boundingBox();
    // A stroke reaches half its width beyond the path: width 4 turns a 10 by 10 box at (0,0) into
    // 14 by 14 at (-2,-2). This is done in user space, before the matrix, so the width scales too.
    if (kind == CGDrawOp::Kind::stroke)
        box = CGRectInset(box, -state_.lineWidth / 2, -state_.lineWidth / 2);
    op.bounds = toPointSpace(box);
    op.color = kind == CGDrawOp::Kind::stroke ? state_.stroke : state_.fill;
    op.lineWidth = state_.lineWidth;
    op.lineCap = state_.cap;
    op.evenOdd = evenOdd;
    op.blendMode = state_.blend;
    op.alpha = state_.alpha;
    ops_.push_back(std::move(op));
}

// Shared by all fills and strokes: shadow, record, draw, then empty the path. An empty path
// returns first, so it leaves no recorded operation.
void CGContext::fillOrStroke(bool stroke, bool evenOdd) {
    if (path_.isEmpty())
        return;
    const UIColor& colour = stroke ? state_.stroke : state_.fill;
    if (state_.shadowColor.alpha() > 0) {
        // A soft shadow: the shape offset, in the shadow colour, widened a little per pass of blur.
        cairo_save(cr_);
        // The save above confines the offset to the shadow, so the shape itself is drawn in place.
        cairo_translate(cr_, state_.shadowOffset.width, state_.shadowOffset.height);
        applyPath();
        // A translucent shape casts a fainter shadow: shadow 0.5, context 0.5 and colour 1 give
        // 0.25.
        cairo_set_source_rgba(cr_, state_.shadowColor.red(), state_.shadowColor.green(), state_.shadowColor.blue(),
                              state_.shadowColor.alpha() * state_.alpha * colour.alpha());
        if (stroke)
            cairo_stroke(cr_);
        else
            cairo_fill(cr_);
        cairo_restore(cr_);
    }
    recordPathOp(stroke ? CGDrawOp::Kind::stroke : CGDrawOp::Kind::fill, evenOdd);
    applyPath();
    setSource(colour);
    if (stroke) {
        cairo_stroke(cr_);
    } else {
        // Set at every fill because Cairo keeps the rule from the last call that changed it.
        cairo_set_fill_rule(cr_, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr_);
    }
    // Painting uses up the path, so the next shape starts fresh. withShape and drawPath set the
    // path aside because of this.
    path_ = CGPath();
}

// Runs one path operation on `shape` alone; the path being built stays as it was.
void CGContext::withShape(const CGPath& shape, void (CGContext::*operation)()) {
    CGPath saved = std::move(path_);
    path_ = shape;
    (this->*operation)();
    path_ = std::move(saved);
}

void CGContext::fillPath() {
    fillOrStroke(false, false);
}
void CGContext::eoFillPath() {
    fillOrStroke(false, true);
}
void CGContext::strokePath() {
    fillOrStroke(true, false);
}

void CGContext::drawPath(CGPathDrawingMode mode) {
    // The fill empties path_, so the combined modes need this copy to stroke the same path
    // afterwards. The stroke comes second and covers the fill's edge.
    CGPath saved = path_;
    switch (mode) {
        case CGPathDrawingMode::fill:
            return fillPath();
        case CGPathDrawingMode::eoFill:
            return eoFillPath();
        case CGPathDrawingMode::stroke:
            return strokePath();
        case CGPathDrawingMode::fillStroke:
            fillPath();
            break;
        case CGPathDrawingMode::eoFillStroke:
            eoFillPath();
            break;
    }
    path_ = saved;
    strokePath();
}

void CGContext::fillRect(CGRect r) {
    CGPath shape;
    shape.addRect(r);
    withShape(shape, &CGContext::fillPath);
}

void CGContext::strokeRect(CGRect r) {
    CGPath shape;
    shape.addRect(r);
    withShape(shape, &CGContext::strokePath);
}

void CGContext::clearRect(CGRect r) {
    if (recording_) {
        CGDrawOp op;
        op.kind = CGDrawOp::Kind::clearRect;
        op.bounds = toPointSpace(r);
        op.blendMode = CGBlendMode::clear;
        ops_.push_back(op);
    }
    // The save keeps the clear operator from replacing the caller's blend mode. Colours and alpha
    // have no effect on the result.
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr_, r.origin.x, r.origin.y, r.size.width, r.size.height);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void CGContext::fillEllipseInRect(CGRect r) {
    CGPath shape;
    shape.addEllipseInRect(r);
    withShape(shape, &CGContext::fillPath);
}

void CGContext::strokeEllipseInRect(CGRect r) {
    CGPath shape;
    shape.addEllipseInRect(r);
    withShape(shape, &CGContext::strokePath);
}

// Narrows the clip to its overlap with path_; a wider clip comes back only through restoreGState.
// Unlike a fill, an empty path is not skipped: it leaves nothing to draw in.
void CGContext::clip() {
    recordPathOp(CGDrawOp::Kind::clip, false);
    applyPath();
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr_);
    path_ = CGPath();
}

void CGContext::eoClip() {
    recordPathOp(CGDrawOp::Kind::clip, true);
    applyPath();
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr_);
    // Cairo keeps the rule as state, so it is set back for later work that does not choose one.
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    path_ = CGPath();
}

void CGContext::clipToRect(CGRect r) {
    CGPath shape;
    shape.addRect(r);
    withShape(shape, &CGContext::clip);
}

namespace {

// Paints the source-pixel rectangle `src` of `surface` (after the 6-number orientation matrix `m`) into `dst`.
void paintPart(cairo_t* cr, cairo_surface_t* surface, const double* m, CGRect src, CGRect dst, double alpha) {
    // Empty slices are normal, since a zero cap gives a slice without width or height. The check
    // also keeps the scale below from dividing by zero.
    if (src.size.width <= 0 || src.size.height <= 0 || dst.size.width <= 0 || dst.size.height <= 0)
        return;
    cairo_save(cr);
    cairo_rectangle(cr, dst.origin.x, dst.origin.y, dst.size.width, dst.size.height);
    cairo_clip(cr);
    // Cairo applies the last transform first, so read these upwards: src's corner goes to zero, is
    // scaled, then moves to dst's corner. For src 10 to 20 and dst 100 to 150, source 15 lands at
    // (15 - 10) * 5 + 100 = 125.
    cairo_translate(cr, dst.origin.x, dst.origin.y);
    cairo_scale(cr, dst.size.width / src.size.width, dst.size.height / src.size.height);
    cairo_translate(cr, -src.origin.x, -src.origin.y);
    cairo_matrix_t om;
    cairo_matrix_init(&om, m[0], m[1], m[2], m[3], m[4], m[5]);
    // Added last so that it acts first, turning raw bitmap pixels upright before src is measured
    // in them.
    cairo_transform(cr, &om);
    cairo_set_source_surface(cr, surface, 0, 0);
    // Samples just past the bitmap repeat its edge pixel instead of blending with transparency,
    // which would fade the border. The setting belongs to the source, so it must follow
    // cairo_set_source_surface.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

// An image's bitmap as drawing reads it: upright through `m`, `width` x `height` upright pixels.
struct SliceSource {
    // Borrowed from the image being drawn; this struct neither takes nor drops a reference.
    cairo_surface_t* surface = nullptr;
    double m[6] = {1, 0, 0, 1, 0, 0};
    double width = 0;
    double height = 0;
    // In points, unlike width and height, so it is multiplied by scale to reach source pixels.
    UIEdgeInsets cap;
    double scale = 1;
};

// Where the nine slices come from (source pixels, upright) and go to (user space): slice (i, j) spans sx[i]..sx[i+1]
// by sy[j]..sy[j+1] of the source and dx[i]..dx[i+1] by dy[j]..dy[j+1] of the destination.
struct Slices {
    double sx[4];
    double sy[4];
    double dx[4];
    double dy[4];
};

// Corners keep their size (in points), edges stretch along one axis, the middle along both. In a rectangle smaller
// than a pair of caps those corners are drawn smaller in proportion, so slices never overlap.
Slices nineSlices(const SliceSource& source, CGRect rect) {
    const UIEdgeInsets cap = source.cap;
    UIEdgeInsets to = cap;
    if (to.left + to.right > rect.size.width) {
        // Caps of 10 and 10 in a width of 15 give k = 0.75, so each is drawn 7.5 wide. The source
        // side below still uses the full caps.
        const double k = rect.size.width / (to.left + to.right);
        to.left *= k;
        to.right *= k;
    }
    if (to.top + to.bottom > rect.size.height) {
        const double k = rect.size.height / (to.top + to.bottom);
        to.top *= k;
        to.bottom *= k;
    }
    const double s = source.scale, pw = source.width, ph = source.height;
    // A 40-pixel bitmap at scale 2 with side caps of 5 is cut at 0, 10, 30, 40. Drawn 100 wide
    // from x = 0, those cuts land at 0, 5, 95, 100.
    return Slices{{0, cap.left * s, pw - cap.right * s, pw},
                  {0, cap.top * s, ph - cap.bottom * s, ph},
                  {rect.origin.x, rect.origin.x + to.left, CGRectGetMaxX(rect) - to.right, CGRectGetMaxX(rect)},
                  {rect.origin.y, rect.origin.y + to.top, CGRectGetMaxY(rect) - to.bottom, CGRectGetMaxY(rect)}};
}

void paintNineSlices(cairo_t* cr, const SliceSource& source, CGRect rect, double alpha) {
    const Slices at = nineSlices(source, rect);
    // Neighbouring slices read their shared edge from the same array entry, so no gap can open
    // between them.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            paintPart(cr, source.surface, source.m,
                      CGRectMake(at.sx[i], at.sy[j], at.sx[i + 1] - at.sx[i], at.sy[j + 1] - at.sy[j]),
                      CGRectMake(at.dx[i], at.dy[j], at.dx[i + 1] - at.dx[i], at.dy[j + 1] - at.dy[j]), alpha);
}

// Whether the four edges `v`, taken to pixels by `scale` and `offset`, all fall on whole pixels (within what Cairo's
// fixed-point coordinates tell apart) and within reach of an int.
bool onWholePixels(const double* v, double scale, double offset) {
    for (int k = 0; k < 4; ++k) {
        const double p = v[k] * scale + offset;
        // The negated comparison also rejects NaN, for which a plain one would be false.
        if (!(std::fabs(p) < 1e7) || std::fabs(p - std::round(p)) > 1e-6)
            return false;
    }
    return true;
}

// Where a stretched picture kept once can stand in for its nine slices: a bitmap (not a recording) drawn over at
// full alpha, through a transform that only scales up-right and moves, with every slice's edge on a whole pixel.
// Then each pixel comes from one slice at full coverage, so the kept picture holds the very pixels the slices would
// paint, and copying it over the destination composes them the same. False when it did not draw.
bool paintKeptStretch(cairo_t* cr, const CGImageRef& bitmap, UIImageOrientation orientation, const SliceSource& source,
                      CGRect rect, double alpha) {
    // The group target is asked for, not the base target, because inside a transparency layer
    // drawing goes to the group's surface.
    if (alpha != 1 || cairo_get_operator(cr) != CAIRO_OPERATOR_OVER ||
        cairo_surface_get_type(cairo_get_group_target(cr)) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    // Rejects rotation, skew, flips and, through the negated tests, NaN scales.
    if (ctm.xy != 0 || ctm.yx != 0 || !(ctm.xx > 0) || !(ctm.yy > 0))
        return false;
    const Slices at = nineSlices(source, rect);
    if (!onWholePixels(at.dx, ctm.xx, ctm.x0) || !onWholePixels(at.dy, ctm.yy, ctm.y0))
        return false;
    const double left = std::round(at.dx[0] * ctm.xx + ctm.x0), top = std::round(at.dy[0] * ctm.yy + ctm.y0);
    // Measured between rounded edges so the right side stays exact. At scale 2, x = 5.5 and width
    // 20 give left 11, right 51 and width 40.
    const double width = std::round(at.dx[3] * ctm.xx + ctm.x0) - left;
    const double height = std::round(at.dy[3] * ctm.yy + ctm.y0) - top;
    // The position is not part of the key, so the same stretch can be reused wherever it lands on
    // whole pixels.
    const StretchedImageCache::Key key{.source = bitmap.get(),
                                       .orientation = int(orientation),
                                       .capTop = source.cap.top,
                                       .capLeft = source.cap.left,
                                       .capBottom = source.cap.bottom,
                                       .capRight = source.cap.right,
                                       .imageScale = source.scale,
                                       .width = rect.size.width,
                                       .height = rect.size.height,
                                       .scaleX = ctm.xx,
                                       .scaleY = ctm.yy};
    // The painter captures locals by reference, so it is valid only during this call. It draws at
    // the origin with the same scale, leaving out the position.
    auto picture = StretchedImageCache::picture(key, bitmap, int(width), int(height), [&](cairo_t* into) {
        cairo_scale(into, ctm.xx, ctm.yy);
        paintNineSlices(into, source, CGRect{{0, 0}, rect.size}, 1);
    });
    if (!picture)
        return false;
    cairo_save(cr);
    // The picture is already in pixels, as are left and top, so it is copied one to one without
    // the matrix. The clip in force still applies.
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, picture.get(), left, top);
    cairo_rectangle(cr, left, top, width, height);
    cairo_fill(cr);
    cairo_restore(cr);
    return true;
}

} // namespace

void CGContext::drawImage(CGRect rect, const UIImage& image) {
    rect = CGRectStandardize(rect);
    // Recorded before the checks below, so an image without a bitmap or with an empty rectangle
    // still appears in the list.
    if (recording_) {
        CGDrawOp op;
        op.kind = CGDrawOp::Kind::image;
        op.bounds = toPointSpace(rect);
        op.alpha = state_.alpha;
        op.text = image.name();
        ops_.push_back(op);
    }
    const CGImageRef cg = image.CGImage();
    if (!cg || rect.size.width <= 0 || rect.size.height <= 0)
        return;
    SliceSource source;
    source.surface = cg->surface();
    UIImage::orientationTransform(image.imageOrientation(), cg->width(), cg->height(), source.m);
    // A quarter turn exchanges the sides: a 40 by 30 bitmap is 30 by 40 when upright. The slices
    // are measured on the upright size.
    bool swap = image.imageOrientation() == UIImageOrientation::left ||
                image.imageOrientation() == UIImageOrientation::right ||
                image.imageOrientation() == UIImageOrientation::leftMirrored ||
                image.imageOrientation() == UIImageOrientation::rightMirrored;
    source.width = swap ? cg->height() : cg->width();
    source.height = swap ? cg->width() : cg->height();
    source.cap = image.capInsets();
    source.scale = image.scale();
    if (source.cap == UIEdgeInsetsZero) {
        paintPart(cr_, source.surface, source.m, CGRectMake(0, 0, source.width, source.height), rect, state_.alpha);
        return;
    }
    // A false result means nothing was painted, so the slices are never drawn on top of a kept
    // picture.
    if (!paintKeptStretch(cr_, cg, image.imageOrientation(), source, rect, state_.alpha))
        paintNineSlices(cr_, source, rect, state_.alpha);
}

void CGContext::drawCGImage(CGRect rect, const CGImage& image) {
    rect = CGRectStandardize(rect);
    if (recording_) {
        CGDrawOp op;
        op.kind = CGDrawOp::Kind::image;
        op.bounds = toPointSpace(rect);
        op.alpha = state_.alpha;
        ops_.push_back(op);
    }
    if (rect.size.width <= 0 || rect.size.height <= 0)
        return;
    cairo_save(cr_);
    cairo_rectangle(cr_, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_clip(cr_);
    // Starts at the bottom edge and flips y, so the bitmap's first row lands at the rectangle's
    // largest y. A 10-pixel-high image in y 0 to 100 has row 0 at 100 and its end at 0. That reads
    // upright where y points up.
    cairo_translate(cr_, rect.origin.x, CGRectGetMaxY(rect));
    cairo_scale(cr_, rect.size.width / image.width(), -rect.size.height / image.height());
    cairo_set_source_surface(cr_, image.surface(), 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
    cairo_paint_with_alpha(cr_, state_.alpha);
    cairo_restore(cr_);
}

void CGContext::drawLinearGradient(const CGGradient& g, CGPoint start, CGPoint end, unsigned options) {
    if (g.colors.empty())
        return;
    if (recording_) {
        CGDrawOp op;
        op.kind = CGDrawOp::Kind::linearGradient;
        op.colors = g.colors;
        // The box spanned by the two points, which has no width or height for a vertical or
        // horizontal gradient. The painting itself fills the whole clip, so callers must clip
        // first to limit it.
        op.bounds = toPointSpace(CGRectMake(std::min(start.x, end.x), std::min(start.y, end.y),
                                            std::fabs(end.x - start.x), std::fabs(end.y - start.y)));
        op.alpha = state_.alpha;
        ops_.push_back(op);
    }
    cairo_pattern_t* p = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
    for (size_t i = 0; i < g.colors.size(); ++i) {
        // Colours without a location are spread evenly: three get 0, 0.5 and 1. A single colour is
        // handled apart because the division would be 0 by 0.
        double loc =
            i < g.locations.size() ? g.locations[i] : (g.colors.size() == 1 ? 0.0 : double(i) / (g.colors.size() - 1));
        const UIColor& c = g.colors[i];
        // The context's alpha goes into each stop, since a gradient does not pass through
        // setSource.
        cairo_pattern_add_color_stop_rgba(p, std::clamp(loc, 0.0, 1.0), c.red(), c.green(), c.blue(),
                                          c.alpha() * state_.alpha);
    }
    // Cairo can extend both ends or neither; asking for either end extends both, which is what every caller wants.
    cairo_pattern_set_extend(p, options ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    cairo_set_source(cr_, p);
    cairo_paint(cr_);
    // cairo_set_source took its own reference, so this releases just the one from creation.
    cairo_pattern_destroy(p);
}

void CGContext::beginTransparencyLayer() {
    CGDrawOp op;
    op.kind = CGDrawOp::Kind::beginLayer;
    record(op);
    saveGState();
    // Taken before the reset below. A list is needed because layers can nest, each with its own
    // alpha.
    layerAlphas_.push_back(state_.alpha);
    state_.alpha = 1; // the group takes the alpha once, when it is composed
    cairo_push_group(cr_);
}

void CGContext::endTransparencyLayer() {
    if (layerAlphas_.empty())
        return;
    // The group must be popped before restoreGState, because Cairo requires saves and groups to
    // close in reverse order of opening.
    cairo_pop_group_to_source(cr_);
    double alpha = layerAlphas_.back();
    layerAlphas_.pop_back();
    // Applied to the finished group, so two overlapping opaque shapes at alpha 0.5 stay at 0.5
    // where they overlap instead of reaching 0.75.
    cairo_paint_with_alpha(cr_, alpha);
    restoreGState();
    CGDrawOp op;
    op.kind = CGDrawOp::Kind::endLayer;
    record(op);
}

// The order is beginMaskedGroup, draw the content, beginMask, draw the mask, endMaskedGroup. Both
// parts are held back in groups until the last call combines them.
void CGContext::beginMaskedGroup() {
    cairo_save(cr_);
    cairo_push_group(cr_);
}

void CGContext::beginMask() {
    cairo_push_group(cr_);
    ++maskDepth_;
}

void CGContext::endMaskedGroup() {
    assert(maskDepth_ > 0);
    --maskDepth_;
    // Groups come off in reverse order: the mask was opened last, so it is popped first.
    cairo_pattern_t* mask = cairo_pop_group(cr_);
    cairo_pattern_t* content = cairo_pop_group(cr_);
    cairo_set_source(cr_, content);
    // Paints the content weighted by the mask's alpha: opaque mask pixels show it, transparent
    // ones hide it.
    cairo_mask(cr_, mask);
    // cairo_pop_group hands its pattern to the caller, so both must be released here.
    cairo_pattern_destroy(mask);
    cairo_pattern_destroy(content);
    cairo_restore(cr_);
}

std::shared_ptr<UIImage> CGContext::makeImage() const {
    // This is the base surface, so drawing inside a layer that is still open is not in the image.
    // A recording context has no pixels and gives null.
    cairo_surface_t* target = cairo_get_target(cr_);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
        return nullptr;
    auto cg = CGImage::createFromSurface(target);
    if (!cg)
        return nullptr;
    return UIImage::imageWithCGImage(cg, yUp_ ? 1 : scale_);
}
