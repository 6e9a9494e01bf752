// Bitmap ownership and pixel reads.
#include "uikit/drawing/CGImage.h"

#include <cairo.h>

// Wraps one Cairo image surface as a bitmap that owns it: the constructor takes over the caller's
// reference and the destructor releases it. The factories check type, format and size before
// constructing, so the pixel readers can treat the data as 32-bit ARGB. Cairo stores those colours
// premultiplied by alpha.
CGImage::CGImage(cairo_surface_t* s)
    : surface_(s), width_(cairo_image_surface_get_width(s)), height_(cairo_image_surface_get_height(s)) {}

CGImage::~CGImage() {
    cairo_surface_destroy(surface_);
}

CGImageRef CGImage::create(int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo reports failure through an error surface rather than null, and that surface is still
    // released.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return CGImageRef(new CGImage(s));
}

CGImageRef CGImage::createFromSurface(cairo_surface_t* src) {
    if (!src || cairo_surface_get_type(src) != CAIRO_SURFACE_TYPE_IMAGE)
        return nullptr;
    // The source may lack alpha; painting RGB24 into the ARGB32 copy gives every pixel alpha 255.
    // The caller keeps its own reference to src.
    auto fmt = cairo_image_surface_get_format(src);
    if (fmt != CAIRO_FORMAT_ARGB32 && fmt != CAIRO_FORMAT_RGB24)
        return nullptr;
    auto img = create(cairo_image_surface_get_width(src), cairo_image_surface_get_height(src));
    if (!img)
        return nullptr;
    cairo_surface_flush(src);
    cairo_t* cr = cairo_create(img->surface_);
    // SOURCE replaces the destination pixels, alpha included, instead of blending over them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(img->surface_);
    return img;
}

// Takes ownership without copying, even on refusal: a surface that fails the checks is destroyed
// here, so the caller must not use or release it after either outcome.
CGImageRef CGImage::adoptSurface(cairo_surface_t* surface) {
    if (!surface)
        return nullptr;
    const bool usable = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
                        cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE &&
                        cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32 &&
                        cairo_image_surface_get_width(surface) > 0 && cairo_image_surface_get_height(surface) > 0 &&
                        cairo_image_surface_get_width(surface) <= 16384 &&
                        cairo_image_surface_get_height(surface) <= 16384;
    if (!usable) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // Finishes pending drawing so that direct reads of the pixel data see it.
    cairo_surface_flush(surface);
    return CGImageRef(new CGImage(surface));
}

std::uint32_t CGImage::pixelRGBA(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    std::uint32_t argb = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
    std::uint32_t a = argb >> 24, r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
    // Undoes the premultiplication, with a / 2 added to round to nearest: alpha 128 and stored red
    // 64 give (16320 + 64) / 128 = 128. Alpha 0 would divide by zero and alpha 255 changes
    // nothing, so both skip this. The cap covers a stored channel larger than its alpha.
    if (a != 0 && a != 255) {
        r = std::min<std::uint32_t>(255, (r * 255 + a / 2) / a);
        g = std::min<std::uint32_t>(255, (g * 255 + a / 2) / a);
        b = std::min<std::uint32_t>(255, (b * 255 + a / 2) / a);
    }
    return (r << 24) | (g << 16) | (b << 8) | a;
}

bool CGImage::isOpaque() const {
    // A negative value means not yet computed. The scan runs once and its answer is kept, so pixel
    // changes made afterwards do not alter it.
    if (opaque_ < 0) {
        opaque_ = 1;
        const unsigned char* data = cairo_image_surface_get_data(surface_);
        int stride = cairo_image_surface_get_stride(surface_);
        for (int y = 0; y < height_ && opaque_; ++y)
            for (int x = 0; x < width_; ++x)
                if ((*reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4) >> 24) != 255) {
                    // Also ends the outer loop, whose condition tests this flag.
                    opaque_ = 0;
                    break;
                }
    }
    return opaque_ == 1;
}
