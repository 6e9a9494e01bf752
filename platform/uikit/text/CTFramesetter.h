// CoreText-style framesetters and frames over TextLayout. A framesetter holds an attributed string; it suggests the
// size a range needs within constraints and lays a range out in a rectangle as a frame of lines.
//
// Frames never truncate: a paragraph style that asks for truncation or clipping is laid out with word wrapping, and
// lines past the rectangle's height are left out (the first line is always kept), so callers truncate themselves as
// the platform's labels do. Coordinates are y-down: a frame's line origins are baseline starts measured from the
// top-left of the frame's rectangle. The framesetter keeps its last layouts so that measuring and then drawing the
// same text lays it out once. Main thread only.
#pragma once

#include "uikit/text/CTLine.h"

#include <memory>

class CTFrame {
public:
    const std::vector<CTLine>& lines() const { return lines_; }
    // Baseline starts of the lines, from the rectangle's top-left, y down.
    const std::vector<CGPoint>& lineOrigins() const { return origins_; }
    // The source range of the lines in the frame.
    NSRange visibleStringRange() const { return visible_; }
    CGRect path() const { return rect_; }
    // Height from the top of the first line to the bottom of the last one.
    double usedHeight() const { return usedHeight_; }
    // Draws every line with the rectangle's top-left at its place in the context.
    void draw(CGContext& ctx) const;

private:
    friend class CTFramesetter;
    std::vector<CTLine> lines_;
    std::vector<CGPoint> origins_;
    NSRange visible_{0, 0};
    CGRect rect_;
    double usedHeight_ = 0;
};

class CTFramesetter {
public:
    explicit CTFramesetter(NSAttributedString text, UIFont defaultFont = UIFont::systemFontOfSize(12));
    static std::shared_ptr<CTFramesetter> create(const NSAttributedString& text) {
        return std::make_shared<CTFramesetter>(text);
    }

    const NSAttributedString& attributedString() const { return text_; }
    // The size `range` (length 0: to the end) needs within `constraints` (CGFLOAT_MAX_VALUE or 100000 for no
    // limit); `fitRange` receives the part that fits.
    CGSize suggestFrameSizeWithConstraints(NSRange range, CGSize constraints, NSRange* fitRange = nullptr) const;
    // `range` (length 0: to the end) laid out in `rect`.
    CTFrame createFrame(NSRange range, CGRect rect) const;

private:
    const TextLayout& layout(NSRange range, CGSize size) const;

    NSAttributedString text_;
    UIFont defaultFont_;
    struct Cached {
        NSRange range;
        CGSize size;
        std::shared_ptr<TextLayout> layout;
    };
    mutable std::vector<Cached> cache_;
};
