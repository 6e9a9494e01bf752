// The seeded photo library.
#include "photo-library/PhotoLibrarySeed.h"

#include "foundation/NSFileManager.h"
#include "media/photos/PHPhotoLibrary.h"
#include "uikit/drawing/UIGraphics.h"
#include "video-fixtures/VideoFixtures.h"

#include <gif_lib.h>
#include <libheif/heif.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr double kFirstDate = 1764547200; // 2025-12-01 00:00 UTC; one asset every few hours after it

// `h` is a fraction of a full turn and wraps at 1, so callers may add offsets to a hue, but it
// must not be negative: fmod keeps the sign and the array index would be negative. For hsv(0.55,
// 0.4, 0.95), h becomes 3.3, so i = 3 and f = 0.3, and the colour is (p, q, v) = (0.57, 0.836,
// 0.95), a light blue.
UIColor hsv(double h, double s, double v) {
    h = std::fmod(h, 1.0) * 6;
    int i = int(h);
    double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double r[] = {v, q, p, p, t, v}, g[] = {t, v, v, q, p, p}, b[] = {p, p, t, v, v, q};
    return UIColor::colorWithRed(r[i % 6], g[i % 6], b[i % 6], 1);
}

// A room being renovated: a wall, a floor of tiles, a window and a ladder, coloured by `seed`.
UIImagePtr sitePicture(int w, int h, int seed) {
    // Scale 1 makes a point one pixel, so the image really is w x h. The image has to be taken
    // before the context is ended, and each begin needs its end.
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(w, h), true, 1);
    auto* ctx = UIGraphicsGetCurrentContext();
    double hue = std::fmod(seed * 0.137, 1.0);
    ctx->setFillColor(hsv(hue, 0.18, 0.92));
    ctx->fillRect(CGRectMake(0, 0, w, h * 0.62));
    double tile = w / 8.0;
    // The extra tile in the limit makes the rows run past the bottom edge, so no strip stays bare.
    // At 800 x 600 a tile is 100 pixels and four rows cover the 228 pixels of floor.
    for (int y = 0; y * tile < h * 0.38 + tile; ++y)
        for (int x = 0; x < 9; ++x) {
            ctx->setFillColor(hsv(hue + 0.5, 0.25, (x + y) % 2 ? 0.55 : 0.7));
            ctx->fillRect(CGRectMake(x * tile, h * 0.62 + y * tile, tile, tile));
        }
    ctx->setFillColor(hsv(0.55, 0.4, 0.95));
    ctx->fillRect(CGRectMake(w * (0.12 + 0.05 * (seed % 5)), h * 0.12, w * 0.28, h * 0.3));
    ctx->setFillColor(UIColor::colorWithWhite(1, 1));
    // The white bar shifts with the same seed % 5 term as the window, which keeps it in the
    // middle: it starts 0.13 of the width after the window's left edge, is 0.02 wide, and the
    // window is 0.28 wide.
    ctx->fillRect(CGRectMake(w * (0.25 + 0.05 * (seed % 5)), h * 0.12, w * 0.02, h * 0.3));
    ctx->setFillColor(hsv(0.08, 0.7, 0.6));
    // The ladder starts between 0.6 and 0.78 of the width. With its 0.145 of width it ends at
    // 0.925 at most, so it is never cut off.
    double lx = w * (0.6 + 0.03 * (seed % 7));
    ctx->fillRect(CGRectMake(lx, h * 0.3, w * 0.025, h * 0.55));
    ctx->fillRect(CGRectMake(lx + w * 0.12, h * 0.3, w * 0.025, h * 0.55));
    for (int r = 0; r < 6; ++r)
        ctx->fillRect(CGRectMake(lx, h * (0.34 + r * 0.09), w * 0.145, h * 0.015));
    ctx->setFillColor(hsv(hue + 0.3, 0.8, 0.85));
    ctx->fillEllipseInRect(CGRectMake(w * 0.05, h * 0.7, w * 0.14, w * 0.14));
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

