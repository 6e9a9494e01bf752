/*
 * Draws two still pictures and an animation in code, has a clip encoded through a temporary file,
 * and answers HTTP paths with the results. Each body belongs to a Lazy shared by the handlers that
 * serve it: registering costs no drawing, the first request makes the bytes on its own thread, and
 * later requests copy the kept string. The makers report failure as an empty string, and Lazy
 * keeps that result like any other.
 */
#include "fake-service/http/FakeChatMedia.h"

#include "fake-service/http/FakeHttpServer.h"
#include "uikit/drawing/CGContext.h"
#include "uikit/drawing/CGImage.h"
#include "uikit/drawing/ImageCodec.h"
#include "uikit/drawing/UIGraphics.h"
#include "video-fixtures/VideoFixtures.h"

#include <gif_lib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <numbers>
#include <sstream>
#include <unistd.h>

namespace fakeservice {
namespace {

// Opens an image context of scale 1, so one unit is one pixel, and lets `draw` paint into it. The
// picture has to be fetched before the context is ended, and the end call must run on each path to
// balance the begin. The result is null when no image could be had.
CGImageRef drawn(int width, int height, const std::function<void(CGContext&, double, double)>& draw) {
    UIGraphicsBeginImageContextWithOptions(CGSize{double(width), double(height)}, true, 1);
    CGContext* ctx = UIGraphicsGetCurrentContext();
    if (ctx)
        draw(*ctx, width, height);
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image ? image->CGImage() : nullptr;
}

// Copies encoded bytes unchanged into the string type that answers use for their bodies; it does
// no character conversion.
std::string text(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A served body made once, on first use.
class Lazy {
public:
    explicit Lazy(std::function<std::string()> make) : make_(std::move(make)) {}
    // Requests that arrive together wait here while one of them makes the body. The returned
    // reference is valid as long as this object lives. If `make_` throws, call_once stays open and
    // the next caller tries again.
    const std::string& get() {
        std::call_once(once_, [this] { body_ = make_(); });
        return body_;
    }

private:
    std::function<std::string()> make_;
    std::once_flag once_;
    std::string body_;
};

// The handlers hold shared pointers, so the bodies live as long as a handler that uses them does.
void servePictureLazily(FakeHttpServer& http, const std::string& path, const std::string& type,
                        std::shared_ptr<Lazy> whole, std::shared_ptr<Lazy> variant) {
    http.answerPathWith(path, [whole, type](const FakeHttpRequest&) {
        return FakeHttpAnswer{200, whole->get(), type, {}};
    });
    // For a .jpg path there are three thumbnail addresses. They share one `variant`, so the small
    // picture is made once for all of them.
    for (const auto& thumbnail : FakeHttpServer::thumbnailPaths(path))
        http.answerPathWith(thumbnail, [variant, type](const FakeHttpRequest&) {
            return FakeHttpAnswer{200, variant->get(), type, {}};
        });
}

// The clip writer wants a file path, so the clip goes through a temporary folder and is read back
// into memory. A failed write gives an empty body.
std::string fakeVideo() {
    // The process id in the folder's name keeps two servers on one machine from deleting each
    // other's clip.
    const auto dir = std::filesystem::temp_directory_path() / ("quillory-chat-media-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const auto path = (dir / "walkthrough.mp4").string();
    VideoClipSpec spec;
    spec.width = 720;
    spec.height = 1280;
    spec.frameRate = 10;
    spec.seconds = 12;
    spec.hue = 0.55;
    std::string body;
    if (VideoFixtures::writeClip(path, spec).ok()) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        body = out.str();
    }
    // Runs after both success and failure, and after the input stream has been closed by the end
    // of its block.
    std::filesystem::remove_all(dir, ec);
    return body;
}

// giflib expects the number of bytes written and takes any other count as a write error. UserData
// is the pointer given to EGifOpen().
int appendToString(GifFileType* gif, const GifByteType* bytes, int length) {
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), std::size_t(length));
    return length;
}

} // namespace

