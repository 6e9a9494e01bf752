// Resizing and cropping pictures.
#include "packages/webimage/UIImage+Resize.h"

#include "uikit/drawing/CGImage.h"

#include <cairo.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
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

// Result rows are shared out in this many bands, each on a thread of its own (the caller's included).
constexpr int kBands = 4;

// Area averaging from `from` to `to` pixels along one side (to <= from < 2 * to): each result pixel covers
// from / to source pixels, so at most three, weighted by how much of each it covers. Every pixel has three taps:
// weights are fractions of kWeightBits bits, zero past the pixels it covers, that sum to 1 << kWeightBits (or to 1
// over it when rounding went up more than down: at most 0.02 more in a channel, never past 255).
constexpr int kWeightBits = 14;
struct BoxTaps {
    int first = 0;
    std::int16_t weight[3] = {0, 0, 0};
};

std::vector<BoxTaps> boxTaps(int from, int to) {
    constexpr int one = 1 << kWeightBits;
    std::vector<BoxTaps> taps(static_cast<std::size_t>(to));
    const double span = double(from) / to;
    for (int i = 0; i < to; ++i) {
        const double a = i * span, b = std::min(double(from), (i + 1) * span);
        BoxTaps& t = taps[std::size_t(i)];
        t.first = std::min(from - 1, int(a));
        const int count = std::clamp(int(std::ceil(b)) - t.first, 1, 3);
        int total = 0;
        for (int k = 0; k < count; ++k) {
            const double lo = std::max(a, double(t.first + k)), hi = std::min(b, double(t.first + k + 1));
            t.weight[k] = std::int16_t(std::lround(std::max(0.0, hi - lo) / span * one));
            total += t.weight[k];
        }
        t.weight[count - 1] = std::int16_t(t.weight[count - 1] + one - std::min(total, one)); // rounding to the last
    }
    return taps;
}

// The rows between the two passes hold each channel as a 16-bit value with kMiddleBits fractional bits (at most
// 255 << 7 and a step, so signed 16-bit lanes take it), and the products of the second pass fit 31 bits.
constexpr int kMiddleBits = 7;
constexpr int kResultShift = kWeightBits + kMiddleBits;

#if defined(__SSE2__)
// Two 16-bit weights as the pair of lanes _mm_madd_epi16 multiplies and adds (`low` for the even lane).
__m128i weightPair(int low, int high) {
    return _mm_set1_epi32(int(std::uint32_t(std::uint16_t(low)) | std::uint32_t(std::uint16_t(high)) << 16));
}

// Eight 16-bit lanes (0-255) of three rows weighted down into eight lanes of kMiddleBits fractional bits. `c` is
// interleaved with `half` so that one multiply-add adds the rounding as well.
__m128i weighDown8(__m128i a, __m128i b, __m128i c, __m128i w01, __m128i w2, __m128i half) {
    const __m128i lo =
        _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(a, b), w01), _mm_madd_epi16(_mm_unpacklo_epi16(c, half), w2));
    const __m128i hi =
        _mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(a, b), w01), _mm_madd_epi16(_mm_unpackhi_epi16(c, half), w2));
    return _mm_packs_epi32(_mm_srai_epi32(lo, kMiddleBits), _mm_srai_epi32(hi, kMiddleBits));
}
#endif

// The first pass: `bytes` bytes of three source rows weighted down into `out`, byte for byte.
void averageDown(const unsigned char* const rows[3], const std::int16_t weight[3], std::size_t bytes,
                 std::int16_t* out) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(1 << (kMiddleBits - 1));
    const __m128i w01 = weightPair(weight[0], weight[1]), w2 = weightPair(weight[2], 1);
    for (; i + 16 <= bytes; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[0] + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[1] + i));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[2] + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         weighDown8(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(c, zero),
                                    w01, w2, half));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8),
                         weighDown8(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(c, zero),
                                    w01, w2, half));
    }
#endif
    for (; i < bytes; ++i)
        out[i] = std::int16_t(
            (rows[0][i] * weight[0] + rows[1][i] * weight[1] + rows[2][i] * weight[2] + (1 << (kMiddleBits - 1))) >>
            kMiddleBits);
}

