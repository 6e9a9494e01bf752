// Pictures for the preview: the image codec, and libheif for HEIC.
#include "quicklook/QLImageLoader.h"

#include "foundation/NSFileManager.h"
#include "uikit/drawing/ImageCodec.h"

#include <cairo.h>
#include <libheif/heif.h>

#include <cstring>
#include <memory>
#include <utility>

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

// --- The coded picture sizes of a HEIF file ---
// libheif hands each picture's HEVC parameter sets (the hvcC boxes) to libde265, which allocates the picture its
// sequence parameter set claims, whatever the image-size box says. These read those claims first.

struct Box {
    std::uint32_t type = 0;
    std::size_t body = 0, end = 0;
};

std::uint32_t fourcc(const char* s) {
    return std::uint32_t(std::uint8_t(s[0])) << 24 | std::uint32_t(std::uint8_t(s[1])) << 16 |
           std::uint32_t(std::uint8_t(s[2])) << 8 | std::uint8_t(s[3]);
}

std::uint64_t bigEndian(const std::uint8_t* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = v << 8 | p[i];
    return v;
}

// The boxes in [start, end); false when one runs past the end.
bool readBoxes(const std::vector<std::uint8_t>& d, std::size_t start, std::size_t end, std::vector<Box>& out) {
    std::size_t at = start;
    while (at + 8 <= end) {
        std::uint64_t size = bigEndian(&d[at], 4), header = 8;
        if (size == 1) {
            if (at + 16 > end)
                return false;
            size = bigEndian(&d[at + 8], 8);
            header = 16;
        } else if (size == 0) {
            size = end - at;
        }
        if (size < header || size > end - at)
            return false;
        out.push_back({std::uint32_t(bigEndian(&d[at + 4], 4)), std::size_t(at + header), std::size_t(at + size)});
        at += std::size_t(size);
    }
    return true;
}

// The children of the first box of `type` among `boxes` (skipping a full box's version and flags).
bool childrenOf(const std::vector<std::uint8_t>& d, const std::vector<Box>& boxes, const char* type, bool fullBox,
                std::vector<Box>& out) {
    for (const Box& b : boxes)
        if (b.type == fourcc(type)) {
            const std::size_t start = b.body + (fullBox ? 4 : 0);
            return start <= b.end && readBoxes(d, start, b.end, out);
        }
    return true;
}

class BitReader {
public:
    explicit BitReader(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    bool ok() const { return ok_; }
    std::uint32_t bits(int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) {
            if (at_ >= bytes_.size() * 8) {
                ok_ = false;
                return 0;
            }
            v = v << 1 | ((bytes_[at_ / 8] >> (7 - at_ % 8)) & 1);
            ++at_;
        }
        return v;
    }
    std::uint32_t ue() {
        int zeros = 0;
        while (ok_ && bits(1) == 0)
            if (++zeros > 31)
                ok_ = false;
        return ok_ ? std::uint32_t((std::uint64_t(1) << zeros) - 1 + bits(zeros)) : 0;
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// The payload of a NAL unit without its emulation-prevention bytes (00 00 03).
std::vector<std::uint8_t> unescaped(const std::uint8_t* p, std::size_t n) {
    std::vector<std::uint8_t> out;
    int zeros = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (zeros >= 2 && p[i] == 3) {
            zeros = 0;
            continue;
        }
        out.push_back(p[i]);
        zeros = p[i] == 0 ? zeros + 1 : 0;
    }
    return out;
}

// The picture size of an HEVC sequence parameter set (its two header bytes first); false when unreadable.
bool spsPictureSize(const std::uint8_t* nal, std::size_t n, std::uint32_t& w, std::uint32_t& h) {
    if (n < 3)
        return false;
    BitReader r(unescaped(nal + 2, n - 2));
    r.bits(4); // sps_video_parameter_set_id
    const std::uint32_t subLayers = r.bits(3);
    r.bits(1);
    r.bits(32), r.bits(32), r.bits(32); // the general profile, tier and flags (88 bits), then the level (8)
    bool profilePresent[8] = {}, levelPresent[8] = {};
    for (std::uint32_t i = 0; i < subLayers; ++i) {
        profilePresent[i] = r.bits(1);
        levelPresent[i] = r.bits(1);
    }
    if (subLayers > 0)
        r.bits(2 * (8 - int(subLayers)));
    for (std::uint32_t i = 0; i < subLayers; ++i) {
        if (profilePresent[i])
            r.bits(32), r.bits(32), r.bits(24); // a sub-layer's profile, tier and flags
        if (levelPresent[i])
            r.bits(8);
    }
    r.ue(); // sps_seq_parameter_set_id
    if (r.ue() == 3)
        r.bits(1); // separate_colour_plane_flag
    w = r.ue();
    h = r.ue();
    return r.ok();
}

// True when every sequence parameter set of an hvcC box's body is readable and claims a picture inside the canvas.
bool hvccWithinCanvas(const std::uint8_t* p, std::size_t n) {
    if (n < 23)
        return false;
    std::size_t at = 23;
    for (int array = 0, arrays = p[22]; array < arrays; ++array) {
        if (at + 3 > n)
            return false;
        const int nalType = p[at] & 0x3f;
        const std::size_t count = bigEndian(p + at + 1, 2);
        at += 3;
        for (std::size_t i = 0; i < count; ++i) {
            if (at + 2 > n)
                return false;
            const std::size_t len = bigEndian(p + at, 2);
            if (at + 2 + len > n)
                return false;
            std::uint32_t w = 0, h = 0;
            if (nalType == 33 && (!spsPictureSize(p + at + 2, len, w, h) || w > std::uint32_t(kMaxSide) ||
                                  h > std::uint32_t(kMaxSide) || !withinCanvas(int(w), int(h))))
                return false;
            at += 2 + len;
        }
    }
    return true;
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

bool QLImageLoader::codedSizesWithinLimits(const std::vector<std::uint8_t>& d) {
    std::vector<Box> top, meta, iprp, ipco;
    if (!readBoxes(d, 0, d.size(), top) || !childrenOf(d, top, "meta", true, meta) ||
        !childrenOf(d, meta, "iprp", false, iprp) || !childrenOf(d, iprp, "ipco", false, ipco))
        return false;
    for (const Box& b : ipco)
        if (b.type == fourcc("hvcC") && !hvccWithinCanvas(&d[b.body], b.end - b.body))
            return false;
    return true;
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
    // The coded parameter sets may claim another size than the image-size box: checked before the decoder sees them.
    if (!codedSizesWithinLimits(bytes))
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
