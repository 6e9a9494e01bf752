// Image decoding and encoding. libjpeg and libpng report errors through longjmp; each use keeps its own
// setjmp frame and owns nothing that needs a destructor between setjmp and the library calls.
#include "uikit/drawing/ImageCodec.h"

#include "foundation/Log.h"

#include <cairo.h>
#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

// Outside images (chat pictures, GIF emoji) are bounded so that a hostile file cannot take the memory or the time.
// A file may claim at most kMaxClaimPixels (16384 on a side); what it decodes to is held to one pixel budget for
// every decoder, ImageCodec::kMaxBitmapPixels: a larger claim is decoded scaled (JPEG through libjpeg's own scaling,
// a PNG without interlacing row by row, every n-th pixel of every n-th row), and a claim no scaling brings within the
// budget is refused. Every size is checked before anything of that size is allocated, rows go straight into the
// bitmap, and the libraries' own buffers are capped (libpng's chunks, libjpeg's working memory).
constexpr std::uint64_t kMaxClaimPixels = 40'000'000;
constexpr std::uint64_t kMaxPixels = ImageCodec::kMaxBitmapPixels;
constexpr std::uint32_t kMaxSide = ImageCodec::kMaxSide;
// An interlaced PNG is put together from seven passes over the whole picture, so it is read into one buffer at full
// size: it may claim half the budget (the buffer and the bitmap then fit it twice over).
constexpr std::uint64_t kMaxInterlacedPngPixels = kMaxPixels / 2;
// Largest ancillary PNG chunk (text, colour profile) libpng may hold, and how many such chunks it keeps.
constexpr png_alloc_size_t kMaxPngChunkBytes = 1u << 20;
constexpr png_uint_32 kMaxPngCachedChunks = 64;
// libjpeg's working memory: a progressive image keeps the whole picture's coefficients, which must fit here.
constexpr long kMaxJpegWorkingBytes = 24l << 20;

bool claimAllowed(std::uint64_t w, std::uint64_t h) {
    return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && w * h <= kMaxClaimPixels;
}

bool sizeAllowed(std::uint64_t w, std::uint64_t h) {
    return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels;
}

// The smallest whole step (1, 2, 3...) that brings a picture of w x h within the bitmap budget.
std::uint32_t subsampleStep(std::uint64_t w, std::uint64_t h) {
    std::uint32_t step = 1;
    while (!sizeAllowed((w + step - 1) / step, (h + step - 1) / step))
        ++step;
    return step;
}

// Writes straight (not premultiplied) RGBA pixels into a decoded picture's bitmap, Cairo's premultiplied ARGB32.
// The bitmap's address and stride are read once: a decode writes millions of pixels.
class BitmapWriter {
public:
    explicit BitmapWriter(cairo_surface_t* s)
        : data_(cairo_image_surface_get_data(s)), stride_(std::size_t(cairo_image_surface_get_stride(s))) {}
    void put(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
        std::uint32_t word = (std::uint32_t(a) << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
        if (a != 255) { // an opaque pixel is its own premultiplied value
            const std::uint32_t pr = r * a / 255, pg = g * a / 255, pb = b * a / 255;
            word = (std::uint32_t(a) << 24) | (pr << 16) | (pg << 8) | pb;
        }
        *reinterpret_cast<std::uint32_t*>(data_ + std::size_t(y) * stride_ + std::size_t(x) * 4) = word;
    }

private:
    unsigned char* data_;
    std::size_t stride_;
};

// --- PNG -----------------------------------------------------------------------------------------------------------

struct PngReader {
    const std::vector<std::uint8_t>* bytes;
    size_t pos = 0;
};

// libpng's messages go to the app's log; an error then unwinds to the decoder's setjmp.
[[noreturn]] void pngError(png_structp png, png_const_charp message) {
    LOG_WARN("libpng error: {}", message ? message : "");
    png_longjmp(png, 1);
}
void pngWarning(png_structp, png_const_charp message) {
    LOG_DEBUG("libpng warning: {}", message ? message : "");
}

void pngRead(png_structp png, png_bytep out, png_size_t len) {
    auto* r = static_cast<PngReader*>(png_get_io_ptr(png));
    if (r->pos + len > r->bytes->size())
        png_error(png, "truncated");
    std::memcpy(out, r->bytes->data() + r->pos, len);
    r->pos += len;
}

void pngWrite(png_structp png, png_bytep data, png_size_t len) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + len);
}
void pngFlush(png_structp) {}

