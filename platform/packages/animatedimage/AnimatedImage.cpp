// GIF frames composed on demand from the indexed rasters.
#include "packages/animatedimage/AnimatedImage.h"

#include "foundation/Log.h"
#include "uikit/drawing/ImageCodec.h"

#include <gif_lib.h>

#include <algorithm>
#include <cairo.h>
#include <cstring>

namespace {

// Every frame read is paid for from one budget, in the codec's pixels: its indexed raster, plus a share for what
// each frame costs besides (its record here and in giflib, its colour table). Past the budget the frames read so
// far are kept; the canvas itself is held to the codec's canvas limit.
constexpr std::uint64_t kFrameBudget = ImageCodec::kMaxBitmapPixels;
// Charged even for the smallest frame: a 1 x 1 frame costs 129, so a file of very many tiny frames
// uses up the budget too.
constexpr std::uint64_t kFrameRecordCost = 128;
constexpr std::uint64_t kColourTableCost = 1024;

// Borrows the bytes without owning them. It is declared before the GIF handle in
// animatedImageWithGIFData, so it outlives each read giflib makes.
struct Reader {
    const std::vector<std::uint8_t>* bytes;
    std::size_t offset = 0;
};

int readGif(GifFileType* gif, GifByteType* out, int length) {
    auto* r = static_cast<Reader*>(gif->UserData);
    // Clamped to what is left, so offset never passes the end and the subtraction cannot wrap.
    // With 10 bytes left, a request for 256 yields 10, and the next one 0, which giflib sees as a
    // short read.
    std::size_t n = std::min<std::size_t>(std::size_t(std::max(length, 0)), r->bytes->size() - r->offset);
    std::memcpy(out, r->bytes->data() + r->offset, n);
    r->offset += n;
    return int(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifFile = std::unique_ptr<GifFileType, GifCloser>;

using Palette = std::shared_ptr<const std::vector<std::uint32_t>>;

// A colour table as opaque ARGB.
Palette paletteOf(const ColorMapObject* map) {
    // A missing or empty table gives a null palette; composeNext then draws nothing for that frame
    // but still applies its disposal and delay.
    if (!map || map->ColorCount <= 0)
        return nullptr;
    auto colours = std::make_shared<std::vector<std::uint32_t>>();
    for (int i = 0; i < map->ColorCount; ++i) {
        const GifColorType& c = map->Colors[i];
        // Red 255, green 128, blue 0 becomes 0xFFFF8000.
        colours->push_back(0xFF000000u | (std::uint32_t(c.Red) << 16) | (std::uint32_t(c.Green) << 8) | c.Blue);
    }
    return colours;
}

// Reads an extension record; a graphics control block becomes `gcb` for the next frame.
bool readExtension(GifFileType* gif, GraphicsControlBlock& gcb) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) != GIF_OK)
        return false;
    // giflib puts the length of the block in its first byte and the data after it; a graphics
    // control block has exactly 4 data bytes.
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] == 4)
        (void)DGifExtensionToGCB(4, block + 1, &gcb);
    // The remaining sub-blocks have to be consumed up to the terminator, where giflib sets block
    // to null; otherwise the next record would be read from the middle of this one.
    while (block)
        if (DGifGetExtensionNext(gif, &block) != GIF_OK)
            return false;
    return true;
}

GraphicsControlBlock noControl() {
    GraphicsControlBlock gcb{};
    // Zero is a real colour index, so the zeroed block alone would make index 0 transparent in
    // frames that carry no control block.
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    return gcb;
}

} // namespace

// The rectangle is kept as the file gives it and may reach past the canvas; composeNext does the
// clipping. Frames without a colour table of their own share one global palette.
struct AnimatedImage::Frame {
    int left = 0, top = 0, width = 0, height = 0;
    int disposal = DISPOSAL_UNSPECIFIED;
    int transparent = NO_TRANSPARENT_COLOR;
    Palette palette;
    std::vector<std::uint8_t> raster; // width x height indices, rows in display order
};

// Defined here because destroying the vector of frames needs the complete Frame type, which the
// header only declares.
AnimatedImage::~AnimatedImage() = default;

