// A bitmap: premultiplied 32-bit ARGB pixels in a Cairo image surface. Immutable once made; shared between images
// and safe to read from any thread. Sizes are in pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

class CGImage;
using CGImageRef = std::shared_ptr<CGImage>;

class CGImage {
public:
    // A copy of the surface's pixels; nullptr when the surface is not an ARGB32 or RGB24 image of positive size.
    static CGImageRef createFromSurface(cairo_surface_t* surface);
    // The bitmap that `surface` becomes, its pixels not copied: takes over the caller's reference, so nothing may
    // draw into the surface from now on. nullptr (and the reference released) when it is not an ARGB32 image of
    // positive size, at most 16384 a side.
    static CGImageRef adoptSurface(cairo_surface_t* surface);
    // A new transparent bitmap; nullptr for a width or height of 0 or less, or above 16384.
    static CGImageRef create(int width, int height);
    ~CGImage();
    CGImage(const CGImage&) = delete;
    CGImage& operator=(const CGImage&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    size_t bitsPerComponent() const { return 8; }
    size_t bitsPerPixel() const { return 32; }
    // True when every pixel is fully opaque (checked once, on first call).
    bool isOpaque() const;
    // Un-premultiplied RGBA of one pixel, {0,0,0,0} outside the bitmap.
    std::uint32_t pixelRGBA(int x, int y) const;

    // The surface, for drawing from it. Never write into it: bitmaps are shared.
    cairo_surface_t* surface() const { return surface_; }

private:
    explicit CGImage(cairo_surface_t* s);
    cairo_surface_t* surface_;
    int width_;
    int height_;
    mutable int opaque_ = -1;
};
