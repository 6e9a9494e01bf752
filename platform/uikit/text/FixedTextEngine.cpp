// Fixed-metrics text engine.
#include "uikit/text/FixedTextEngine.h"

#include "uikit/text/NSAttributedString.h"

namespace {

// Measures text by arithmetic on point sizes, character ranges and attachment bounds. The shape
// function gives every UTF-16 unit an advance, ascent and descent, and both line breaking and line
// measuring start from it, so wrapping and caret positions agree. Drawing alone is passed on to
// the Pango engine.
bool isHigh(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLow(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Joins a surrogate pair into one code point and returns an unpaired half as it is. D83D DE00
// gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
char32_t codePointAt(const std::u16string& t, std::size_t i) {
    if (isHigh(t[i]) && i + 1 < t.size() && isLow(t[i + 1]))
        return 0x10000 + ((char32_t(t[i]) - 0xD800) << 10) + (t[i + 1] - 0xDC00);
    return t[i];
}

// A no-break space, U+00A0, is neither a space here nor breakable below, so it opens no break.
bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}
// Characters outside Latin, whose sides are break opportunities (ideographs, kana, emoji, full-width forms).
bool isBreakable(char32_t c) {
    return c > 0x024F && !(c >= 0x0300 && c <= 0x036F);
}

struct Glyphs {
    std::vector<double> advance; // per UTF-16 index (the low half of a pair advances 0)
    std::vector<double> ascent, descent;
};

Glyphs shape(const NSAttributedString& s) {
    const auto& t = s.utf16();
    Glyphs g;
    g.advance.assign(t.size(), 0);
    g.ascent.assign(t.size(), 0);
    g.descent.assign(t.size(), 0);
    for (const auto& run : s.runs()) {
        const auto& a = run.attributes;
        double size = a.font ? a.font->pointSize() : 12;
        double kern = a.kern.value_or(0);
        double rise = a.baselineOffset.value_or(0);
        for (std::size_t i = run.range.location; i < NSMaxRange(run.range); ++i) {
            // The pair's advance and kerning are booked on its high half; counting the low half
            // too would add them twice.
            if (isLow(t[i]) && i > 0 && isHigh(t[i - 1]))
                continue;
            if (a.attachment && t[i] == NSAttachmentCharacter) {
                CGRect b = a.attachment->boundsForLineHeight(UIFont::systemFontOfSize(size).lineHeight(), {}, i);
                g.advance[i] = b.size.width + kern;
                // The box is split at the baseline: origin.y -4 with height 20 and no rise gives
                // ascent 16 and descent 4.
                g.ascent[i] = std::max(0.0, b.origin.y + b.size.height + rise);
                g.descent[i] = std::max(0.0, -(b.origin.y + rise));
                continue;
            }
            g.advance[i] = FixedTextEngine::advance(codePointAt(t, i), size) + kern;
            g.ascent[i] = size + rise;
            // Raised text loses descent but never goes below zero: size 10 with rise 3 has ascent
            // 13 and descent 0.
            g.descent[i] = std::max(0.0, 0.2 * size - rise);
        }
    }
    return g;
}

} // namespace

// The zero-width ranges are tested before the full-size fallback, which would otherwise widen
// every mark. Tab also reaches the fallback and advances a full point size.
double FixedTextEngine::advance(char32_t c, double size) {
    if (c == U'\n' || c == U'\r')
        return 0;
    if ((c >= 0x0300 && c <= 0x036F) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0x200D || c == 0x200B ||
        (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F))
        return 0;
    if (c >= 0x20 && c <= 0x7E)
        return 0.5 * size;
    return size;
}

// The 1.0 and 0.2 factors are repeated in shape; change both together or font metrics and measured
// lines disagree.
FontMetrics FixedTextEngine::metrics(const UIFont& font) {
    double s = font.pointSize();
    return {s, 0.2 * s, 0, 0.7 * s};
}

// Fills each line greedily and returns adjacent ranges that cover the text; empty text gives none.
// At 10 points and width 30, "ab cdef" reaches 30 after "e", so "f" overflows and the line ends at
// the last break, giving "ab " and "cdef".
std::vector<NSRange> FixedTextEngine::breakLines(const NSAttributedString& p, double width, bool charWrap) {
    const auto& t = p.utf16();
    Glyphs g = shape(p);
    std::vector<NSRange> lines;
    std::size_t lineStart = 0;
    while (lineStart < t.size()) {
        double x = 0;
        std::size_t i = lineStart, end = t.size();
        std::size_t lastBreak = NSNotFound; // where the next line may start
        char32_t prev = 0;
        while (i < t.size()) {
            std::size_t next = i + 1;
            if (isHigh(t[i]) && next < t.size() && isLow(t[next]))
                ++next;
            // Zero-advance followers (marks, joiners, modifiers) stay with the character before them.
            while (next < t.size() && g.advance[next] == 0 && !isSpace(t[next]))
                ++next;
            const char32_t c = codePointAt(t, i);
            double adv = 0;
            for (std::size_t k = i; k < next; ++k)
                adv += g.advance[k];
            // Runs before the width test, so a break just in front of the overflowing character
            // can still be used.
            if (!charWrap && i > lineStart && (isBreakable(c) || isBreakable(prev)))
                lastBreak = i;
            if (isSpace(c)) {
                // Spaces hang past the line end and allow a break after them.
                x += adv;
                prev = c;
                i = next;
                lastBreak = i;
                continue;
            }
            // The first character of a line is accepted whatever its width, so each pass moves
            // forward even when width is 0.
            if (i > lineStart && x + adv > width + 1e-9) {
                end = (charWrap || lastBreak == NSNotFound) ? i : lastBreak;
                break;
            }
            x += adv;
            prev = c;
            i = next;
        }
        lines.push_back(NSMakeRange(lineStart, end - lineStart));
        lineStart = end;
    }
    return lines;
}

LineMeasure FixedTextEngine::measureLine(const NSAttributedString& line) {
    const auto& t = line.utf16();
    Glyphs g = shape(line);
    LineMeasure m;
    m.caretX.resize(t.size() + 1, 0);
    double x = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        // At the low half of a pair this is already the caret after the pair, since the high half
        // carried the whole advance.
        m.caretX[i] = x;
        x += g.advance[i];
        m.ascent = std::max(m.ascent, g.ascent[i]);
        m.descent = std::max(m.descent, g.descent[i]);
    }
    m.caretX[t.size()] = x;
    m.width = x;
    std::size_t e = t.size();
    while (e > 0 && isSpace(t[e - 1]))
        --e;
    // The width includes this part: "ab  " at 10 points has width 20, of which 10 is trailing.
    m.trailingWhitespace = x - m.caretX[e];
    // An empty line has no characters to measure and takes the height of 12-point text, 12 and 0.2
    // x 12.
    if (t.empty()) {
        m.ascent = 12;
        m.descent = 2.4;
    }
    return m;
}

void FixedTextEngine::drawLine(const NSAttributedString& line, CGContext& ctx, CGPoint baseline) {
    TextEngine::pango().drawLine(line, ctx, baseline);
}