// Coordinates are fractions of the width and height, so the full photo and its small variant show
// the same scene. Shapes are painted back to front: moving the house before the ground would hide
// its lower part.
std::string fakeSitePhotoJPEG(int width, int height) {
    auto image = drawn(width, height, [](CGContext& c, double w, double h) {
        c.setFillColor(UIColor::colorWithRed(0.62, 0.80, 0.95, 1)); // sky
        c.fillRect(CGRectMake(0, 0, w, h * 0.55));
        c.setFillColor(UIColor::colorWithRed(0.55, 0.47, 0.36, 1)); // ground
        c.fillRect(CGRectMake(0, h * 0.55, w, h * 0.45));
        c.setFillColor(UIColor::colorWithRed(0.93, 0.89, 0.80, 1)); // the house
        c.fillRect(CGRectMake(w * 0.25, h * 0.30, w * 0.5, h * 0.40));
        c.setFillColor(UIColor::colorWithRed(0.72, 0.25, 0.18, 1)); // roof
        c.beginPath();
        c.moveToPoint(w * 0.20, h * 0.30);
        c.addLineToPoint(w * 0.50, h * 0.12);
        c.addLineToPoint(w * 0.80, h * 0.30);
        c.closePath();
        c.fillPath();
        c.setFillColor(UIColor::colorWithRed(0.30, 0.45, 0.70, 1)); // windows, fine bars for zooming in
        for (int i = 0; i < 3; ++i)
            c.fillRect(CGRectMake(w * (0.30 + 0.15 * i), h * 0.38, w * 0.08, h * 0.10));
        c.setStrokeColor(UIColor::whiteColor());
        // The bars scale with the photo, about 4 pixels at width 4032; at 960 the 0.96 is raised
        // to 1 so that they do not fade.
        c.setLineWidth(std::max(1.0, w / 1000));
        // Steps of w / 200 across 0.4 of the width give about 80 bars, 20.16 pixels apart at width
        // 4032 but only 4.8 at 960. The detail is thus clear in the full photo and crowded in the
        // variant.
        for (double x = w * 0.30; x < w * 0.70; x += w / 200) {
            c.beginPath();
            c.moveToPoint(x, h * 0.52);
            c.addLineToPoint(x, h * 0.58);
            c.strokePath();
        }
    });
    return image ? text(ImageCodec::encodeJPEG(*image, 0.85)) : std::string();
}

// Margins and line widths are in pixels and do not scale, unlike those of the photo. Both sides
// must be over 40 pixels, or the two 20-pixel margins leave no room for the plan.
std::string fakeFloorPlanPNG(int width, int height) {
    auto image = drawn(width, height, [](CGContext& c, double w, double h) {
        c.setFillColor(UIColor::whiteColor());
        c.fillRect(CGRectMake(0, 0, w, h));
        c.setStrokeColor(UIColor::colorWithRed(0.15, 0.25, 0.45, 1));
        c.setLineWidth(6);
        c.strokeRect(CGRectMake(20, 20, w - 40, h - 40));
        c.setLineWidth(3);
        const int rooms = 12;
        // Only inner walls are drawn, for i from 1 to 11, since the outer frame already closes the
        // first and last of the twelve strips. At height 6000 they lie about 497 pixels apart.
        for (int i = 1; i < rooms; ++i) {
            c.beginPath();
            c.moveToPoint(20, 20 + (h - 40) * i / rooms);
            c.addLineToPoint(w - 20, 20 + (h - 40) * i / rooms);
            c.strokePath();
        }
        c.beginPath();
        c.moveToPoint(w / 2, 20);
        c.addLineToPoint(w / 2, h - 20);
        c.strokePath();
    });
    return image ? text(ImageCodec::encodePNG(*image)) : std::string();
}