// --- JPEG ----------------------------------------------------------------------------------------------------------

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg's messages go to the app's log: the error that ends a decode, and the first warning of each image (a
// damaged file can warn once per block).
void jpegLog(j_common_ptr cinfo, const char* kind) {
    char text[JMSG_LENGTH_MAX] = {};
    cinfo->err->format_message(cinfo, text);
    if (std::strcmp(kind, "error") == 0)
        LOG_WARN("libjpeg error: {}", text);
    else
        LOG_DEBUG("libjpeg warning: {}", text);
}
[[noreturn]] void jpegErrorExit(j_common_ptr cinfo) {
    jpegLog(cinfo, "error");
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    std::longjmp(err->jump, 1);
}
void jpegMessage(j_common_ptr cinfo, int level) {
    if (level < 0 && cinfo->err->num_warnings++ == 0)
        jpegLog(cinfo, "warning");
}

void useJpegErrors(jpeg_error_mgr& mgr) {
    mgr.error_exit = jpegErrorExit;
    mgr.emit_message = jpegMessage;
}

// --- GIF -----------------------------------------------------------------------------------------------------------

struct GifReader {
    const std::vector<std::uint8_t>* bytes;
    size_t pos = 0;
};

int gifRead(GifFileType* gif, GifByteType* out, int len) {
    auto* r = static_cast<GifReader*>(gif->UserData);
    size_t n = std::min<size_t>(len, r->bytes->size() - r->pos);
    std::memcpy(out, r->bytes->data() + r->pos, n);
    r->pos += n;
    return int(n);
}

} // namespace

ImageCodec::Format ImageCodec::sniff(const std::vector<std::uint8_t>& b) {
    if (b.size() >= 8 && png_sig_cmp(b.data(), 0, 8) == 0)
        return Format::png;
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF)
        return Format::jpeg;
    if (b.size() >= 6 && std::memcmp(b.data(), "GIF8", 4) == 0)
        return Format::gif;
    return Format::unknown;
}

CGImageRef ImageCodec::decodePNG(const std::vector<std::uint8_t>& bytes) {
    if (sniff(bytes) != Format::png)
        return nullptr;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png)
        return nullptr;
    png_infop info = png_create_info_struct(png);
    PngReader reader{&bytes};
    // The buffers and the bitmap are owned outside the setjmp scope so that a longjmp leaks nothing.
    std::vector<std::uint8_t> pixels;
    std::vector<png_bytep> rows;
    CGImageRef img;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return nullptr;
    }
    png_set_read_fn(png, &reader, pngRead);
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_set_chunk_malloc_max(png, kMaxPngChunkBytes);
    png_set_chunk_cache_max(png, kMaxPngCachedChunks);
    // Text and the other ancillary chunks a bitmap does not use are skipped unread.
    static constexpr png_byte kSkipped[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0tIME\0pCAL\0sCAL\0hIST\0";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkipped, int(sizeof kSkipped / 5));
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    if (!claimAllowed(w, h) || (interlaced && std::uint64_t(w) * h > kMaxInterlacedPngPixels)) {
        LOG_WARN("PNG of {} x {}{} refused: past the image budget", w, h, interlaced ? " (interlaced)" : "");
        png_error(png, "size");
    }
    const std::uint32_t step = interlaced ? 1 : subsampleStep(w, h);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    img = CGImage::create(int((w + step - 1) / step), int((h + step - 1) / step));
    if (!img)
        png_error(png, "no bitmap");
    cairo_surface_t* surface = img->surface();
    BitmapWriter bitmap(surface);
    const auto putRow = [&](const std::uint8_t* row, png_uint_32 y) {
        for (png_uint_32 x = 0; x < w; x += step) {
            const std::uint8_t* p = row + std::size_t(x) * 4;
            bitmap.put(int(x / step), int(y / step), p[0], p[1], p[2], p[3]);
        }
    };
    if (interlaced) {
        pixels.resize(std::size_t(w) * h * 4);
        rows.resize(h);
        for (png_uint_32 y = 0; y < h; ++y)
            rows[y] = pixels.data() + std::size_t(y) * w * 4;
        png_read_image(png, rows.data());
        for (png_uint_32 y = 0; y < h; ++y)
            putRow(rows[y], y);
    } else {
        // One row at a time: a picture larger than the budget keeps every step-th row and pixel.
        pixels.resize(std::size_t(w) * 4);
        for (int pass = 0; pass < passes; ++pass)
            for (png_uint_32 y = 0; y < h; ++y) {
                png_read_row(png, pixels.data(), nullptr);
                if (y % step == 0)
                    putRow(pixels.data(), y);
            }
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    cairo_surface_mark_dirty(surface);
    return img;
}

CGImageRef ImageCodec::decodeJPEG(const std::vector<std::uint8_t>& bytes) {
    return decodeJPEG(bytes, 0, 0);
}

CGImageRef ImageCodec::decodeFileFitting(const std::string& path, unsigned minWidth, unsigned minHeight) {
    // One read of the whole file: a camera photo's few megabytes, never copied character by character.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return nullptr;
    const std::streamoff length = in.tellg();
    if (length <= 0)
        return nullptr;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), length))
        return nullptr;
    switch (sniff(bytes)) {
        case Format::jpeg:
            return decodeJPEG(bytes, minWidth, minHeight);
        case Format::png:
            return decodePNG(bytes);
        case Format::gif: {
            auto frames = decodeGIF(bytes);
            return frames.frames.empty() ? nullptr : frames.frames.front();
        }
        default:
            return nullptr;
    }
}

