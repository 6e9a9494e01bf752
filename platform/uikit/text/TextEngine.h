// The text-engine interface: font metrics, line breaking, one-line measuring and drawing. Two engines implement
// it: PangoTextEngine (real shaping and wrapping) and FixedTextEngine (simple fixed advances for exact tests).
// TextLayout builds lines, alignment, spacing and truncation on top of these primitives, so both engines share
// every layout rule. Main thread only; the current engine is process-wide and swapped by ScopedTextEngine.
#pragma once

#include "foundation/NSRange.h"
#include "uikit/drawing/CGGeometry.h"

#include <vector>

class CGContext;
class NSAttributedString;
class UIFont;

struct FontMetrics {
    double ascent = 0;  // above the baseline
    double descent = 0; // below the baseline, positive
    double leading = 0;
    double capHeight = 0;
};

struct LineMeasure {
    double width = 0;              // advance of the whole line, trailing white space included
    double trailingWhitespace = 0; // advance of the trailing white space
    double ascent = 0;
    double descent = 0;
    double leading = 0;
    // x of the caret before each UTF-16 index, and after the last (size = length + 1).
    std::vector<double> caretX;
};

class TextEngine {
public:
    virtual ~TextEngine() = default;
    virtual const char* name() const = 0;
    virtual FontMetrics metrics(const UIFont& font) = 0;
    // Breaks one paragraph (no line breaks inside; every run has a font) into lines no wider than `width`.
    // Word wrapping breaks at word boundaries and between ideographs, and inside a word only when the word alone is
    // wider than the line; character wrapping breaks anywhere. Ranges are relative to the paragraph, cover it in
    // order, and each holds at least one character.
    virtual std::vector<NSRange> breakLines(const NSAttributedString& paragraph, double width, bool charWrap) = 0;
    // Measures a line laid out unbroken (every run has a font).
    virtual LineMeasure measureLine(const NSAttributedString& line) = 0;
    // Draws the glyphs of a line with its baseline starting at `baseline` (attachments are drawn by the caller).
    virtual void drawLine(const NSAttributedString& line, CGContext& ctx, CGPoint baseline) = 0;

    static TextEngine& current();
    static void setCurrent(TextEngine& engine);
    static TextEngine& pango();
    static TextEngine& fixed();
};

// Installs an engine for a scope and puts the previous one back.
class ScopedTextEngine {
public:
    explicit ScopedTextEngine(TextEngine& e) : saved_(&TextEngine::current()) { TextEngine::setCurrent(e); }
    ~ScopedTextEngine() { TextEngine::setCurrent(*saved_); }
    ScopedTextEngine(const ScopedTextEngine&) = delete;
    ScopedTextEngine& operator=(const ScopedTextEngine&) = delete;

private:
    TextEngine* saved_;
};