// A phone screenshot: a bar, a list of rows and a button.
UIImagePtr screenshotPicture(int seed) {
    const int w = 375, h = 812;
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(w, h), true, 1);
    auto* ctx = UIGraphicsGetCurrentContext();
    ctx->setFillColor(UIColor::colorWithWhite(0.96, 1));
    ctx->fillRect(CGRectMake(0, 0, w, h));
    ctx->setFillColor(UIColor::colorWithRed(1, 0.82, 0.004, 1));
    ctx->fillRect(CGRectMake(0, 0, w, 88));
    // Rows are 70 high at a step of 74, which leaves a gap of 4 in the background grey. The last
    // one ends at 688, inside the 812 of the picture.
    for (int r = 0; r < 8; ++r) {
        ctx->setFillColor(UIColor::colorWithWhite(1, 1));
        ctx->fillRect(CGRectMake(0, 100 + r * 74, w, 70));
        ctx->setFillColor(hsv(seed * 0.2 + r * 0.07, 0.5, 0.85));
        ctx->fillEllipseInRect(CGRectMake(16, 110 + r * 74, 50, 50));
        ctx->setFillColor(UIColor::colorWithWhite(0.8, 1));
        ctx->fillRect(CGRectMake(80, 120 + r * 74, 200 - 15 * r, 12));
    }
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

// The parent folder is made first because ids can carry a folder of their own, such as the album
// names or .cloud/. `path` must contain a slash: without one, rfind gives npos and the whole path
// would be taken as the folder. An empty `bytes` is allowed and is used for the unreadable JPEG.
bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    auto& fm = NSFileManager::defaultManager();
    (void)fm.createDirectoryAtPath(path.substr(0, path.rfind('/')));
    if (!fm.writeAtomically(path, bytes).ok()) {
        std::fprintf(stderr, "photo library: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// An animated GIF of four frames: a disc that moves along a band.
std::vector<std::uint8_t> gifBytes() {
    const int w = 160, h = 120, frames = 4;
    std::vector<std::uint8_t> out;
    int error = 0;
    // giflib hands its output to the callback in pieces, and UserData carries the address of
    // `out`. Returning `size` tells it that the whole piece was taken.
    GifFileType* gif = EGifOpen(
        &out,
        [](GifFileType* g, const GifByteType* data, int size) {
            auto* buffer = static_cast<std::vector<std::uint8_t>*>(g->UserData);
            buffer->insert(buffer->end(), data, data + size);
            return size;
        },
        &error);
    if (!gif)
        return {};
    GifColorType colours[4] = {{250, 244, 230}, {255, 195, 0}, {60, 120, 200}, {40, 40, 40}};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    // The version must be chosen before the screen descriptor, as the file header is written along
    // with it. The extensions below belong to GIF89a.
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, w, h, 2, 0, map) == GIF_OK;
    unsigned char loop[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    // The first byte is the sub-block's id and the next two are the repeat count, low byte first.
    // A count of 0 repeats forever.
    unsigned char loopData[] = {1, 0, 0};
    ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof loopData, loopData) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
    std::vector<GifPixelType> row(w);
    for (int f = 0; f < frames && ok; ++f) {
        // A graphics control block applies to the image that follows it, so one is written ahead
        // of each frame. The delay sits in the second and third bytes, low byte first, in
        // hundredths of a second.
        unsigned char control[] = {0, 25, 0, 0}; // 0.25 s a frame
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK &&
             EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
        // The centre moves through x = 30, 63, 96 and 129. With a radius of 20 the disc stays
        // inside the 160 pixels, and its lowest row, 79, stays above the band that starts at 81.
        const int cx = 30 + f * 33, cy = 60;
        for (int y = 0; y < h && ok; ++y) {
            for (int x = 0; x < w; ++x) {
                int dx = x - cx, dy = y - cy;
                row[x] = dx * dx + dy * dy < 400 ? 1 : (y > 80 ? 2 : (y < 8 ? 3 : 0));
            }
            ok = EGifPutLine(gif, row.data(), w) == GIF_OK;
        }
    }
    // giflib keeps its own copy of the colour map, so this one is freed here, on success and on
    // failure alike.
    GifFreeMapObject(map);
    // Closing writes the end of the file and frees the handle, so it also runs after an error and
    // its result counts. A partial file is never returned: the caller gets an empty vector.
    if (EGifCloseFile(gif, &error) != GIF_OK)
        ok = false;
    return ok ? out : std::vector<std::uint8_t>{};
}

// Writes the media files and gives the library their records. `date` is a running clock, so the
// order of calls is the order of the assets in time. `ok` only ever goes from true to false, which
// lets the run continue after a failure and still report it.
struct Writer {
    std::string folder;
    PHPhotoLibrary& library = PHPhotoLibrary::sharedPhotoLibrary();
    double date = kFirstDate;
    bool ok = true;

    void record(const std::string& id, int w, int h, std::uint64_t subtypes = 0, double duration = 0,
                const std::string& live = "", bool cloud = false) {
        PHPhotoLibrary::AssetRecord r;
        r.creationDate = date;
        // The clock moves on by three hours per call, even when an id is recorded a second time.
        date += 3 * 3600;
        r.pixelWidth = w;
        r.pixelHeight = h;
        r.subtypes = subtypes;
        r.duration = duration;
        r.livePhotoMovie = live;
        r.cloud = cloud;
        // The call stands before `&& ok` so that it still runs after an earlier failure. The other
        // uses of `ok` follow the same order.
        ok = library.setAssetRecord(id, r) && ok;
    }
    // The suffix picks the encoder and is case-sensitive: ".PNG" gives a PNG, anything else a
    // JPEG. A cloud picture's file goes under .cloud/ while its record keeps the plain id.
    void photo(const std::string& id, const UIImagePtr& image, std::uint64_t subtypes = 0, bool cloud = false) {
        auto bytes = id.ends_with(".PNG") ? UIImagePNGRepresentation(image) : UIImageJPEGRepresentation(image, 0.85);
        ok = writeFile(folder + "/" + (cloud ? ".cloud/" : "") + id, bytes) && ok;
        record(id, int(image->size().width), int(image->size().height), subtypes, 0, "", cloud);
    }
    // `seconds` is the length of the file and `recorded` the duration in the library's record.
    // They are separate so that a short clip can stand for a long one.
    void video(const std::string& id, double seconds, double recorded, double hue) {
        VideoClipSpec spec;
        spec.width = 320;
        spec.height = 240;
        spec.frameRate = 10;
        spec.seconds = seconds;
        spec.hue = hue;
        if (!VideoFixtures::writeClip(folder + "/" + id, spec)) {
            std::fprintf(stderr, "photo library: cannot write %s\n", id.c_str());
            ok = false;
        }
        record(id, 320, 240, 0, recorded);
    }
};

} // namespace

