// The text engine over Pango, HarfBuzz and fontconfig: real shaping, font fallback (CJK, emoji) and line
// breaking. Metrics are unhinted so that sizes scale linearly with the screen scale. Main thread only (one Pango
// context per thread is kept, so other threads are safe but do not share caches). Measuring and drawing share the
// thread's font map, so a font set is sorted once per thread. Line measures and line breaks
// are kept by their shaping key (uikit/text/TextMeasureCache.h): asking again for the same text, fonts and width shapes
// nothing.
#pragma once

#include "uikit/text/TextEngine.h"
#include "uikit/text/UIFont.h"

#include <string>
#include <vector>

class PangoTextEngine : public TextEngine {
public:
    // Sets up the system font library once for the process, before Pango first uses it.
    PangoTextEngine();
    const char* name() const override { return "pango"; }
    FontMetrics metrics(const UIFont& font) override;
    std::vector<NSRange> breakLines(const NSAttributedString& paragraph, double width, bool charWrap) override;
    LineMeasure measureLine(const NSAttributedString& line) override;
    void drawLine(const NSAttributedString& line, CGContext& ctx, CGPoint baseline) override;

    // Makes the calling thread's Pango state ahead, on a thread of its own: `sample` is measured and drawn at
    // `scale` in each of `fonts`, which sorts their font sets for the engine's language and loads their faces. The
    // calling thread's first use of the engine takes that state over whole, waiting for it if it is not ready yet;
    // until then no other thread touches it. Does nothing if a state is already being made ahead, or if the calling
    // thread has used the engine already (its own state is kept and the one made ahead is never taken). Any thread;
    // usually the main thread at launch.
    static void prepareFontsAhead(std::vector<UIFont> fonts, std::string sample, double scale);

private:
    // The uncached work behind breakLines and measureLine.
    static std::vector<NSRange> shapeLineBreaks(const NSAttributedString& paragraph, double width, bool charWrap);
    static LineMeasure shapeLine(const NSAttributedString& line);
};
