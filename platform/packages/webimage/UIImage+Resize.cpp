// Resizing and cropping pictures.
#include "packages/webimage/UIImage+Resize.h"

#include "uikit/drawing/CGImage.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace {

// `source` (w x h pixels) drawn bilinearly into a new w2 x h2 bitmap; nullptr when it cannot be made.
cairo_surface_t* bilinearCopy(cairo_surface_t* source, int w, int h, int w2, int h2) {
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w2, h2);
    if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(out);
        return nullptr;
    }
    cairo_t* cr = cairo_create(out);
    cairo_scale(cr, double(w2) / w, double(h2) / h);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    if (!ok) {
        cairo_surface_destroy(out);
        return nullptr;
    }
    return out;
}

// Area averaging from `from` to `to` pixels along one side (to < from < 2 * to): each result pixel covers
// from / to source pixels, so at most three, weighted by how much of each it covers (weights sum to 1 << 16).
struct BoxTaps {
    int first = 0, count = 0;
    std::uint32_t weight[3] = {0, 0, 0};
};

std::vector<BoxTaps> boxTaps(int from, int to) {
    std::vector<BoxTaps> taps(static_cast<std::size_t>(to));
    const double span = double(from) / to;
    for (int i = 0; i < to; ++i) {
        const double a = i * span, b = std::min(double(from), (i + 1) * span);
        BoxTaps& t = taps[std::size_t(i)];
        t.first = std::min(from - 1, int(a));
        t.count = std::clamp(int(std::ceil(b)) - t.first, 1, 3);
        std::uint32_t total = 0;
        for (int k = 0; k < t.count; ++k) {
            const double lo = std::max(a, double(t.first + k)), hi = std::min(b, double(t.first + k + 1));
            t.weight[k] = std::uint32_t(std::lround(std::max(0.0, hi - lo) / span * 65536));
            total += t.weight[k];
        }
        t.weight[t.count - 1] += 65536 - std::min<std::uint32_t>(total, 65536); // rounding goes to the last tap
    }
    return taps;
}

// One source row averaged across: four channels per result pixel, 8 fractional bits.
void averageRow(const std::uint32_t* row, const std::vector<BoxTaps>& taps, std::uint16_t* out) {
    for (const BoxTaps& t : taps) {
        std::uint32_t c[4] = {0, 0, 0, 0};
        for (int k = 0; k < t.count; ++k) {
            const std::uint32_t p = row[t.first + k], w = t.weight[k];
            c[0] += (p >> 24) * w, c[1] += ((p >> 16) & 0xFF) * w, c[2] += ((p >> 8) & 0xFF) * w,
                c[3] += (p & 0xFF) * w;
        }
        for (std::uint32_t v : c)
            *out++ = std::uint16_t((v + 128) >> 8);
    }
}

// Result rows [y0, y1) of the area average of `source` into `out`.
void averageBand(const unsigned char* source, int sourceStride, unsigned char* out, int outStride,
                 const std::vector<BoxTaps>& across, const std::vector<BoxTaps>& down, int y0, int y1) {
    const std::size_t width = across.size();
    std::vector<std::uint16_t> rows[3];
    int rowOf[3] = {-1, -1, -1};
    for (auto& r : rows)
        r.resize(width * 4);
    int next = 0;
    auto averaged = [&](int sourceRow) -> const std::uint16_t* {
        for (int i = 0; i < 3; ++i)
            if (rowOf[i] == sourceRow)
                return rows[i].data();
        const int slot = next;
        next = (next + 1) % 3;
        rowOf[slot] = sourceRow;
        averageRow(reinterpret_cast<const std::uint32_t*>(source + std::size_t(sourceRow) * sourceStride), across,
                   rows[slot].data());
        return rows[slot].data();
    };
    for (int y = y0; y < y1; ++y) {
        const BoxTaps& t = down[std::size_t(y)];
        const std::uint16_t* in[3] = {nullptr, nullptr, nullptr};
        for (int k = 0; k < t.count; ++k)
            in[k] = averaged(t.first + k);
        auto* dst = reinterpret_cast<std::uint32_t*>(out + std::size_t(y) * outStride);
        for (std::size_t x = 0; x < width; ++x) {
            std::uint32_t pixel = 0;
            for (int c = 0; c < 4; ++c) {
                std::uint64_t v = 0;
                for (int k = 0; k < t.count; ++k)
                    v += std::uint64_t(in[k][x * 4 + std::size_t(c)]) * t.weight[k];
                pixel = (pixel << 8) | std::uint32_t(std::min<std::uint64_t>(255, (v + (1u << 23)) >> 24));
            }
            dst[x] = pixel;
        }
    }
}

