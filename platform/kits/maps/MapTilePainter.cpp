// Painting tiles through clips on whole device pixels.
#include "kits/maps/MapTilePainter.h"

#include <cairo.h>

#include <array>
#include <cmath>
#include <optional>

namespace {

// cairo_save for a scope.
class CairoSave {
public:
    explicit CairoSave(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
    ~CairoSave() { cairo_restore(cr_); }
    CairoSave(const CairoSave&) = delete;
    CairoSave& operator=(const CairoSave&) = delete;

private:
    cairo_t* cr_;
};

// A box of device space; whole pixels when made by wholeInside or wholeAround.
struct Box {
    double x0, y0, x1, y1;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// True when device space is the pixels of an image target (no device scale, whole device offsets) and `cr`'s space
// maps onto it without rotation or flip, the conditions for the clips below to fall on whole pixels.
bool pixelAligned(cairo_t* cr) {
    cairo_surface_t* target = cairo_get_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    double sx = 1, sy = 1, ox = 0, oy = 0;
    cairo_surface_get_device_scale(target, &sx, &sy);
    cairo_surface_get_device_offset(target, &ox, &oy);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    return sx == 1 && sy == 1 && ox == std::floor(ox) && oy == std::floor(oy) && m.xy == 0 && m.yx == 0 && m.xx > 0 &&
           m.yy > 0;
}

// `rect` (user space) in device space.
Box deviceBox(cairo_t* cr, CGRect rect) {
    double x0 = rect.origin.x, y0 = rect.origin.y;
    double x1 = x0 + rect.size.width, y1 = y0 + rect.size.height;
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    return {x0, y0, x1, y1};
}

Box wholeInside(const Box& b) {
    return {std::ceil(b.x0), std::ceil(b.y0), std::floor(b.x1), std::floor(b.y1)};
}

Box wholeAround(const Box& b) {
    return {std::floor(b.x0), std::floor(b.y0), std::ceil(b.x1), std::ceil(b.y1)};
}

// Clips `cr` to device boxes (which do not overlap).
template <typename Boxes>
void clipTo(cairo_t* cr, const Boxes& boxes) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    for (const Box& b : boxes)
        if (!b.empty())
            cairo_rectangle(cr, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
    cairo_clip(cr);
    cairo_set_matrix(cr, &m);
}

// Sets the tile as the source, scaled into `at`, and leaves `cr` in the tile's pixel space.
void useTile(cairo_t* cr, const CGImage& tile, CGRect at) {
    cairo_translate(cr, at.origin.x, at.origin.y);
    cairo_scale(cr, at.size.width / tile.width(), at.size.height / tile.height());
    cairo_set_source_surface(cr, tile.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
}

void fillTile(cairo_t* cr, const CGImage& tile, CGRect at) {
    CairoSave saved(cr);
    useTile(cr, tile, at);
    cairo_rectangle(cr, 0, 0, tile.width(), tile.height());
    cairo_fill(cr);
}

// The pixels the tile covers whole, when there are any and the context is pixel-aligned.
std::optional<Box> innerPixels(cairo_t* cr, bool aligned, CGRect at) {
    if (!aligned)
        return std::nullopt;
    const Box inner = wholeInside(deviceBox(cr, at));
    return inner.empty() ? std::nullopt : std::optional<Box>(inner);
}

void paintTile(cairo_t* cr, const CGImage& tile, CGRect at, const std::optional<Box>& inner) {
    if (!inner) {
        fillTile(cr, tile, at);
        return;
    }
    {
        CairoSave saved(cr);
        clipTo(cr, std::array{*inner});
        useTile(cr, tile, at);
        if (tile.isOpaque())
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
    }
    // The ring of partly covered pixels around the inner box, as four boxes of whole pixels, each filled on its own
    // (one clip of the whole ring takes another path through Cairo, a level off at some pixels).
    const Box outer = wholeAround(deviceBox(cr, at));
    const Box& in = *inner;
    for (const Box& edge : {Box{outer.x0, outer.y0, outer.x1, in.y0}, Box{outer.x0, in.y1, outer.x1, outer.y1},
                            Box{outer.x0, in.y0, in.x0, in.y1}, Box{in.x1, in.y0, outer.x1, in.y1}}) {
        if (edge.empty())
            continue;
        CairoSave saved(cr);
        clipTo(cr, std::array{edge});
        fillTile(cr, tile, at);
    }
}

} // namespace

void MapTilePainter::paint(cairo_t* cr, const std::vector<MapTilePlacement>& tiles,
                           const std::function<void()>& fillBackground) {
    const bool aligned = pixelAligned(cr);
    std::vector<std::optional<Box>> inner;
    inner.reserve(tiles.size());
    for (const auto& t : tiles)
        inner.push_back(innerPixels(cr, aligned, t.at));
    {
        // The background where no opaque tile covers a pixel whole: the clip's pixels less the opaque inner boxes.
        CairoSave saved(cr);
        double cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
        cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
        if (aligned) {
            const Box all = wholeAround(deviceBox(cr, CGRectMake(cx0, cy0, cx1 - cx0, cy1 - cy0)));
            const cairo_rectangle_int_t whole{static_cast<int>(all.x0), static_cast<int>(all.y0),
                                              static_cast<int>(all.x1 - all.x0), static_cast<int>(all.y1 - all.y0)};
            cairo_region_t* region = cairo_region_create_rectangle(&whole);
            for (std::size_t i = 0; i < tiles.size(); ++i)
                if (inner[i] && tiles[i].tile->isOpaque()) {
                    const Box& b = *inner[i];
                    const cairo_rectangle_int_t r{static_cast<int>(b.x0), static_cast<int>(b.y0),
                                                  static_cast<int>(b.x1 - b.x0), static_cast<int>(b.y1 - b.y0)};
                    cairo_region_subtract_rectangle(region, &r);
                }
            std::vector<Box> boxes;
            for (int i = 0; i < cairo_region_num_rectangles(region); ++i) {
                cairo_rectangle_int_t r;
                cairo_region_get_rectangle(region, i, &r);
                boxes.push_back({double(r.x), double(r.y), double(r.x + r.width), double(r.y + r.height)});
            }
            cairo_region_destroy(region);
            clipTo(cr, boxes);
        }
        fillBackground();
    }
    for (std::size_t i = 0; i < tiles.size(); ++i)
        paintTile(cr, *tiles[i].tile, tiles[i].at, inner[i]);
}
