// A drawing context over Cairo: the current path, fill and stroke, clipping, transforms, images, gradients and
// text, with a graphics-state stack. Optionally records every drawing operation (in point space) for tests.
// One context belongs to one thread at a time. Coordinates are points, y down, unless made by createBitmapYUp,
// which, like the platform's bitmap contexts, puts the origin at the bottom left.
#pragma once

#include "uikit/drawing/CGAffineTransform.h"
#include "uikit/drawing/CGImage.h"
#include "uikit/drawing/CGPath.h"
#include "uikit/drawing/UIColor.h"

#include <memory>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;
class UIImage;

enum class CGBlendMode {
    normal,
    multiply,
    screen,
    overlay,
    darken,
    lighten,
    colorDodge,
    colorBurn,
    softLight,
    hardLight,
    difference,
    exclusion,
    hue,
    saturation,
    color,
    luminosity,
    clear,
    copy,
    sourceIn,
    sourceOut,
    sourceAtop,
    destinationOver,
    destinationIn,
    destinationOut,
    destinationAtop,
    XOR,
    plusDarker,
    plusLighter
};
enum class CGLineCap { butt, round, square };
enum class CGLineJoin { miter, round, bevel };
enum class CGPathDrawingMode { fill, eoFill, stroke, fillStroke, eoFillStroke };

struct CGGradient {
    std::vector<UIColor> colors;
    std::vector<double> locations; // empty: evenly spread from 0 to 1
};
enum CGGradientDrawingOptions : unsigned {
    kCGGradientDrawsBeforeStartLocation = 1,
    kCGGradientDrawsAfterEndLocation = 2
};

// One recorded drawing operation. `bounds` is the area touched, in the context's point space (after the current
// transform); `path` is in the caller's user space.
struct CGDrawOp {
    enum class Kind { fill, stroke, clearRect, image, text, linearGradient, clip, beginLayer, endLayer };
    Kind kind = Kind::fill;
    CGPath path;
    CGRect bounds;
    UIColor color;
    double lineWidth = 0;
    CGLineCap lineCap = CGLineCap::butt;
    bool evenOdd = false;
    CGBlendMode blendMode = CGBlendMode::normal;
    double alpha = 1;
    std::string text;                // for text: the string drawn
    std::vector<UIColor> colors;     // for gradients
    std::string description() const; // "fill rgb(1 0 0 1) {{0, 0}, {14, 14}}" and similar
};

class CGContext {
public:
    // A transparent (or, when opaque, black) bitmap of `size` points at `scale` pixels per point, y down.
    // nullptr when the pixel size is empty or too large.
    static std::unique_ptr<CGContext> createBitmap(CGSize size, double scale, bool opaque = false);
    // A bitmap of w x h pixels with the origin at the bottom left, one unit per pixel.
    static std::unique_ptr<CGContext> createBitmapYUp(int width, int height);
    // A context that records operations over an unbounded recording surface; nothing is rasterised.
    static std::unique_ptr<CGContext> createRecording(CGSize size);
    ~CGContext();
    CGContext(const CGContext&) = delete;
    CGContext& operator=(const CGContext&) = delete;

    CGSize size() const { return size_; }
    double scale() const { return scale_; }

    // Recording of operations (always on for recording contexts).
    void setRecording(bool on) { recording_ = on; }
    bool isRecording() const { return recording_; }
    const std::vector<CGDrawOp>& operations() const { return ops_; }
    void clearOperations() { ops_.clear(); }
    // Operations of one kind, in order.
    std::vector<CGDrawOp> operations(CGDrawOp::Kind kind) const;

    // Graphics state.
    void saveGState();
    void restoreGState();
    void translateCTM(CGFloat tx, CGFloat ty);
    void scaleCTM(CGFloat sx, CGFloat sy);
    void rotateCTM(CGFloat angle);
    void concatCTM(const CGAffineTransform& t);
    // User space to the context's point space.
    CGAffineTransform getCTM() const;
    void setFillColor(const UIColor& c);
    void setStrokeColor(const UIColor& c);
    void setLineWidth(CGFloat w);
    void setLineCap(CGLineCap cap);
    void setLineJoin(CGLineJoin join);
    void setMiterLimit(CGFloat limit);
    void setLineDash(CGFloat phase, const std::vector<CGFloat>& lengths);
    void setAlpha(CGFloat alpha);
    void setBlendMode(CGBlendMode mode);
    // Shadow under later fills and strokes (blur is approximated by a soft spread).
    void setShadow(CGSize offset, CGFloat blur, const UIColor& color);
    const UIColor& fillColor() const { return state_.fill; }
    const UIColor& strokeColor() const { return state_.stroke; }
    CGFloat lineWidth() const { return state_.lineWidth; }