// `ok` stops further writing after the first failure, while the colour map and the file are still
// released below. Zero frames skip the loop, so the division by `frames` is not reached.
std::string fakeAnimatedGIF(int width, int height, int frames) {
    std::string out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, appendToString, &error);
    if (!gif)
        return {};
    // giflib wants a power of two for the number of colours. The pixels below use indices 0 and 6
    // for the ground, 2 for the bar and 1 for the disc.
    GifColorType colours[8] = {{250, 240, 225}, {240, 140, 40}, {40, 60, 90},    {255, 210, 1},
                               {90, 170, 110},  {200, 60, 60},  {255, 255, 255}, {0, 0, 0}};
    ColorMapObject* map = GifMakeMapObject(8, colours);
    // Selects GIF89a, which the loop and delay extensions need; it must come before the screen
    // descriptor, which writes the header.
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
    // Loop for ever (the NETSCAPE2.0 block).
    unsigned char loop[3] = {1, 0, 0};
    ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK && EGifPutExtensionBlock(gif, 3, loop) == GIF_OK &&
         EGifPutExtensionTrailer(gif) == GIF_OK;
    std::vector<GifPixelType> row(static_cast<std::size_t>(width));
    for (int f = 0; ok && f < frames; ++f) {
        GraphicsControlBlock control{};
        // Delays count hundredths of a second, so 10 is 0.1 s and twenty frames make a turn of 2
        // s.
        control.DelayTime = 10;
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType ext[4];
        EGifGCBToExtension(&control, ext);
        // A control extension applies to the image after it, hence this order. The null map makes
        // the frame use the global colours.
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK &&
             EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
        // With 20 frames, frame 5 stands at a quarter turn and frame 19 one step short of a full
        // one, so the loop closes without a repeated frame.
        const double angle = 2 * std::numbers::pi * f / frames;
        const double cx = width / 2.0, cy = height / 2.0, r = std::min(width, height) * 0.35;
        for (int y = 0; ok && y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // A bar turning about the centre with a disc at its end, over a ground of the frame's colour.
                const double dx = x - cx, dy = y - cy;
                // Turns the pixel's offset into the bar's own axes, so the bar test is two plain
                // comparisons at any angle. For 240 x 240, r is 84, the bar reaches 10.08 pixels
                // to either side and the disc's radius is 21.
                const double along = dx * std::cos(angle) + dy * std::sin(angle);
                const double across = -dx * std::sin(angle) + dy * std::cos(angle);
                GifPixelType p = GifPixelType(f % 2 == 0 ? 0 : 6);
                // The bar is tested first, so it covers the disc where they overlap.
                if (std::abs(across) < r * 0.12 && std::abs(along) < r)
                    p = 2;
                else if (std::hypot(dx - r * std::cos(angle), dy - r * std::sin(angle)) < r * 0.25)
                    p = 1;
                row[std::size_t(x)] = p;
            }
            ok = EGifPutLine(gif, row.data(), width) == GIF_OK;
        }
    }
    // EGifPutScreenDesc() made its own copy of the map, so this one is ours to free.
    GifFreeMapObject(map);
    // Closing writes the trailer byte, so its result counts too, and `out` is read only
    // afterwards.
    if (EGifCloseFile(gif, &error) != GIF_OK)
        ok = false;
    return ok ? out : std::string();
}

void serveChatMedia(FakeHttpServer& http) {
    servePictureLazily(http, kChatMediaPhoto, "image/jpeg",
                       std::make_shared<Lazy>([] { return fakeSitePhotoJPEG(4032, 3024); }),
                       std::make_shared<Lazy>([] { return fakeSitePhotoJPEG(960, 720); }));
    // The variant is the plan fitted into a 960-pixel box: 6000 shrinks to 960, a factor of 0.16,
    // and 750 to 120.
    servePictureLazily(http, kChatMediaPlan, "image/png",
                       std::make_shared<Lazy>([] { return fakeFloorPlanPNG(750, 6000); }),
                       std::make_shared<Lazy>([] { return fakeFloorPlanPNG(120, 960); }));
    // The picture and its thumbnail share one Lazy, so the animation is encoded once and both
    // addresses send the same bytes.
    auto gif = std::make_shared<Lazy>([] { return fakeAnimatedGIF(240, 240, 20); });
    servePictureLazily(http, kChatMediaGif, "image/gif", gif, gif);
    auto video = std::make_shared<Lazy>(fakeVideo);
    http.answerPathWith(kChatMediaVideo, [video](const FakeHttpRequest&) {
        return FakeHttpAnswer{200, video->get(), "video/mp4", {}};
    });
    http.answerPath(kChatMediaMissing, FakeHttpAnswer{404, "not found", "text/plain", {}});
}

} // namespace fakeservice