std::vector<std::uint8_t> PhotoLibrarySeed::heicBytes(const UIImagePtr& picture) {
    CGImageRef cg = picture ? picture->CGImage() : nullptr;
    if (!cg || !heif_have_encoder_for_format(heif_compression_HEVC))
        return {};
    const int w = cg->width(), h = cg->height();
    heif_image* image = nullptr;
    if (heif_image_create(w, h, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image).code != heif_error_Ok)
        return {};
    heif_image_add_plane(image, heif_channel_interleaved, w, h, 8);
    // Rows may be padded, so the plane is addressed through the stride libheif reports and not
    // through w * 3.
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Red is in the top byte and alpha in the lowest, which is dropped: 0x11223344 is
            // stored as 11, 22, 33.
            std::uint32_t px = cg->pixelRGBA(x, y);
            plane[y * stride + x * 3 + 0] = std::uint8_t(px >> 24);
            plane[y * stride + x * 3 + 1] = std::uint8_t(px >> 16);
            plane[y * stride + x * 3 + 2] = std::uint8_t(px >> 8);
        }
    heif_context* ctx = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    std::vector<std::uint8_t> out;
    // `out` stays empty if the encoder cannot be had or the encoding fails. The releases are
    // placed so that they run on those paths too, the encoder before its context.
    if (heif_context_get_encoder_for_format(ctx, heif_compression_HEVC, &encoder).code == heif_error_Ok) {
        heif_encoder_set_lossy_quality(encoder, 70);
        if (heif_context_encode_image(ctx, image, encoder, nullptr, nullptr).code == heif_error_Ok) {
            heif_writer writer{};
            writer.writer_api_version = 1;
            // libheif passes the last argument of heif_context_write back as `user`, so the bytes
            // are appended to `out`.
            writer.write = [](heif_context*, const void* data, size_t size, void* user) {
                auto* buffer = static_cast<std::vector<std::uint8_t>*>(user);
                auto* bytes = static_cast<const std::uint8_t*>(data);
                buffer->insert(buffer->end(), bytes, bytes + size);
                return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
            };
            heif_context_write(ctx, &writer, &out);
        }
        heif_encoder_release(encoder);
    }
    heif_context_free(ctx);
    heif_image_release(image);
    return out;
}

