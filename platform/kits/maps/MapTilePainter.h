// Painting the map's tiles into a view's Cairo context: each tile scaled into its rectangle, filtered bilinearly and
// padded at its edges (no seams between tiles), over the view's background.
//
// The pixels are exactly those of filling the background and then each tile's rectangle in turn, but the work is
// less: where the context's pixels line up with its space (moved and scaled, no rotation), the pixels wholly inside
// a tile are painted on their own through a clip on whole pixels (no coverage to work out; an opaque tile is
// copied, as over an opaque pixel is that pixel), only the partly covered pixels around them are filled as before,
// and the background is filled only where no opaque tile covers a pixel whole (there the tile replaces it). On the
// thread that owns the context; CGImage::isOpaque caches its answer unguarded, so one thread paints a given tile
// (for the map view, the main thread).
#pragma once

#include "uikit/drawing/CGGeometry.h"
#include "uikit/drawing/CGImage.h"

#include <functional>
#include <vector>

typedef struct _cairo cairo_t;

struct MapTilePlacement {
    CGImageRef tile; // never nullptr
    CGRect at;       // in the context's current user space
};

namespace MapTilePainter {

// Calls `fillBackground` (which fills the view on `cr`) under a clip leaving out what the tiles will cover, then
// paints `tiles` in order. Leaves `cr`'s state as it found it.
void paint(cairo_t* cr, const std::vector<MapTilePlacement>& tiles, const std::function<void()>& fillBackground);

} // namespace MapTilePainter
