// The text engine over Pango, HarfBuzz and fontconfig: real shaping, font fallback (CJK, emoji) and line
// breaking. Metrics are unhinted so that sizes scale linearly with the screen scale. Main thread only (one Pango
// context per thread is kept, so other threads are safe but do not share caches). Line measures and line breaks
// are kept by their shaping key (uikit/text/TextMeasureCache.h): asking again for the same text, fonts and width shapes
// nothing.
#pragma once

#include "uikit/text/TextEngine.h"

class PangoTextEngine : public TextEngine {
public:
    // Sets up the system font library once for the process, before Pango first uses it.
    PangoTextEngine();
    const char* name() const override { return "pango"; }
    FontMetrics metrics(const UIFont& font) override;
    std::vector<NSRange> breakLines(const NSAttributedString& paragraph, double width, bool charWrap) override;
    LineMeasure measureLine(const NSAttributedString& line) override;
    void drawLine(const NSAttributedString& line, CGContext& ctx, CGPoint baseline) override;

private:
    // The uncached work behind breakLines and measureLine.
    static std::vector<NSRange> shapeLineBreaks(const NSAttributedString& paragraph, double width, bool charWrap);
    static LineMeasure shapeLine(const NSAttributedString& line);
};