// Whatever `folder` held before is deleted first, so files from an earlier run do not linger.
// Failures below do not stop the run; they only turn the result false.
bool PhotoLibrarySeed::write(const std::string& folder) {
    auto& fm = NSFileManager::defaultManager();
    if (fm.fileExistsAtPath(folder))
        (void)fm.removeItemAtPath(folder);
    (void)fm.createDirectoryAtPath(folder);
    auto& library = PHPhotoLibrary::sharedPhotoLibrary();
    library.setFolder(folder);
    Writer w{folder};
    char name[64];
    // Every third photo is portrait, and numbers 53 to 60 go into the album folder. The blocks at
    // 20, 30 and 40 sit inside the loop to place other kinds of asset among the photos in time.
    // Photo 21, for example, comes after 24 records and is dated 72 hours after kFirstDate.
    for (int i = 1; i <= 60; ++i) {
        bool portrait = i % 3 == 0;
        std::snprintf(name, sizeof name, i > 52 ? "装修现场/IMG_%04d.JPG" : "IMG_%04d.JPG", i);
        w.photo(name, sitePicture(portrait ? 600 : 800, portrait ? 800 : 600, i));
        if (i == 20) {
            auto gif = gifBytes();
            w.ok = !gif.empty() && writeFile(folder + "/IMG_0100.GIF", gif) && w.ok;
            w.record("IMG_0100.GIF", 160, 120);
            // The still is recorded twice: here without a movie, then again once the movie has
            // been written, this time naming it. The second record's date is six hours after the
            // first's.
            w.photo("IMG_0101.JPG", sitePicture(800, 600, 101), PHAssetMediaSubtypePhotoLive);
            w.video("IMG_0101.MOV", 1.5, 1.5, 0.3);
            w.record("IMG_0101.JPG", 800, 600, PHAssetMediaSubtypePhotoLive, 0, "IMG_0101.MOV");
        }
        if (i == 30) {
            w.video("VID_0001.MP4", 1.5, 1.5, 0.1);
            w.video("VID_0002.MP4", 10, 10, 0.6);
            // The library's record says two hours; its file is short, so the build stays quick.
            w.video("VID_0003.MP4", 3, 7200, 0.8);
        }
        if (i == 40) {
            // An empty result is not counted as a failure, so a libheif without an HEVC encoder
            // only leaves this asset out. Later assets are then dated three hours earlier.
            if (auto heic = PhotoLibrarySeed::heicBytes(sitePicture(640, 480, 102)); !heic.empty()) {
                w.ok = writeFile(folder + "/IMG_0102.HEIC", heic) && w.ok;
                w.record("IMG_0102.HEIC", 640, 480);
            }
            w.ok = writeFile(folder + "/IMG_0103.JPG", {}) && w.ok; // an empty file: unreadable
            w.record("IMG_0103.JPG", 0, 0);
        }
    }
    for (int i = 1; i <= 3; ++i) {
        std::snprintf(name, sizeof name, "截图/IMG_%04d.PNG", 300 + i);
        w.photo(name, screenshotPicture(i), PHAssetMediaSubtypePhotoScreenshot);
    }
    for (int i = 1; i <= 3; ++i) {
        std::snprintf(name, sizeof name, "IMG_%04d.JPG", 200 + i);
        w.photo(name, sitePicture(1200, 900, 200 + i), 0, true);
    }
    library.setFolder("");
    return w.ok;
}
