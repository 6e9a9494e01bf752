// Helpers shared by the view-layer tests: a fixed text engine and a default screen for the test's scope, and
// pixel reads of rendered images.
#pragma once

#include "uikit/drawing/CGContext.h"
#include "uikit/drawing/LayerRenderer.h"

#include "uikit/controllers/UIApplication.h"
#include "uikit/controls/UITextView.h"
#include "uikit/drawing/UIColor.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/TextEngine.h"
#include <gif_lib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const CGRect& r, std::ostream* os) {
    *os << NSStringFromCGRect(r);
}
inline void PrintTo(const CGSize& s, std::ostream* os) {
    *os << NSStringFromCGSize(s);
}
inline void PrintTo(const CGPoint& p, std::ostream* os) {
    *os << NSStringFromCGPoint(p);
}
inline void PrintTo(const UIEdgeInsets& i, std::ostream* os) {
    *os << NSStringFromUIEdgeInsets(i);
}

// The fixed engine and the default 375 x 812 @3x screen for one test.
struct FixedTextScope {
    ScopedTextEngine engine{TextEngine::fixed()};
    ScopedScreen screen{ScreenProfile{}};
};

// A fresh application for one test: the idle timer, the status bar, the delegate, the installed schemes and the
// opened URLs a page or a test changed do not reach the next test (a page torn down with its window, never having
// disappeared, does not put back what it changed). Declare it before the TestClock and the window so that it
// outlives them: the clock guard drops the pending work that could still reach the application. Main thread only.
class ScopedApplication {
public:
    ScopedApplication() { UIApplication::setShared(std::make_shared<UIApplication>()); }
    ~ScopedApplication() { UIApplication::setShared(nullptr); }
    ScopedApplication(const ScopedApplication&) = delete;
    ScopedApplication& operator=(const ScopedApplication&) = delete;
};

// Un-premultiplied RGBA of the pixel under a point (in points) of an image.
inline std::uint32_t pixelAt(const UIImage& image, double x, double y) {
    return image.CGImage()->pixelRGBA(int(x * image.scale()), int(y * image.scale()));
}

// Random-looking pixels in 2 x 2 blocks, at scale 1, that JPEG cannot squeeze much; `seed` picks the pattern.
inline UIImagePtr noisyImage(int w, int h, unsigned seed = 12345) {
    auto ctx = CGContext::createBitmap(CGSizeMake(w, h), 1, true);
    for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; x += 2) {
            seed = seed * 1103515245 + 12345;
            ctx->setFillColor(
                UIColor::colorWithRed((seed >> 8 & 255) / 255.0, (seed >> 16 & 255) / 255.0, (seed >> 24) / 255.0, 1));
            ctx->fillRect(CGRectMake(x, y, 2, 2));
        }
    return ctx->makeImage();
}

// Saves a rendering of `layer` for a person to look at: in $QUILLORY_SCREENSHOT_DIR when set, else in
// /tmp/quillory-screens. Returns the path, or an empty text when the file could not be written.
inline std::string saveScreenshot(CALayer& layer, const std::string& name) {
    const char* env = std::getenv("QUILLORY_SCREENSHOT_DIR");
    std::filesystem::path dir = env && *env ? env : "/tmp/quillory-screens";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string path = (dir / (name + ".png")).string();
    return LayerRenderer::writePNG(layer, path) ? path : std::string();
}

// A point of the window where `view` shows the link `url` (scanned over the view in 2-point steps), or none.
inline std::optional<CGPoint> pointOfLinkInWindow(const UITextView& view, const std::string& url) {
    const CGRect b = view.bounds();
    for (double y = b.origin.y + 1; y < CGRectGetMaxY(b); y += 2)
        for (double x = b.origin.x + 1; x < CGRectGetMaxX(b); x += 2)
            if (auto link = view.linkAtPoint({x, y}); link && link->url == url)
                return view.convertPointToView({x, y}, nullptr);
    return std::nullopt;
}

// A 2 x 2 GIF of two frames (red, then blue), 0.25 s each, its frames placed at (left, top) on the canvas.
inline std::vector<std::uint8_t> twoFrameGif(int left = 0, int top = 0) {
    std::vector<std::uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(
        &out,
        [](GifFileType* g, const GifByteType* data, int len) {
            auto* v = static_cast<std::vector<std::uint8_t>*>(g->UserData);
            v->insert(v->end(), data, data + len);
            return len;
        },
        &error);
    GifColorType colours[2] = {{255, 0, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(2, colours);
    EGifPutScreenDesc(gif, 2, 2, 1, 0, map);
    for (int frame = 0; frame < 2; ++frame) {
        GraphicsControlBlock gcb{};
        gcb.DelayTime = 25;
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
        EGifPutImageDesc(gif, left, top, 2, 2, false, nullptr);
        GifPixelType row[2] = {GifPixelType(frame), GifPixelType(frame)};
        EGifPutLine(gif, row, 2);
        EGifPutLine(gif, row, 2);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}