    // The current path (consumed by fill, stroke and clip).
    void beginPath();
    void moveToPoint(CGFloat x, CGFloat y);
    void addLineToPoint(CGFloat x, CGFloat y);
    void addQuadCurveToPoint(CGFloat cx, CGFloat cy, CGFloat x, CGFloat y);
    void addCurveToPoint(CGFloat c1x, CGFloat c1y, CGFloat c2x, CGFloat c2y, CGFloat x, CGFloat y);
    void addArc(CGFloat x, CGFloat y, CGFloat radius, CGFloat startAngle, CGFloat endAngle, bool clockwise);
    void addRect(CGRect r);
    void addEllipseInRect(CGRect r);
    void addPath(const CGPath& p);
    void closePath();
    const CGPath& currentPath() const { return path_; }

    void fillPath();
    void eoFillPath();
    void strokePath();
    void drawPath(CGPathDrawingMode mode);
    void fillRect(CGRect r);
    void strokeRect(CGRect r);
    void clearRect(CGRect r);
    void fillEllipseInRect(CGRect r);
    void strokeEllipseInRect(CGRect r);
    void clip();
    void eoClip();
    void clipToRect(CGRect r);

    // Draws an image upright into `rect`, honouring its orientation and cap insets.
    void drawImage(CGRect rect, const UIImage& image);
    // The platform's bitmap draw: the bitmap's top row goes to the rectangle's maximum y. Upright in a y-up
    // context, upside down in a y-down one, as on the device.
    void drawCGImage(CGRect rect, const CGImage& image);
    void drawLinearGradient(const CGGradient& g, CGPoint start, CGPoint end, unsigned options);

    // Everything drawn until endTransparencyLayer is composed as one group with the current alpha.
    void beginTransparencyLayer();
    void endTransparencyLayer();
    // Everything drawn until endMaskedGroup is kept only where the mask drawn between beginMask and endMaskedGroup
    // has alpha. Used by the renderer for layer masks.
    void beginMaskedGroup();
    void beginMask();
    void endMaskedGroup();

    // The bitmap as an image at the context's scale; nullptr for recording contexts.
    std::shared_ptr<UIImage> makeImage() const;

    // For the text engines and the renderer.
    cairo_t* cairo() const { return cr_; }
    void record(CGDrawOp op);
    // Bounds of a user-space rectangle in point space.
    CGRect toPointSpace(CGRect userRect) const;

private:
    struct State {
        UIColor fill = UIColor::blackColor();
        UIColor stroke = UIColor::blackColor();
        CGFloat lineWidth = 1;
        CGLineCap cap = CGLineCap::butt;
        CGFloat alpha = 1;
        CGBlendMode blend = CGBlendMode::normal;
        CGSize shadowOffset;
        CGFloat shadowBlur = 0;
        UIColor shadowColor = UIColor::clearColor();
    };
    CGContext(cairo_t* cr, CGSize size, double scale, bool recording);
    void applyPath();
    void setSource(const UIColor& c);
    void fillOrStroke(bool stroke, bool evenOdd);
    void recordPathOp(CGDrawOp::Kind kind, bool evenOdd);
    void withShape(const CGPath& shape, void (CGContext::*operation)());

    cairo_t* cr_;
    CGSize size_;
    double scale_;
    bool recording_;
    bool yUp_ = false;
    State state_;
    std::vector<State> stack_;
    CGPath path_;
    std::vector<CGDrawOp> ops_;
    int maskDepth_ = 0;
    std::vector<double> layerAlphas_;
};

// One saveGState paired with its restoreGState: the state saved when the guard is made comes back when it goes.
// Lives on the stack of the drawing code that owns the context, on that context's thread.
class CGSavedState {
public:
    explicit CGSavedState(CGContext& context) : context_(context) { context_.saveGState(); }
    ~CGSavedState() { context_.restoreGState(); }
    CGSavedState(const CGSavedState&) = delete;
    CGSavedState& operator=(const CGSavedState&) = delete;

private:
    CGContext& context_;
};