std::shared_ptr<AnimatedImage> AnimatedImage::animatedImageWithGIFData(const std::vector<std::uint8_t>& bytes,
                                                                       std::size_t memoryBound) {
    if (bytes.size() < 6 || std::memcmp(bytes.data(), "GIF", 3) != 0)
        return nullptr;
    Reader reader{&bytes};
    int error = 0;
    GifFile gif(DGifOpen(&reader, readGif, &error));
    if (!gif)
        return nullptr;
    const std::uint64_t W = std::uint64_t(std::max(gif->SWidth, 0)), H = std::uint64_t(std::max(gif->SHeight, 0));
    if (W == 0 || H == 0 || W > ImageCodec::kMaxSide || H > ImageCodec::kMaxSide ||
        W * H > ImageCodec::kMaxAnimationCanvasPixels) {
        LOG_WARN("animated GIF canvas of {} x {} refused: past the image budget", W, H);
        return nullptr;
    }
    std::shared_ptr<AnimatedImage> image(new AnimatedImage());
    image->width_ = int(W);
    image->height_ = int(H);
    if (!image->readFrames(gif.get()) || image->delays_.empty())
        return nullptr;
    // The size of all composed frames as 4-byte pixels. At 320 x 240, 20 frames take 6,144,000
    // bytes and fit the default bound of 8,388,608; 30 frames take 9,216,000 and do not.
    std::uint64_t all = W * H * 4 * image->delays_.size();
    image->cacheAll_ = all <= memoryBound;
    if (image->cacheAll_)
        image->cached_.resize(image->delays_.size());
    return image;
}

// Reads the records one by one; each frame is checked against the budget from its descriptor, before any of its
// pixels is read. A broken tail still leaves the frames read before it.
bool AnimatedImage::readFrames(GifFileType* gif) {
    const Palette global = paletteOf(gif->SColorMap);
    std::uint64_t budget = kFrameBudget;
    // Lives across loop turns, because the control block arrives as a separate record ahead of the
    // image it describes.
    GraphicsControlBlock gcb = noControl();
    for (;;) {
        GifRecordType record = TERMINATE_RECORD_TYPE;
        if (DGifGetRecordType(gif, &record) != GIF_OK || record == TERMINATE_RECORD_TYPE)
            return true;
        if (record == EXTENSION_RECORD_TYPE) {
            if (!readExtension(gif, gcb))
                return true;
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif) != GIF_OK)
            return true;
        const GifImageDesc d = gif->Image;
        const std::uint64_t area = std::uint64_t(std::max(d.Width, 0)) * std::uint64_t(std::max(d.Height, 0));
        // A 100 x 100 frame with its own colour table costs 10000 + 128 + 1024 = 11152. Comparing
        // this with the budget before subtracting keeps the unsigned budget from wrapping.
        const std::uint64_t cost = area + kFrameRecordCost + (d.ColorMap ? kColourTableCost : 0);
        if (area == 0 || area > ImageCodec::kMaxAnimationCanvasPixels || cost > budget) {
            if (area > 0)
                LOG_WARN("animated GIF: frame {} of {} x {} is past the budget; {} frames kept", delays_.size(),
                         d.Width, d.Height, delays_.size());
            return true;
        }
        budget -= cost;
        Frame frame;
        frame.left = d.Left;
        frame.top = d.Top;
        frame.width = d.Width;
        frame.height = d.Height;
        frame.disposal = gcb.DisposalMode;
        frame.transparent = gcb.TransparentColor;
        // The colours are copied now, since d only borrows giflib's colour map.
        frame.palette = d.ColorMap ? paletteOf(d.ColorMap) : global;
        // A frame whose pixels break off is dropped whole, and nothing has yet been added to the
        // lists, so frames_, delays_ and starts_ keep the same length.
        if (!readRaster(gif, d, frame.raster))
            return true;
        // GIF delays are in hundredths of a second: 1 is raised to 0.1 s, while 2 stays 0.02 s.
        // Delays of 0.1, 0.2 and 0.05 give starts of 0, 0.1 and 0.3 and a loop of 0.35.
        const double delay = gcb.DelayTime / 100.0;
        starts_.push_back(total_);
        delays_.push_back(delay < 0.02 ? 0.1 : delay);
        total_ += delays_.back();
        frames_.push_back(std::move(frame));
        // A control block applies to one image only; without the reset the next frame would
        // inherit its delay, transparency and disposal.
        gcb = noControl();
    }
}

