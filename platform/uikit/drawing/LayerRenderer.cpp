// The layer-tree renderer.
#include "uikit/drawing/LayerRenderer.h"

#include "uikit/drawing/ImageCodec.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/drawing/UIScreen.h"

#include <cairo.h>

#include <algorithm>
#include <fstream>

namespace {

CGPath roundedBounds(const CALayer& l) {
    CGPath p;
    p.addRoundedRect(l.bounds(), l.cornerRadius());
    return p;
}

// Any gravity other than the three handled below stretches the image to the bounds. For a 100 by
// 50 image in 200 by 200 bounds, the aspect scale is min(2, 4) = 2, giving 200 by 100 centred;
// aspect fill takes 4, giving 400 by 200, which spills over the sides unless the layer masks to
// its bounds.
void drawContents(CALayer& l, CGContext& ctx) {
    auto image = l.contents();
    if (!image)
        return;
    CGRect b = l.bounds();
    CGSize s = image->size();
    CGRect dst = b;
    const std::string& g = l.contentsGravity();
    if (g == kCAGravityCenter) {
        dst = CGRectMake(CGRectGetMidX(b) - s.width / 2, CGRectGetMidY(b) - s.height / 2, s.width, s.height);
    } else if ((g == kCAGravityResizeAspect || g == kCAGravityResizeAspectFill) && s.width > 0 && s.height > 0) {
        double k = g == kCAGravityResizeAspect ? std::min(b.size.width / s.width, b.size.height / s.height)
                                               : std::max(b.size.width / s.width, b.size.height / s.height);
        dst = CGRectMake(CGRectGetMidX(b) - s.width * k / 2, CGRectGetMidY(b) - s.height * k / 2, s.width * k,
                         s.height * k);
    }
    ctx.drawImage(dst, *image);
}

void drawShadow(CALayer& l, CGContext& ctx) {
    if (l.shadowOpacity() <= 0 || !l.shadowColor())
        return;
    CGPath shape;
    // Without an explicit path, only a visible background gives the shadow a shape; contents and
    // sublayers cast none.
    if (l.shadowPath())
        shape = *l.shadowPath();
    else if (l.backgroundColor() && l.backgroundColor()->alpha() > 0)
        shape = roundedBounds(l);
    else
        return;
    CGSavedState guard(ctx);
    UIColor c = l.shadowColor()->colorWithAlphaComponent(l.shadowColor()->alpha() * l.shadowOpacity());
    ctx.translateCTM(l.shadowOffset().width, l.shadowOffset().height);
    // A blur approximated by a few widening, fading strokes around the offset shape.
    double r = l.shadowRadius();
    // Radius 3 gives three strokes of widths 6, 4 and 2, each at a quarter of the shadow's alpha,
    // so they build up towards the shape. Above 6 the count stays at six and the strokes only get
    // wider.
    int steps = r > 0 ? int(std::clamp(r, 1.0, 6.0)) : 0;
    for (int i = steps; i >= 1; --i) {
        ctx.setStrokeColor(c.colorWithAlphaComponent(c.alpha() / (steps + 1)));
        ctx.setLineWidth(2 * r * i / steps);
        ctx.beginPath();
        ctx.addPath(shape);
        ctx.strokePath();
    }
    ctx.setFillColor(c);
    ctx.beginPath();
    ctx.addPath(shape);
    ctx.fillPath();
}

// Whether `r` (in the context's current space) meets the clip. Drawing outside the clip changes no pixel, so a
// partial redraw skips the layers it does not reach; an unbounded or empty-extents clip counts as reaching all.
bool meetsClip(CGContext& ctx, CGRect r) {
    // Cairo reports the clip extents in user space, so they compare directly with a rectangle in
    // the layer's own coordinates.
    cairo_t* cr = ctx.cairo();
    if (!cr)
        return true;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    if (x2 <= x1 || y2 <= y1)
        return true;
    r = CGRectStandardize(r);
    return r.origin.x < x2 && r.origin.x + r.size.width > x1 && r.origin.y < y2 && r.origin.y + r.size.height > y1;
}

// The area the layer's own drawing can touch: its bounds, widened by its shadow.
CGRect ownExtent(const CALayer& l) {
    CGRect r = l.bounds();
    if (l.shadowOpacity() > 0 && l.shadowColor()) {
        if (l.shadowPath())
            r = CGRectUnion(r, l.shadowPath()->boundingBox());
        // The union keeps the unshifted area, since the layer itself is still drawn there. Bounds
        // of 100 by 50 with offset (0, 2) and radius 3 become 100 by 52, then 108 by 60 from (-4,
        // -4) after widening by 4.
        r = CGRectUnion(r, CGRectOffset(r, l.shadowOffset().width, l.shadowOffset().height));
        r = CGRectInset(r, -l.shadowRadius() - 1, -l.shadowRadius() - 1);
    }
    return r;
}

void drawBody(CALayer& l, CGContext& ctx) {
    // A layer out of reach that does not mask must still go on to its sublayers, which may lie
    // outside its bounds and inside the clip.
    const bool reached = meetsClip(ctx, ownExtent(l));
    if (!reached && l.masksToBounds())
        return; // neither the layer nor its clipped sublayers reach the clip
    // Comes before the clip to the bounds, which would cut off the part of the shadow outside
    // them.
    if (reached)
        drawShadow(l, ctx);
    if (reached && l.backgroundColor() && l.backgroundColor()->alpha() > 0) {
        ctx.setFillColor(*l.backgroundColor());
        ctx.beginPath();
        ctx.addPath(roundedBounds(l));
        ctx.fillPath();
    }
    {
        CGSavedState guard(ctx);
        if (l.masksToBounds()) {
            ctx.beginPath();
            ctx.addPath(roundedBounds(l));
            ctx.clip();
        }
        if (reached) {
            drawContents(l, ctx);
            // Keeps state changed by the layer's own drawing from reaching the sublayers drawn
            // next.
            CGSavedState own(ctx);
            l.drawInContext(ctx);
        }
        // Sublayers by z-position, keeping their order among equals.
        std::vector<CALayer*> order;
        for (const auto& s : l.sublayers())
            order.push_back(s.get());
        // Stability matters here: siblings with equal z-positions keep their sublayer order, so
        // the later one stays on top.
        std::stable_sort(order.begin(), order.end(),
                         [](const CALayer* a, const CALayer* b) { return a->zPosition() < b->zPosition(); });
        for (CALayer* s : order)
            LayerRenderer::render(*s, ctx);
    }
    if (reached && l.borderWidth() > 0 && l.borderColor().alpha() > 0) {
        double w = l.borderWidth();
        // A stroke is centred on its path, so the path moves in by half the width to keep the
        // border within the bounds. Width 4 on 100 by 50 with radius 10 strokes a 96 by 46 path
        // with radius 8.
        CGRect inner = CGRectInset(l.bounds(), w / 2, w / 2);
        CGPath p;
        p.addRoundedRect(inner, std::max(0.0, l.cornerRadius() - w / 2));
        ctx.setStrokeColor(l.borderColor());
        ctx.setLineWidth(w);
        ctx.beginPath();
        ctx.addPath(p);
        ctx.strokePath();
    }
}

void drawLayerInOwnSpace(CALayer& l, CGContext& ctx) {
    // Fading the finished group once keeps overlapping parts from showing through each other, as
    // they would if each were drawn at the layer's opacity.
    const bool group = l.opacity() < 1;
    if (group) {
        ctx.setAlpha(l.opacity());
        ctx.beginTransparencyLayer();
    }
    if (auto mask = l.mask()) {
        ctx.beginMaskedGroup();
        drawBody(l, ctx);
        ctx.beginMask();
        // The mask goes through render, so its own transform places it in this layer's space, and
        // a hidden mask draws nothing.
        LayerRenderer::render(*mask, ctx);
        ctx.endMaskedGroup();
    } else {
        drawBody(l, ctx);
    }
    if (group)
        ctx.endTransparencyLayer();
}

} // namespace

