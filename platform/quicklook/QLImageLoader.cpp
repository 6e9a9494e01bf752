// Pictures for the preview: the image codec, and libheif for HEIC.
#include "quicklook/QLImageLoader.h"

#include "foundation/NSFileManager.h"
#include "uikit/ImageCodec.h"

#include <cairo.h>
#include <libheif/heif.h>

#include <cstring>
#include <memory>

namespace {

constexpr int kMaxSide = 16384;
constexpr std::int64_t kMaxPixels = 40'000'000;

struct HeifContextCloser {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HeifHandleCloser {
    void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct HeifImageCloser {
    void operator()(heif_image* i) const { heif_image_release(i); }
};

bool withinCanvas(int w, int h) {
    return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && std::int64_t(w) * h <= kMaxPixels;
}

} // namespace

bool QLImageLoader::looksLikeHEIF(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data() + 4, "ftyp", 4) != 0)
        return false;
    static const char* brands[] = {"heic", "heix", "hevc", "heim", "heis", "mif1", "msf1", "avif"};
    for (const char* b : brands)
        if (std::memcmp(bytes.data() + 8, b, 4) == 0)
            return true;
    return false;
}

UIImagePtr QLImageLoader::decodeHEIF(const std::vector<std::uint8_t>& bytes) {
    std::unique_ptr<heif_context, HeifContextCloser> context(heif_context_alloc());
    if (!context)
        return nullptr;
    // libheif refuses an image declaring more than kMaxSide x kMaxSide pixels before it allocates for it.
    heif_context_set_maximum_image_size_limit(context.get(), kMaxSide);
    if (heif_context_read_from_memory_without_copy(context.get(), bytes.data(), bytes.size(), nullptr).code !=
        heif_error_Ok)
        return nullptr;
    heif_image_handle* rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
        return nullptr;
    std::unique_ptr<heif_image_handle, HeifHandleCloser> handle(rawHandle);
    if (!withinCanvas(heif_image_handle_get_width(handle.get()), heif_image_handle_get_height(handle.get())))
        return nullptr;
    heif_image* rawImage = nullptr;
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code !=
        heif_error_Ok)
        return nullptr;
    std::unique_ptr<heif_image, HeifImageCloser> image(rawImage);
    // The decoded plane's own size: the file's declared size need not match what its coded picture holds.
    const int w = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int h = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!withinCanvas(w, h))
        return nullptr;
    int stride = 0;
    const std::uint8_t* rgba = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    if (!rgba || stride < w * 4)
        return nullptr;
    // The codec's pixel budget: a larger picture keeps every n-th pixel of every n-th row (n = 2, 4 or 8).
    int step = 1;
    while (step < 8 &&
           std::uint64_t((w + step - 1) / step) * std::uint64_t((h + step - 1) / step) > ImageCodec::kMaxBitmapPixels)
        step *= 2;
    const int outW = (w + step - 1) / step, outH = (h + step - 1) / step;
    if (std::uint64_t(outW) * std::uint64_t(outH) > ImageCodec::kMaxBitmapPixels)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, outW, outH);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    auto* out = cairo_image_surface_get_data(surface);
    const int outStride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < outH; ++y) {
        const std::uint8_t* row = rgba + std::size_t(y) * step * stride;
        auto* dst = reinterpret_cast<std::uint32_t*>(out + std::size_t(y) * outStride);
        for (int x = 0; x < outW; ++x) {
            const std::uint8_t* src = row + std::size_t(x) * step * 4;
            const std::uint32_t a = src[3];
            const std::uint32_t r = src[0] * a / 255, g = src[1] * a / 255, b = src[2] * a / 255;
            dst[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(surface);
    CGImageRef bitmap = CGImage::createFromSurface(surface);
    cairo_surface_destroy(surface);
    return bitmap ? UIImage::imageWithCGImage(bitmap) : nullptr;
}

UIImagePtr QLImageLoader::loadFile(const std::string& path) {
    auto& fm = NSFileManager::defaultManager();
    auto size = fm.fileSizeAtPath(path);
    if (!size.ok() || size.value() == 0 || size.value() > kMaxFileBytes)
        return nullptr;
    auto data = fm.contentsAtPath(path);
    if (!data)
        return nullptr;
    std::vector<std::uint8_t> bytes(data->begin(), data->end());
    if (looksLikeHEIF(bytes))
        return decodeHEIF(bytes);
    return UIImage::imageWithData(bytes);
}