// The second pass: one row of the first pass's channels (four a pixel, two pixels of zeros past the end for the
// taps of zero weight) averaged across into result pixels.
void averageAcross(const std::int16_t* middle, const std::vector<BoxTaps>& taps, std::uint32_t* out) {
#if defined(__SSE2__)
    // The rounding, half of 1 << kResultShift, as halfRoot * halfRoot: the third tap's multiply-add adds it.
    constexpr int halfRoot = 1 << (kResultShift / 2);
    static_assert(halfRoot * halfRoot == 1 << (kResultShift - 1));
    const __m128i half = _mm_set1_epi16(halfRoot), zero = _mm_setzero_si128();
    for (const BoxTaps& t : taps) {
        const std::int16_t* p = middle + std::size_t(t.first) * 4;
        const __m128i two = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); // pixels first and first + 1
        const __m128i sum = _mm_add_epi32(
            _mm_madd_epi16(_mm_unpacklo_epi16(two, _mm_srli_si128(two, 8)), weightPair(t.weight[0], t.weight[1])),
            _mm_madd_epi16(_mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 8)), half),
                           weightPair(t.weight[2], halfRoot)));
        const __m128i channels = _mm_packs_epi32(_mm_srai_epi32(sum, kResultShift), zero);
        *out++ = std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(channels, zero)));
    }
#else
    auto* bytes = reinterpret_cast<unsigned char*>(out);
    for (const BoxTaps& t : taps) {
        const std::int16_t* p = middle + std::size_t(t.first) * 4;
        for (int c = 0; c < 4; ++c)
            *bytes++ = static_cast<unsigned char>(
                (p[c] * t.weight[0] + p[4 + c] * t.weight[1] + p[8 + c] * t.weight[2] + (1 << (kResultShift - 1))) >>
                kResultShift);
    }
#endif
}

// A Cairo image surface's pixels, as the passes read and write them.
struct Pixels {
    unsigned char* data;
    int width, height, stride;
};

// Result rows [y0, y1) of the area average of `from` into `to`: each row weighted down from its source rows, then
// across.
void averageBand(Pixels from, Pixels to, const std::vector<BoxTaps>& across, const std::vector<BoxTaps>& down, int y0,
                 int y1) {
    std::vector<std::int16_t> middle((std::size_t(from.width) + 2) * 4);
    for (int y = y0; y < y1; ++y) {
        const BoxTaps& t = down[std::size_t(y)];
        const unsigned char* rows[3];
        for (int k = 0; k < 3; ++k) // a tap past the last row has no weight: any row will do
            rows[k] = from.data + std::size_t(std::min(t.first + k, from.height - 1)) * std::size_t(from.stride);
        averageDown(rows, t.weight, std::size_t(from.width) * 4, middle.data());
        averageAcross(middle.data(), across,
                      reinterpret_cast<std::uint32_t*>(to.data + std::size_t(y) * std::size_t(to.stride)));
    }
}

// A new w x h ARGB32 surface that owns its buffer and leaves its pixels unset, for a caller that writes every
// one (Cairo's own surfaces are cleared first); nullptr when it cannot be made.
cairo_surface_t* uninitialisedSurface(int w, int h) {
    static cairo_user_data_key_t bufferKey;
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w);
    if (stride <= 0)
        return nullptr;
    auto* buffer = static_cast<unsigned char*>(std::malloc(std::size_t(stride) * std::size_t(h)));
    if (!buffer)
        return nullptr;
    cairo_surface_t* out = cairo_image_surface_create_for_data(buffer, CAIRO_FORMAT_ARGB32, w, h, stride);
    if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(out, &bufferKey, buffer, std::free) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(out);
        std::free(buffer);
        return nullptr;
    }
    return out;
}

// `source` (w x h pixels, w2 <= w < 2 * w2 and the same for the heights) averaged into a new w2 x h2 bitmap, in
// bands of rows on a few threads; nullptr when it cannot be made.
cairo_surface_t* areaAverage(cairo_surface_t* source, int w, int h, int w2, int h2) {
    if (cairo_image_surface_get_format(source) == CAIRO_FORMAT_INVALID)
        return nullptr;
    cairo_surface_t* out = uninitialisedSurface(w2, h2);
    if (!out)
        return nullptr;
    cairo_surface_flush(source);
    const auto across = boxTaps(w, w2), down = boxTaps(h, h2);
    const Pixels from{cairo_image_surface_get_data(source), w, h, cairo_image_surface_get_stride(source)};
    const Pixels to{cairo_image_surface_get_data(out), w2, h2, cairo_image_surface_get_stride(out)};
    const int bands = std::clamp(int(std::thread::hardware_concurrency()), 1, kBands);
    std::vector<std::thread> helpers;
    for (int b = 1; b < bands; ++b)
        helpers.emplace_back(averageBand, from, to, std::cref(across), std::cref(down), h2 * b / bands,
                             h2 * (b + 1) / bands);
    averageBand(from, to, across, down, 0, h2 / bands);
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
    // `fitted` is always a surface made above (a picture that already fits returned early), so it becomes the
    // bitmap itself, uncopied.
    CGImageRef out = CGImage::adoptSurface(fitted);
    return out ? UIImage::imageWithCGImage(out, 1) : nullptr;
}