void LayerRenderer::render(CALayer& layer, CGContext& ctx) {
    if (layer.isHidden() || layer.opacity() <= 0)
        return;
    // Undoes both the transform and the alpha set for a group, so a sibling drawn next starts from
    // the superlayer's state.
    CGSavedState guard(ctx);
    ctx.concatCTM(layer.transformToSuperlayer());
    drawLayerInOwnSpace(layer, ctx);
}

void LayerRenderer::renderContent(CALayer& layer, CGContext& ctx) {
    if (layer.isHidden() || layer.opacity() <= 0)
        return;
    CGSavedState guard(ctx);
    // With a bounds origin of (0, 200), content at y = 200 lands at the top of the context.
    ctx.translateCTM(-layer.bounds().origin.x, -layer.bounds().origin.y);
    drawLayerInOwnSpace(layer, ctx);
}

std::shared_ptr<UIImage> LayerRenderer::image(CALayer& layer, double scale) {
    if (scale <= 0)
        scale = UIScreen::mainScreen().scale();
    auto ctx = CGContext::createBitmap(layer.bounds().size, scale, false);
    if (!ctx)
        return nullptr;
    // A hidden or fully transparent layer draws nothing here, yet the caller still gets an image
    // of the full size.
    renderContent(layer, *ctx);
    return ctx->makeImage();
}

bool LayerRenderer::writePNG(CALayer& layer, const std::string& path, double scale) {
    auto img = image(layer, scale);
    if (!img)
        return false;
    auto bytes = UIImagePNGRepresentation(img);
    if (bytes.empty())
        return false;
    // Opening truncates an existing file, so this waits until encoding has succeeded; a failed
    // encode leaves the old file as it was.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return static_cast<bool>(out);
}