CGImageRef ImageCodec::decodeJPEG(const std::vector<std::uint8_t>& bytes, unsigned minWidth, unsigned minHeight) {
    if (sniff(bytes) != Format::jpeg)
        return nullptr;
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    useJpegErrors(err.mgr);
    std::vector<std::uint8_t> row;
    CGImageRef img;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return nullptr;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = kMaxJpegWorkingBytes;
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    // The size the header claims is checked before libjpeg sets up its buffers for it; a claim past the budget is
    // decoded at 1/2, 1/4 or 1/8 of its size, libjpeg's own scaling, which skips the work of the dropped pixels.
    if (!claimAllowed(cinfo.image_width, cinfo.image_height)) {
        LOG_WARN("JPEG of {} x {} refused: past the image budget", cinfo.image_width, cinfo.image_height);
        jpeg_destroy_decompress(&cinfo);
        return nullptr;
    }
    cinfo.out_color_space = JCS_RGB;
    cinfo.scale_num = 1;
    cinfo.scale_denom = 1;
    jpeg_calc_output_dimensions(&cinfo);
    while (!sizeAllowed(cinfo.output_width, cinfo.output_height) && cinfo.scale_denom < 8) {
        cinfo.scale_denom *= 2;
        jpeg_calc_output_dimensions(&cinfo);
    }
    // Smaller still while the next scale covers the size asked for.
    while ((minWidth > 0 || minHeight > 0) && cinfo.scale_denom < 8 &&
           (cinfo.image_width + cinfo.scale_denom * 2 - 1) / (cinfo.scale_denom * 2) >= minWidth &&
           (cinfo.image_height + cinfo.scale_denom * 2 - 1) / (cinfo.scale_denom * 2) >= minHeight) {
        cinfo.scale_denom *= 2;
        jpeg_calc_output_dimensions(&cinfo);
    }
    if (!sizeAllowed(cinfo.output_width, cinfo.output_height)) {
        LOG_WARN("JPEG of {} x {} refused: past the image budget", cinfo.image_width, cinfo.image_height);
        jpeg_destroy_decompress(&cinfo);
        return nullptr;
    }
    jpeg_start_decompress(&cinfo);
    const unsigned w = cinfo.output_width, h = cinfo.output_height;
    if (!sizeAllowed(w, h) || cinfo.output_components != 3) {
        jpeg_destroy_decompress(&cinfo);
        return nullptr;
    }
    img = CGImage::create(int(w), int(h));
    if (!img) {
        jpeg_destroy_decompress(&cinfo);
        return nullptr;
    }
    row.resize(std::size_t(w) * 3);
    BitmapWriter bitmap(img->surface());
    while (cinfo.output_scanline < h) {
        const unsigned y = cinfo.output_scanline;
        JSAMPROW out = row.data();
        if (jpeg_read_scanlines(&cinfo, &out, 1) != 1)
            break;
        for (unsigned x = 0; x < w; ++x) {
            const std::uint8_t* p = row.data() + std::size_t(x) * 3;
            bitmap.put(int(x), int(y), p[0], p[1], p[2], 255);
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    cairo_surface_mark_dirty(img->surface());
    return img;
}

namespace {

// Reads the LZW-coded pixels of the frame just described into `raster` (width x height, rows in display order).
bool readGifRaster(GifFileType* gif, const GifImageDesc& d, std::vector<GifPixelType>& raster) {
    raster.assign(std::size_t(d.Width) * std::size_t(d.Height), 0);
    const auto row = [&](int y) { return raster.data() + std::size_t(y) * std::size_t(d.Width); };
    if (!d.Interlace) {
        for (int y = 0; y < d.Height; ++y)
            if (DGifGetLine(gif, row(y), d.Width) != GIF_OK)
                return false;
        return true;
    }
    static constexpr int kOffsets[] = {0, 4, 2, 1}, kSteps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kOffsets[pass]; y < d.Height; y += kSteps[pass])
            if (DGifGetLine(gif, row(y), d.Width) != GIF_OK)
                return false;
    return true;
}

// Reads an extension record; a graphics control block becomes `gcb` for the next frame.
bool readGifExtension(GifFileType* gif, GraphicsControlBlock& gcb) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) != GIF_OK)
        return false;
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] == 4)
        (void)DGifExtensionToGCB(4, block + 1, &gcb);
    while (block) {
        if (DGifGetExtensionNext(gif, &block) != GIF_OK)
            return false;
    }
    return true;
}

