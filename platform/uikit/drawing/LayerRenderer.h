// Draws a layer tree into a context: shadow, background, contents, own drawing, sublayers in z-order (clipped
// when the layer masks to its bounds), border on top; opacity and masks through groups. Also renders a whole
// layer (or view, through its layer) into an image or a PNG file at the screen's scale. Main thread only.
#pragma once

#include "uikit/drawing/CALayer.h"
#include "uikit/drawing/CGContext.h"

#include <string>

class LayerRenderer {
public:
    // Draws `layer` with its frame placed in the context's current space (as its superlayer would draw it).
    static void render(CALayer& layer, CGContext& ctx);
    // Draws `layer` with its own bounds' origin at the context origin (the layer's own position is ignored).
    static void renderContent(CALayer& layer, CGContext& ctx);
    // The layer drawn into a new image of its bounds' size at `scale` (0: the screen's scale).
    static std::shared_ptr<UIImage> image(CALayer& layer, double scale = 0);
    // Writes the layer as a PNG file; false when the image cannot be made or the file cannot be written.
    [[nodiscard]] static bool writePNG(CALayer& layer, const std::string& path, double scale = 0);
};
