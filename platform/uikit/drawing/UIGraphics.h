// The current-context stack of the drawing layer: image contexts for drawing into new images, and the context
// that drawRect and the path objects draw into. One stack per thread; every Begin has its End.
#pragma once

#include "uikit/drawing/CGContext.h"
#include "uikit/drawing/UIImage.h"

// Pushes a new bitmap context of `size` points; scale 0 means the screen's scale. An empty size pushes nothing
// (the current context then stays what it was, and GetImage answers nullptr).
void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, double scale);
void UIGraphicsBeginImageContext(CGSize size);
// The image of the innermost image context, or nullptr when there is none.
UIImagePtr UIGraphicsGetImageFromCurrentImageContext();
void UIGraphicsEndImageContext();

// The context drawing goes to, or nullptr.
CGContext* UIGraphicsGetCurrentContext();
// Makes `ctx` current until the matching pop; the caller keeps ownership.
void UIGraphicsPushContext(CGContext* ctx);
void UIGraphicsPopContext();

// Pushes a context for a scope.
class ScopedGraphicsContext {
public:
    explicit ScopedGraphicsContext(CGContext* ctx) { UIGraphicsPushContext(ctx); }
    ~ScopedGraphicsContext() { UIGraphicsPopContext(); }
    ScopedGraphicsContext(const ScopedGraphicsContext&) = delete;
    ScopedGraphicsContext& operator=(const ScopedGraphicsContext&) = delete;
};
