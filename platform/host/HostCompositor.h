// HostCompositor: the picture of the key window and the phone's chrome in one Cairo ARGB32 bitmap at the desktop
// scale, drawn again only where something changed.
//
// update() brings the chrome up to date, asks LayerDamage what changed and redraws just those areas (clipped; the
// renderer skips layers outside the clip), returning the changed pixel rectangles for the window to upload. A
// picture that settles after partial frames gets one full redraw (settle()), so a drawing that changed without
// marking its layer is never left stale for long. Pixels are Cairo ARGB32: premultiplied, native-endian 32-bit
// words (0xAARRGGBB), fully opaque here.
//
// Main thread only. The window is held strongly for the compositor's life.
#pragma once

#include "host/HostChrome.h"
#include "host/LayerDamage.h"
#include "uikit/drawing/CGContext.h"
#include "uikit/views/UIWindow.h"

#include <memory>
#include <string>
#include <vector>

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

class HostCompositor {
public:
    // `window` is drawn at its bounds' size (the screen size in points) times `scale` pixels per point.
    HostCompositor(std::shared_ptr<UIWindow> window, double scale);
    ~HostCompositor();
    HostCompositor(const HostCompositor&) = delete;
    HostCompositor& operator=(const HostCompositor&) = delete;

    // False when the bitmap could not be made (a size of zero or beyond 16384 pixels).
    bool isValid() const { return ctx_ != nullptr; }

    // Draws what changed since the last frame; returns the pixel rectangles drawn (none: nothing changed).
    std::vector<PixelRect> update();
    // Draws everything on the next update.
    void invalidateAll() { fullPending_ = true; }
    // After partial frames, one full redraw once things are quiet; returns what it drew (none when not needed).
    std::vector<PixelRect> settle();

    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    double scale() const { return scale_; }
    const unsigned char* pixels() const;
    int stride() const;

    // The current picture as an image at the desktop scale, and as a PNG file.
    std::shared_ptr<UIImage> snapshot() const;
    [[nodiscard]] bool writePNG(const std::string& path) const;

    // Draws the whole picture (window, then chrome) into `ctx` as a fresh render would: the reference the
    // incremental frames must match.
    static void renderWhole(CALayer& window, CALayer& chrome, CGContext& ctx);

    HostChrome& chrome() { return *chrome_; }
    const std::shared_ptr<UIWindow>& window() const { return window_; }
    // Frames drawn so far, full and partial (for tests and benchmarks).
    std::size_t fullFrames() const { return fullFrames_; }
    std::size_t partialFrames() const { return partialFrames_; }

private:
    std::vector<PixelRect> toPixels(const std::vector<CGRect>& areas) const;
    void draw(const std::vector<PixelRect>& rects);

    std::shared_ptr<UIWindow> window_;
    double scale_;
    std::unique_ptr<CGContext> ctx_;
    std::unique_ptr<HostChrome> chrome_;
    LayerDamage damage_;
    int width_ = 0, height_ = 0;
    bool fullPending_ = true;
    bool partialSinceFull_ = false;
    std::size_t fullFrames_ = 0, partialFrames_ = 0;
};