GraphicsControlBlock noControl() {
    GraphicsControlBlock gcb{};
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    return gcb;
}

// The canvas as a new image.
CGImageRef gifCanvasImage(const std::vector<std::uint32_t>& canvas, int W, int H) {
    auto img = CGImage::create(W, H);
    if (!img)
        return nullptr;
    BitmapWriter bitmap(img->surface());
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            std::uint32_t p = canvas[size_t(y) * W + x];
            bitmap.put(x, y, p >> 24, (p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
        }
    cairo_surface_mark_dirty(img->surface());
    return img;
}

} // namespace

GIFFrames ImageCodec::decodeGIF(const std::vector<std::uint8_t>& bytes) {
    GIFFrames out;
    if (sniff(bytes) != Format::gif)
        return out;
    GifReader reader{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, gifRead, &error);
    if (!gif)
        return out;
    const int W = gif->SWidth, H = gif->SHeight;
    if (!sizeAllowed(std::uint64_t(std::max(W, 0)), std::uint64_t(std::max(H, 0))) ||
        std::uint64_t(W) * std::uint64_t(H) > kMaxAnimationCanvasPixels) {
        LOG_WARN("GIF canvas of {} x {} refused: past the image budget", W, H);
        DGifCloseFile(gif, &error);
        return out;
    }
    // Each frame is checked before its pixels are read: the budget pays for every composed frame kept and for every
    // frame read that is larger than the canvas, so neither memory nor decoding work can exceed it.
    std::uint64_t budget = kMaxPixels;
    std::vector<std::uint32_t> canvas(size_t(W) * H, 0), previous; // RGBA, not premultiplied
    std::vector<GifPixelType> raster;
    GraphicsControlBlock gcb = noControl();
    bool failed = false, done = false;
    while (!failed && !done) {
        GifRecordType record = TERMINATE_RECORD_TYPE;
        if (DGifGetRecordType(gif, &record) != GIF_OK) {
            failed = true;
            break;
        }
        if (record == EXTENSION_RECORD_TYPE) {
            failed = !readGifExtension(gif, gcb);
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE) {
            done = true; // the trailer (or a record of no use to us) ends the picture
            break;
        }
        if (DGifGetImageDesc(gif) != GIF_OK) {
            failed = true;
            break;
        }
        const GifImageDesc d = gif->Image;
        const std::uint64_t area = std::uint64_t(std::max(d.Width, 0)) * std::uint64_t(std::max(d.Height, 0));
        const std::uint64_t cost = std::max(std::uint64_t(W) * H, area);
        if (area == 0 || area > kMaxAnimationCanvasPixels || cost > budget)
            break; // the frames so far are kept
        budget -= cost;
        if (!readGifRaster(gif, d, raster)) {
            failed = true;
            break;
        }
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        if (gcb.DisposalMode == DISPOSE_PREVIOUS)
            previous = canvas;
        // Only the part of the frame that lies on the canvas is drawn.
        const int y0 = std::max(0, -d.Top), y1 = std::min(d.Height, H - d.Top);
        const int x0 = std::max(0, -d.Left), x1 = std::min(d.Width, W - d.Left);
        for (int y = y0; y < y1 && map; ++y)
            for (int x = x0; x < x1; ++x) {
                int cx = d.Left + x, cy = d.Top + y;
                int idx = raster[size_t(y) * d.Width + x];
                if (idx == gcb.TransparentColor || idx >= map->ColorCount)
                    continue;
                const GifColorType& c = map->Colors[idx];
                canvas[size_t(cy) * W + cx] = (std::uint32_t(c.Red) << 24) | (c.Green << 16) | (c.Blue << 8) | 0xFF;
            }
        auto img = gifCanvasImage(canvas, W, H);
        if (!img)
            break;
        out.frames.push_back(img);
        // A zero delay plays as 0.1 s, as browsers and the platform do.
        out.delays.push_back(gcb.DelayTime > 0 ? gcb.DelayTime / 100.0 : 0.1);
        if (gcb.DisposalMode == DISPOSE_BACKGROUND) {
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    canvas[size_t(d.Top + y) * W + (d.Left + x)] = 0;
        } else if (gcb.DisposalMode == DISPOSE_PREVIOUS && !previous.empty()) {
            canvas = previous;
        }
        gcb = noControl();
    }
    DGifCloseFile(gif, &error);
    // A file that breaks off gives nothing, as one that cannot be read at all.
    if (failed)
        return {};
    return out;
}

