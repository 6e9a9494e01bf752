// GIF frames composed on demand from the indexed rasters.
#include "packages/animatedimage/AnimatedImage.h"

#include <gif_lib.h>

#include <algorithm>
#include <cairo.h>
#include <cstring>

namespace {

// Indexed pixels read at most, over all frames (past it the frames read so far are kept).
constexpr std::uint64_t kMaxIndexedPixels = 64ull << 20;

struct Reader {
    const std::vector<std::uint8_t>* bytes;
    std::size_t offset = 0;
};

int readGif(GifFileType* gif, GifByteType* out, int length) {
    auto* r = static_cast<Reader*>(gif->UserData);
    std::size_t n = std::min<std::size_t>(std::size_t(std::max(length, 0)), r->bytes->size() - r->offset);
    std::memcpy(out, r->bytes->data() + r->offset, n);
    r->offset += n;
    return int(n);
}

} // namespace

struct AnimatedImage::Gif {
    GifFileType* file = nullptr;
    int frames = 0;
    ~Gif() {
        int error = 0;
        if (file)
            DGifCloseFile(file, &error);
    }
};

AnimatedImage::~AnimatedImage() = default;

std::shared_ptr<AnimatedImage> AnimatedImage::animatedImageWithGIFData(const std::vector<std::uint8_t>& bytes,
                                                                       std::size_t memoryBound) {
    if (bytes.size() < 6 || std::memcmp(bytes.data(), "GIF", 3) != 0)
        return nullptr;
    Reader reader{&bytes};
    int error = 0;
    auto gif = std::make_unique<Gif>();
    gif->file = DGifOpen(&reader, readGif, &error);
    if (!gif->file)
        return nullptr;
    // A broken tail still leaves the frames read before it.
    DGifSlurp(gif->file);
    GifFileType* f = gif->file;
    if (f->SWidth <= 0 || f->SHeight <= 0 || f->SWidth > 8192 || f->SHeight > 8192 || f->ImageCount <= 0 ||
        !f->SavedImages)
        return nullptr;
    std::shared_ptr<AnimatedImage> image(new AnimatedImage());
    image->width_ = f->SWidth;
    image->height_ = f->SHeight;
    std::uint64_t budget = kMaxIndexedPixels;
    for (int i = 0; i < f->ImageCount; ++i) {
        const auto& d = f->SavedImages[i].ImageDesc;
        std::uint64_t pixels = std::uint64_t(std::max(d.Width, 0)) * std::uint64_t(std::max(d.Height, 0));
        if (!f->SavedImages[i].RasterBits || pixels > budget)
            break;
        budget -= pixels;
        GraphicsControlBlock gcb{};
        DGifSavedExtensionToGCB(f, i, &gcb);
        double delay = gcb.DelayTime / 100.0;
        image->starts_.push_back(image->total_);
        image->delays_.push_back(delay < 0.02 ? 0.1 : delay);
        image->total_ += image->delays_.back();
    }
    if (image->delays_.empty())
        return nullptr;
    gif->frames = int(image->delays_.size());
    image->gif_ = std::move(gif);
    std::uint64_t all = std::uint64_t(image->width_) * image->height_ * 4 * image->delays_.size();
    image->cacheAll_ = all <= memoryBound;
    if (image->cacheAll_)
        image->cached_.resize(image->delays_.size());
    return image;
}

std::size_t AnimatedImage::frameIndexAtTime(double seconds) const {
    if (delays_.size() <= 1 || total_ <= 0)
        return 0;
    double t = std::fmod(std::max(seconds, 0.0), total_);
    auto it = std::upper_bound(starts_.begin(), starts_.end(), t);
    return std::size_t(std::max<long>(0, long(it - starts_.begin()) - 1));
}

void AnimatedImage::restart() {
    canvas_.assign(std::size_t(width_) * height_, 0);
    previous_.clear();
    composed_ = -1;
}

void AnimatedImage::composeNext() {
    GifFileType* f = gif_->file;
    // The disposal of the frame on the canvas applies before the next one is drawn.
    if (composed_ >= 0) {
        GraphicsControlBlock gcb{};
        DGifSavedExtensionToGCB(f, int(composed_), &gcb);
        const auto& d = f->SavedImages[composed_].ImageDesc;
        if (gcb.DisposalMode == DISPOSE_BACKGROUND) {
            for (int y = std::max(0, d.Top); y < std::min(height_, d.Top + d.Height); ++y)
                for (int x = std::max(0, d.Left); x < std::min(width_, d.Left + d.Width); ++x)
                    canvas_[std::size_t(y) * width_ + x] = 0;
        } else if (gcb.DisposalMode == DISPOSE_PREVIOUS && !previous_.empty()) {
            canvas_ = previous_;
        }
    }
    const long i = composed_ + 1;
    GraphicsControlBlock gcb{};
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(f, int(i), &gcb);
    if (gcb.DisposalMode == DISPOSE_PREVIOUS)
        previous_ = canvas_;
    const SavedImage& frame = f->SavedImages[i];
    const auto& d = frame.ImageDesc;
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : f->SColorMap;
    for (int y = std::max(0, -d.Top); map && y < std::min(d.Height, height_ - d.Top); ++y)
        for (int x = std::max(0, -d.Left); x < std::min(d.Width, width_ - d.Left); ++x) {
            int idx = frame.RasterBits[std::size_t(y) * d.Width + x];
            if (idx == gcb.TransparentColor || idx >= map->ColorCount)
                continue;
            const GifColorType& c = map->Colors[idx];
            canvas_[std::size_t(d.Top + y) * width_ + (d.Left + x)] =
                0xFF000000u | (std::uint32_t(c.Red) << 16) | (std::uint32_t(c.Green) << 8) | c.Blue;
        }
    composed_ = i;
}

UIImagePtr AnimatedImage::imageAtIndex(std::size_t index) {
    if (index >= delays_.size())
        return nullptr;
    if (cacheAll_ && cached_[index])
        return cached_[index];
    if (!cacheAll_ && last_ && composed_ == long(index))
        return last_;
    if (composed_ < 0 || long(index) <= composed_ || canvas_.empty())
        restart();
    while (composed_ < long(index))
        composeNext();
    auto bitmap = CGImage::create(width_, height_);
    if (!bitmap)
        return nullptr;
    // The canvas holds opaque or fully transparent pixels, so it copies straight into premultiplied ARGB.
    cairo_surface_t* s = bitmap->surface();
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < height_; ++y)
        std::memcpy(data + std::size_t(y) * stride, canvas_.data() + std::size_t(y) * width_, std::size_t(width_) * 4);
    cairo_surface_mark_dirty(s);
    UIImagePtr image = UIImage::imageWithCGImage(bitmap);
    if (cacheAll_)
        cached_[index] = image;
    else
        last_ = image;
    if (index == 0 && !poster_)
        poster_ = image;
    return image;
}

UIImagePtr AnimatedImage::posterImage() {
    return poster_ ? poster_ : imageAtIndex(0);
}

std::size_t AnimatedImage::memoryInUse() const {
    std::size_t frame = std::size_t(width_) * height_ * 4;
    std::size_t n = 0;
    for (const auto& c : cached_)
        n += c ? 1 : 0;
    if (!cacheAll_)
        n += (last_ ? 1 : 0) + (poster_ && poster_ != last_ ? 1 : 0);
    return n * frame + canvas_.size() * 4 + previous_.size() * 4;
}
