// The per-thread stack of current contexts.
#include "uikit/drawing/UIGraphics.h"

#include "uikit/drawing/UIScreen.h"

#include <vector>

namespace {

// Keeps a per-thread stack of drawing targets whose top entry is the current context. Beginning an
// image context pushes an entry that owns its bitmap, while UIGraphicsPushContext adds one that
// only borrows the caller's. Each kind of pop removes the top only when it is of its own kind, so
// the two kinds of calls have to nest properly.
struct Entry {
    CGContext* ctx;                   // may be null for an image context of empty size
    std::unique_ptr<CGContext> owned; // set for image contexts
    bool image;
};

std::vector<Entry>& stack() {
    thread_local std::vector<Entry> s;
    return s;
}

} // namespace

void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, double scale) {
    if (scale <= 0)
        scale = UIScreen::mainScreen().scale();
    auto ctx = CGContext::createBitmap(size, scale, opaque);
    CGContext* raw = ctx.get();
    // Pushed even when ctx is null, so that the matching End finds its own entry to pop.
    stack().push_back({raw, std::move(ctx), true});
}

void UIGraphicsBeginImageContext(CGSize size) {
    UIGraphicsBeginImageContextWithOptions(size, false, 1);
}

UIImagePtr UIGraphicsGetImageFromCurrentImageContext() {
    auto& s = stack();
    // Searches from the top down, past borrowed contexts that lie above the innermost image entry.
    for (auto it = s.rbegin(); it != s.rend(); ++it)
        if (it->image)
            return it->ctx ? it->ctx->makeImage() : nullptr;
    return nullptr;
}

void UIGraphicsEndImageContext() {
    auto& s = stack();
    if (!s.empty() && s.back().image)
        s.pop_back();
}

CGContext* UIGraphicsGetCurrentContext() {
    auto& s = stack();
    return s.empty() ? nullptr : s.back().ctx;
}

void UIGraphicsPushContext(CGContext* ctx) {
    stack().push_back({ctx, nullptr, false});
}

void UIGraphicsPopContext() {
    auto& s = stack();
    if (!s.empty() && !s.back().image)
        s.pop_back();
}