bool AnimatedImage::readRaster(GifFileType* gif, const GifImageDesc& d, std::vector<std::uint8_t>& raster) {
    raster.assign(std::size_t(d.Width) * std::size_t(d.Height), 0);
    const auto row = [&](int y) { return raster.data() + std::size_t(y) * std::size_t(d.Width); };
    if (!d.Interlace) {
        for (int y = 0; y < d.Height; ++y)
            if (DGifGetLine(gif, row(y), d.Width) != GIF_OK)
                return false;
        return true;
    }
    // Interlaced rows arrive in four passes and are stored straight at their display position. For
    // a height of 10 the order is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
    static constexpr int kOffsets[] = {0, 4, 2, 1}, kSteps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kOffsets[pass]; y < d.Height; y += kSteps[pass])
            if (DGifGetLine(gif, row(y), d.Width) != GIF_OK)
                return false;
    return true;
}

// Finds the last start not after the time within the loop. With starts 0, 0.1 and 0.3 and a loop
// of 0.35, 0.47 s wraps to 0.12 and gives frame 1. A time exactly on a start belongs to the frame
// that starts there, and negative times count as 0.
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

// Draws the frame after composed_ onto the canvas. The caller ensures that such a frame exists and
// that restart has sized the canvas.
void AnimatedImage::composeNext() {
    // The disposal of the frame on the canvas applies before the next one is drawn.
    if (composed_ >= 0) {
        const Frame& shown = frames_[std::size_t(composed_)];
        // The frame's area becomes transparent, not the file's background colour.
        if (shown.disposal == DISPOSE_BACKGROUND) {
            for (int y = std::max(0, shown.top); y < std::min(height_, shown.top + shown.height); ++y)
                for (int x = std::max(0, shown.left); x < std::min(width_, shown.left + shown.width); ++x)
                    canvas_[std::size_t(y) * width_ + x] = 0;
        } else if (shown.disposal == DISPOSE_PREVIOUS && !previous_.empty()) {
            canvas_ = previous_;
        }
    }
    const long i = composed_ + 1;
    const Frame& frame = frames_[std::size_t(i)];
    // Saved after the last frame's disposal and before this frame is drawn, so it holds exactly
    // what has to come back when this one is disposed of.
    if (frame.disposal == DISPOSE_PREVIOUS)
        previous_ = canvas_;
    const std::vector<std::uint32_t>* palette = frame.palette.get();
    const int colours = palette ? int(palette->size()) : 0;
    // The bounds clip the frame to the canvas: 20 columns starting at column 90 of a 100-wide
    // canvas draw only the first 10.
    for (int y = std::max(0, -frame.top); palette && y < std::min(frame.height, height_ - frame.top); ++y)
        for (int x = std::max(0, -frame.left); x < std::min(frame.width, width_ - frame.left); ++x) {
            const int idx = frame.raster[std::size_t(y) * frame.width + x];
            // Transparent pixels leave what earlier frames drew; an index beyond the colour table
            // is skipped the same way.
            if (idx == frame.transparent || idx >= colours)
                continue;
            canvas_[std::size_t(frame.top + y) * width_ + (frame.left + x)] = (*palette)[std::size_t(idx)];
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
    // Composing only runs forward, because each frame builds on the one before. From frame 7,
    // asking for 8 composes one frame, but asking for 3 starts from a blank canvas and composes 0
    // to 3.
    if (composed_ < 0 || long(index) <= composed_ || canvas_.empty())
        restart();
    while (composed_ < long(index))
        composeNext();
    auto bitmap = CGImage::create(width_, height_);
    if (!bitmap)
        return nullptr;
    // The canvas holds opaque or fully transparent pixels, so it copies straight into premultiplied ARGB.
    cairo_surface_t* s = bitmap->surface();
    // Cairo requires a flush before its pixels are touched directly and mark_dirty afterwards.
    // Rows are copied one by one because the stride may be wider than the pixels.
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
    // Held separately so that it survives when last_ moves on to later frames, and asking for it
    // again does not restart the canvas.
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
    // When all frames are cached the poster is one of them and is not counted twice. Otherwise a
    // 100 x 100 image with a distinct poster and last frame counts 40,000 bytes for each, plus
    // 40,000 for the canvas. The indexed rasters are not included.
    if (!cacheAll_)
        n += (last_ ? 1 : 0) + (poster_ && poster_ != last_ ? 1 : 0);
    return n * frame + canvas_.size() * 4 + previous_.size() * 4;
}
