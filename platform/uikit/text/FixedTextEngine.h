// A text engine with fixed, documented metrics, for tests that check exact sizes:
//   - advance: 0.5 x point size for U+0020-U+007E, 0 for combining marks, variation selectors, zero-width joiners
//     and skin-tone modifiers, 1.0 x point size for every other character (ideographs, emoji, other letters);
//     kerning adds its value after each character;
//   - ascent 1.0 x size, descent 0.2 x size, no leading (line height 1.2 x size), cap height 0.7 x size;
//   - an attachment advances by its bounds' width and rises by its bounds' height above the baseline offset;
//   - word wrapping breaks after spaces and on either side of a character outside U+0000-U+024F, a word wider than
//     the line breaks by characters; trailing spaces hang past the line end.
// Glyphs are drawn through Pango at the fixed positions' line starts, so pictures stay readable.
#pragma once

#include "uikit/text/TextEngine.h"

class FixedTextEngine : public TextEngine {
public:
    const char* name() const override { return "fixed"; }
    FontMetrics metrics(const UIFont& font) override;
    std::vector<NSRange> breakLines(const NSAttributedString& paragraph, double width, bool charWrap) override;
    LineMeasure measureLine(const NSAttributedString& line) override;
    void drawLine(const NSAttributedString& line, CGContext& ctx, CGPoint baseline) override;

    // The advance of one code point in a font of `size` points.
    static double advance(char32_t c, double size);
};
