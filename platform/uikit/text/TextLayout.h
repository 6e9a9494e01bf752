// Text laid out in lines, CoreText-style: each line has its baseline origin, its UTF-16 range in the source, its
// typographic bounds and its runs; the layout answers index-at-point and the rectangles of a range, and draws.
// Built by TextLayout::make from attributed text and options, with the current (or a given) text engine.
// Coordinates are points, y down, the layout's top-left at (0, 0). Value type; main thread.
#pragma once

#include "uikit/text/NSAttributedString.h"
#include "uikit/text/TextEngine.h"

#include <optional>
#include <vector>

struct TextLayoutOptions {
    // Room for the text; CGFLOAT_MAX_VALUE for no limit.
    CGSize size{CGFLOAT_MAX_VALUE, CGFLOAT_MAX_VALUE};
    // 0: as many lines as fit.
    int numberOfLines = 0;
    // Overrides the paragraph styles' mode when set (a label's own mode).
    std::optional<NSLineBreakMode> lineBreakMode;
    // Overrides the paragraph styles' alignment when set.
    std::optional<NSTextAlignment> alignment;
    // No wrapping at all: each paragraph is one line (string drawing without line-fragment origin).
    bool singleLine = false;
    // Truncate the last line with the token whenever text is left over, whatever the mode.
    bool truncatesLastVisibleLine = false;
    // Shown where text is cut; "…" in the attributes of the cut text when unset.
    std::optional<NSAttributedString> truncationToken;
    // For runs without a font or colour.
    UIFont defaultFont = UIFont::systemFontOfSize(12);
    UIColor defaultColor = UIColor::blackColor();
    // nullptr: the current engine.
    TextEngine* engine = nullptr;
};

struct TextRun {
    NSRange range; // in the source; for the truncation token, NSNotFound
    NSAttributes attributes;
    double x = 0; // from the line origin
    double width = 0;
};

struct TextLine {
    NSRange range;              // source characters shown on this line (the token excluded)
    NSAttributedString content; // what is drawn: the source characters, or the truncated form
    CGPoint origin;             // baseline start, in layout coordinates
    double top = 0;             // top of the line box
    double height = 0;          // line box height (after minimum/maximum/multiple)
    double ascent = 0, descent = 0, leading = 0;
    double width = 0; // typographic width without trailing white space
    bool truncated = false;
    std::vector<double> caretX;           // per content index, from the line origin
    std::vector<std::size_t> sourceIndex; // per content index; NSNotFound for token characters
    std::vector<TextRun> runs;

    CGRect typographicBounds() const { return CGRectMake(origin.x, origin.y - ascent, width, ascent + descent); }
};

class TextLayout {
public:
    static TextLayout make(const NSAttributedString& text, const TextLayoutOptions& options);

    const std::vector<TextLine>& lines() const { return lines_; }
    // Width of the widest line and the height from the first line's top to the last line's bottom.
    CGSize usedSize() const { return used_; }
    bool isTruncated() const { return truncated_; }
    // True when some source text is not shown (dropped lines or truncation).
    bool hasHiddenText() const { return hidden_; }

    // The source index of the character under the point, or NSNotFound when no character is there.
    std::size_t characterIndexAtPoint(CGPoint p) const;
    // The source caret index nearest to the point (clamped to the nearest line).
    std::size_t caretIndexAtPoint(CGPoint p) const;
    // One rectangle per line that shows part of the range.
    std::vector<CGRect> rectsForRange(NSRange range) const;

    // Draws every line with the layout's top-left at `origin`.
    void draw(CGContext& ctx, CGPoint origin) const;
    // Draws one line (run backgrounds over its line box, glyphs, attachments, underline and strike-through) with the
    // layout's top-left at `origin`.
    static void drawLine(const TextLine& line, CGContext& ctx, CGPoint origin, TextEngine& engine);

private:
    std::vector<TextLine> lines_;
    CGSize used_;
    bool truncated_ = false;
    bool hidden_ = false;
    TextEngine* engine_ = nullptr;
};