// `source` (w x h pixels, w2 <= w < 2 * w2 and the same for the heights) averaged into a new w2 x h2 bitmap, in
// bands of rows on a few threads; nullptr when it cannot be made.
cairo_surface_t* areaAverage(cairo_surface_t* source, int w, int h, int w2, int h2) {
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w2, h2);
    if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_format(source) == CAIRO_FORMAT_INVALID) {
        cairo_surface_destroy(out);
        return nullptr;
    }
    cairo_surface_flush(source);
    cairo_surface_flush(out);
    const auto across = boxTaps(w, w2), down = boxTaps(h, h2);
    const unsigned char* in = cairo_image_surface_get_data(source);
    unsigned char* to = cairo_image_surface_get_data(out);
    const int inStride = cairo_image_surface_get_stride(source), outStride = cairo_image_surface_get_stride(out);
    const int bands = std::clamp(int(std::thread::hardware_concurrency()), 1, 4);
    std::vector<std::thread> helpers;
    for (int b = 1; b < bands; ++b)
        helpers.emplace_back(averageBand, in, inStride, to, outStride, std::cref(across), std::cref(down),
                             h2 * b / bands, h2 * (b + 1) / bands);
    averageBand(in, inStride, to, outStride, across, down, 0, h2 / bands);
    for (auto& t : helpers)
        t.join();
    cairo_surface_mark_dirty(out);
    return out;
}

} // namespace

UIImagePtr sd_resizedImage(const UIImagePtr& image, CGSize size, SDImageScaleMode mode, double scale) {
    if (!image || !(size.width > 0) || !(size.height > 0))
        return nullptr;
    CGSize source = image->size();
    if (!(source.width > 0) || !(source.height > 0))
        return nullptr;
    switch (mode) {
        case SDImageScaleMode::fill:
            return image->resizedImage(size, scale);
        case SDImageScaleMode::aspectFit: {
            double factor = std::min(size.width / source.width, size.height / source.height);
            CGSize fitted{std::max(1.0, std::round(source.width * factor)),
                          std::max(1.0, std::round(source.height * factor))};
            return image->resizedImage(fitted, scale);
        }
        case SDImageScaleMode::aspectFill: {
            double factor = std::max(size.width / source.width, size.height / source.height);
            double cropWidth = size.width / factor;
            double cropHeight = size.height / factor;
            CGRect crop{{(source.width - cropWidth) / 2, (source.height - cropHeight) / 2}, {cropWidth, cropHeight}};
            UIImagePtr cropped = image->croppedImage(crop);
            return cropped ? cropped->resizedImage(size, scale) : nullptr;
        }
    }
    return nullptr;
}

UIImagePtr sd_croppedImage(const UIImagePtr& image, CGRect rect) {
    if (!image || !(rect.size.width > 0) || !(rect.size.height > 0))
        return nullptr;
    return image->croppedImage(rect);
}

UIImagePtr sd_downscaledImage(const UIImagePtr& image, CGSize size) {
    if (!image || !image->CGImage() || !(size.width > 0) || !(size.height > 0))
        return nullptr;
    const CGSize points = image->size();
    if (!(points.width > 0) || !(points.height > 0))
        return nullptr;
    const double factor = std::min(size.width / points.width, size.height / points.height);
    const int w = std::max(1, int(std::lround(points.width * factor)));
    const int h = std::max(1, int(std::lround(points.height * factor)));
    const CGImage& bitmap = *image->CGImage();
    if (w >= bitmap.width() && h >= bitmap.height())
        return image;
    if (image->imageOrientation() != UIImageOrientation::up) // turned pictures go the drawing way
        return sd_resizedImage(image, size, SDImageScaleMode::aspectFit);
    int cw = bitmap.width(), ch = bitmap.height();
    cairo_surface_t* current = cairo_surface_reference(bitmap.surface());
    // 2 x 2 averages while more than twice too large, then an average over the area each result pixel covers.
    while (current && (cw >= 2 * w || ch >= 2 * h)) {
        const int hw = cw >= 2 * w ? (cw + 1) / 2 : cw, hh = ch >= 2 * h ? (ch + 1) / 2 : ch;
        cairo_surface_t* half = bilinearCopy(current, cw, ch, hw, hh);
        cairo_surface_destroy(current);
        current = half;
        cw = hw, ch = hh;
    }
    cairo_surface_t* fitted = current && (cw != w || ch != h) ? areaAverage(current, cw, ch, w, h) : current;
    if (fitted != current && current)
        cairo_surface_destroy(current);
    if (!fitted)
        return nullptr;
    CGImageRef out = CGImage::createFromSurface(fitted);
    cairo_surface_destroy(fitted);
    return out ? UIImage::imageWithCGImage(out, 1) : nullptr;
}