std::vector<std::uint8_t> ImageCodec::encodePNG(const CGImage& image) {
    std::vector<std::uint8_t> out;
    const int w = image.width(), h = image.height();
    std::vector<std::uint8_t> pixels(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = image.pixelRGBA(x, y);
            std::uint8_t* q = pixels.data() + (size_t(y) * w + x) * 4;
            q[0] = p >> 24;
            q[1] = (p >> 16) & 0xff;
            q[2] = (p >> 8) & 0xff;
            q[3] = p & 0xff;
        }
    std::vector<png_bytep> rows(h);
    for (int y = 0; y < h; ++y)
        rows[y] = pixels.data() + size_t(y) * w * 4;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png)
        return {};
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, pngWrite, pngFlush);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<std::uint8_t> ImageCodec::encodeJPEG(const CGImage& image, double quality) {
    const int w = image.width(), h = image.height();
    std::vector<std::uint8_t> rgb(size_t(w) * h * 3);
    const unsigned char* data = cairo_image_surface_get_data(image.surface());
    int stride = cairo_image_surface_get_stride(image.surface());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Premultiplied pixels are already "laid over black".
            std::uint32_t p = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
            std::uint8_t* q = rgb.data() + (size_t(y) * w + x) * 3;
            q[0] = (p >> 16) & 0xff;
            q[1] = (p >> 8) & 0xff;
            q[2] = p & 0xff;
        }
    jpeg_compress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    useJpegErrors(err.mgr);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = unsigned(w);
    cinfo.image_height = unsigned(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, int(std::clamp(quality, 0.0, 1.0) * 100 + 0.5), TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = rgb.data() + size_t(cinfo.next_scanline) * w * 3;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}
