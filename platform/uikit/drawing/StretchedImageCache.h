// StretchedImageCache: the nine-slice pictures of resizable images (chat bubbles, field backgrounds), drawn once per
// bitmap, cap insets, size and scale and reused, so a redrawn bubble is one unscaled copy instead of nine filtered
// scalings of its source. The drawer (CGContext::drawImage) uses it only where a copy gives the slices' own pixels.
//
// Any thread: one process-wide cache under one lock; a miss draws outside the lock. The pictures hold no source:
// an entry whose bitmap has gone is dropped when next asked for, so a new bitmap at the same address is never
// served an old picture. Bounded to kByteLimit bytes, least recently used going first; a picture above
// kPictureByteLimit is neither drawn nor kept here. A memory warning (MemoryPressure::relieve) empties it; a picture
// being drawn stays alive with its drawer until the draw is done.
#pragma once

#include "uikit/drawing/CGImage.h"

#include <cstddef>
#include <functional>
#include <memory>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

class StretchedImageCache {
public:
    static constexpr std::size_t kByteLimit = 8u << 20;
    static constexpr std::size_t kPictureByteLimit = 2u << 20;

    // What a stretched picture depends on. `scaleX`/`scaleY` are the destination's pixels per user unit; the
    // picture is drawn only where its corner falls on a whole pixel, so where it falls is no part of it.
    struct Key {
        const CGImage* source = nullptr;
        int orientation = 0;
        double capTop = 0;
        double capLeft = 0;
        double capBottom = 0;
        double capRight = 0;
        double imageScale = 1;
        double width = 0;
        double height = 0;
        double scaleX = 1;
        double scaleY = 1;
        auto operator<=>(const Key&) const = default;
    };
    // Owns one reference to a Cairo image surface (ARGB32, premultiplied).
    using Picture = std::shared_ptr<cairo_surface_t>;
    // Draws the nine slices into a transparent context whose user space is the destination's, the picture's
    // top-left corner at the origin.
    using Painter = std::function<void(cairo_t*)>;

    // The picture of `key` for `source`, `pixelWidth` x `pixelHeight` pixels: the kept one, or one drawn now by
    // `paint` and kept. nullptr when the cache is off, the pixel size is empty, above 16384 a side or the picture
    // above kPictureByteLimit, or Cairo cannot make the surface; the caller then draws the slices itself.
    static Picture picture(const Key& key, const CGImageRef& source, int pixelWidth, int pixelHeight,
                           const Painter& paint);
    // Empties the cache (what a memory warning does).
    static void clear();
    // Off, nothing is kept or served and picture() gives nullptr: the drawer paints the slices itself. On by
    // default; the render tests switch it off to draw the reference the kept pictures are compared with.
    static void setEnabled(bool enabled);

    // For tests: the pictures kept and their bytes.
    static std::size_t count();
    static std::size_t byteCount();
};
