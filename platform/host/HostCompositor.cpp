// Incremental drawing of the host's picture.
#include "host/HostCompositor.h"

#include "uikit/drawing/LayerRenderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

// More separate rectangles than this are drawn as their bounding box.
constexpr std::size_t kMaxRects = 16;

// Works on corners, not sizes: the union runs from the smaller origin to the larger far edge, so
// it also covers any gap between the two.
PixelRect unite(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The comparisons include equality, so rectangles that only share an edge count too: {0,0,10,10}
// and {10,0,5,5} meet at x = 10 and unite to {0,0,15,10}.
bool overlap(const PixelRect& a, const PixelRect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

} // namespace

HostCompositor::HostCompositor(std::shared_ptr<UIWindow> window, double scale)
    : window_(std::move(window)), scale_(scale > 0 ? scale : 1) {
    const CGSize size = window_ ? window_->bounds().size : CGSizeZero;
    ctx_ = CGContext::createBitmap(size, scale_, true);
    // Without a bitmap, chrome_ stays null and the size stays 0; update(), settle() and pixels()
    // test ctx_ before they use anything else.
    if (!ctx_)
        return;
    // The size is read back from the surface, so the clamping in toPixels() uses the bitmap's real
    // pixel size and not a second rounding of points times scale.
    cairo_surface_t* surface = cairo_get_target(ctx_->cairo());
    width_ = cairo_image_surface_get_width(surface);
    height_ = cairo_image_surface_get_height(surface);
    chrome_ = std::make_unique<HostChrome>(size);
}

HostCompositor::~HostCompositor() = default;

const unsigned char* HostCompositor::pixels() const {
    if (!ctx_)
        return nullptr;
    cairo_surface_t* surface = cairo_get_target(ctx_->cairo());
    // Cairo may still hold pending drawing; it must be flushed before the bytes are read directly.
    cairo_surface_flush(surface);
    return cairo_image_surface_get_data(surface);
}

int HostCompositor::stride() const {
    return ctx_ ? cairo_image_surface_get_stride(cairo_get_target(ctx_->cairo())) : 0;
}

std::vector<PixelRect> HostCompositor::toPixels(const std::vector<CGRect>& areas) const {
    std::vector<PixelRect> rects;
    for (const CGRect& a : areas) {
        // Edges round outward so a partly covered pixel is redrawn: at scale 1.5, an area from x =
        // 1 to 3 spans 1.5 to 4.5 and becomes pixels 1 to 5. The result is clamped to the bitmap,
        // and what lies wholly outside it is dropped below.
        const int x0 = std::max(0, int(std::floor(a.origin.x * scale_)));
        const int y0 = std::max(0, int(std::floor(a.origin.y * scale_)));
        const int x1 = std::min(width_, int(std::ceil((a.origin.x + a.size.width) * scale_)));
        const int y1 = std::min(height_, int(std::ceil((a.origin.y + a.size.height) * scale_)));
        if (x1 <= x0 || y1 <= y0)
            continue;
        PixelRect r{x0, y0, x1 - x0, y1 - y0};
        // Merge into any rectangle it touches, repeatedly, so the list stays small and disjoint enough.
        for (bool merged = true; merged;) {
            merged = false;
            for (auto it = rects.begin(); it != rects.end(); ++it) {
                if (overlap(*it, r)) {
                    r = unite(*it, r);
                    // The erase invalidates the iterator, and the grown rectangle may now touch
                    // one already passed, so the scan starts again. Each merge shortens the list
                    // by one, so the loop ends.
                    rects.erase(it);
                    merged = true;
                    break;
                }
            }
        }
        rects.push_back(r);
    }
    if (rects.size() > kMaxRects) {
        PixelRect box = rects.front();
        for (const auto& r : rects)
            box = unite(box, r);
        rects = {box};
    }
    return rects;
}

void HostCompositor::renderWhole(CALayer& window, CALayer& chrome, CGContext& ctx) {
    cairo_t* cr = ctx.cairo();
    cairo_save(cr);
    // SOURCE replaces the old pixels instead of blending with them, so nothing of the last frame
    // shows through translucent layers. The caller's clip limits the paint, and save and restore
    // keep the operator and colour from reaching the layers.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, 0, 0, 0); // what shows where the app draws nothing, as on the phone
    cairo_paint(cr);
    cairo_restore(cr);
    LayerRenderer::renderContent(window, ctx);
    LayerRenderer::renderContent(chrome, ctx);
}

void HostCompositor::draw(const std::vector<PixelRect>& rects) {
    cairo_t* cr = ctx_->cairo();
    cairo_save(cr);
    // The path is not part of what cairo_save() keeps; a leftover one would be added to the clip.
    cairo_new_path(cr);
    for (const auto& r : rects)
        cairo_rectangle(cr, r.x / scale_, r.y / scale_, r.width / scale_, r.height / scale_);
    // All rectangles form one clip, so the layer trees are walked once however many areas changed.
    // The rectangles were divided by the scale because the context draws in points.
    cairo_clip(cr);
    renderWhole(window_->layer(), chrome_->root()->layer(), *ctx_);
    cairo_restore(cr);
    cairo_surface_flush(cairo_get_target(cr));
}

std::vector<PixelRect> HostCompositor::update() {
    if (!ctx_)
        return {};
    window_->layoutIfNeeded(); // as on the phone: pending layout first, then the picture
    chrome_->update(HostChrome::currentTimeText());
    std::vector<CALayer*> roots{&window_->layer(), &chrome_->root()->layer()};
    // Collected after layout and the chrome's update, so their changes belong to this frame. It
    // runs even when a full redraw is pending and the areas go unused.
    std::vector<CGRect> areas = damage_.collect(roots);
    std::vector<PixelRect> rects;
    if (fullPending_) {
        fullPending_ = false;
        rects = {PixelRect{0, 0, width_, height_}};
    } else {
        rects = toPixels(areas);
    }
    if (rects.empty())
        return {};
    // Damage that covers the whole bitmap counts as a full frame too, and so spares the later
    // settle() redraw.
    const bool full = rects.size() == 1 && rects.front() == PixelRect{0, 0, width_, height_};
    draw(rects);
    if (full) {
        ++fullFrames_;
        partialSinceFull_ = false;
    } else {
        ++partialFrames_;
        partialSinceFull_ = true;
    }
    return rects;
}

std::vector<PixelRect> HostCompositor::settle() {
    if (!ctx_ || !partialSinceFull_)
        return {};
    // The full frame drawn by update() clears partialSinceFull_, so a second settle() without new
    // partial frames returns nothing.
    invalidateAll();
    return update();
}

std::shared_ptr<UIImage> HostCompositor::snapshot() const {
    return ctx_ ? ctx_->makeImage() : nullptr;
}

bool HostCompositor::writePNG(const std::string& path) const {
    auto bytes = UIImagePNGRepresentation(snapshot());
    if (bytes.empty())
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return static_cast<bool>(out);
}
