// LayerDisplayRequests: requests to draw only part of a layer's content again, for a screen host that redraws by
// damage. setNeedsDisplayInRect marks the layer for display (CALayer::setNeedsDisplay, which counts a change) and
// notes the area against that change. While a layer's changes since a given change count were all such requests,
// takeChangedRect gives an area covering them (the union of the unbroken run of requests that reaches the layer's
// latest change, which may have begun earlier); after any other change it gives nullopt (the whole layer).
//
// Main thread only. Layers are held weakly: a freed layer's note is dropped, and an address reused by a new layer
// never inherits one.
#pragma once

#include "uikit/drawing/CALayer.h"

#include <cstdint>
#include <optional>

class LayerDisplayRequests {
public:
    // Asks for the content inside `rect` (the layer's bounds coordinates) to be drawn again.
    static void setNeedsDisplayInRect(CALayer& layer, CGRect rect);
    // An area covering those asked for after change count `since` when those requests are the layer's only changes
    // since then; nullopt otherwise. Forgets the layer's note either way.
    static std::optional<CGRect> takeChangedRect(const CALayer& layer, std::uint64_t since);
};
