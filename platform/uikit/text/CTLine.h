// CoreText-style lines and glyph runs over TextLayout: a line's string range, typographic bounds, runs with their
// attributes and widths, the string index for a position and the offset for an index, the pen offset for a flush
// factor, truncated copies, and drawing.
//
// Coordinates: a line's own x runs from its start (its origin); positions passed in are relative to that origin.
// Unlike the platform, y grows downward everywhere in this layer (see CTFramesetter.h). Value type; main thread.
#pragma once

#include "uikit/text/TextLayout.h"

#include <optional>
#include <vector>

enum class CTLineTruncationType { start, end, middle };

// One run of glyphs that share their attributes. Ranges are in the string the line was made from; runs of a
// truncation token have location NSNotFound.
struct CTRun {
    NSRange stringRange;
    NSAttributes attributes;
    double x = 0; // from the line's start
    double width = 0;
    double ascent = 0, descent = 0;
    bool rightToLeft = false;

    double typographicWidth() const { return width; }
};

class CTLine {
public:
    CTLine() = default;
    // A line of a layout, its runs measured by the layout's engine.
    static CTLine fromTextLine(const TextLine& line);
    // The whole string as one unbroken line (CTLineCreateWithAttributedString).
    static CTLine createWithAttributedString(const NSAttributedString& text, const UIFont& defaultFont);

    NSRange stringRange() const { return line_.range; }
    // Width without trailing white space; ascent, descent and leading written when asked for.
    double typographicBounds(double* ascent = nullptr, double* descent = nullptr, double* leading = nullptr) const;
    const std::vector<CTRun>& glyphRuns() const { return runs_; }
    // x of the caret before `index` (a source index) from the line's start; the line's width past its end.
    double offsetForStringIndex(std::size_t index) const;
    // The source index of the caret nearest to x (from the line's start).
    std::size_t stringIndexForPosition(CGPoint position) const;
    // Where the line starts so that it sits `flushFactor` (0 left, 0.5 centre, 1 right) within `flushWidth`.
    double penOffsetForFlush(double flushFactor, double flushWidth) const;
    // A copy cut to `width` with `token` at the cut (start, middle or end); the line itself when it fits.
    // Nothing when not even the token fits.
    std::optional<CTLine> createTruncatedLine(double width, CTLineTruncationType type,
                                              const NSAttributedString& token) const;
    bool isTruncated() const { return line_.truncated; }
    const NSAttributedString& content() const { return line_.content; }
    // Draws with the baseline starting at `baseline` (attachments with images included).
    void draw(CGContext& ctx, CGPoint baseline) const;

private:
    TextLine line_;
    std::vector<CTRun> runs_;
};
