// Line assembly shared by both text engines: paragraphs, wrapping, line heights and spacing, line and height
// limits, truncation with a token, alignment, hit testing and drawing.
#include "uikit/text/TextLayout.h"

#include "uikit/drawing/CGContext.h"

#include <cmath>

namespace {

// Slack for rounding in summed advances, so a line that exactly fills the room still counts as
// fitting.
constexpr double kEpsilon = 1e-6;

bool isLineBreak(char16_t c) {
    return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029;
}
bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}
bool isSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == 0x3000;
}

// Rebuilds the text run by run so that each run has a font and a colour. The engines require the
// font, and cutLastLine dereferences both without a check.
NSAttributedString withDefaults(const NSAttributedString& src, const UIFont& font, const UIColor& color) {
    NSAttributedString out;
    for (const auto& run : src.runs()) {
        NSAttributes a = run.attributes;
        if (!a.font)
            a.font = font;
        if (!a.foregroundColor)
            a.foregroundColor = color;
        out.appendAttributedString(
            NSAttributedString::fromUtf16(src.utf16().substr(run.range.location, run.range.length), a));
    }
    return out;
}

// A line as wrapped, before limits, truncation and alignment. Candidates stay in source order, and
// the finished lines are the first ones of this list, index for index.
struct Candidate {
    NSRange range;       // source range of the line
    std::size_t paraEnd; // end of its paragraph (before the line break)
    bool endsParagraph;
    bool firstOfParagraph;
    NSParagraphStyle style;
    NSLineBreakMode mode;
};

// Code-point boundaries of a text: 0, ..., length.
std::vector<std::size_t> boundaries(const std::u16string& t) {
    // One letter followed by a surrogate pair gives 0, 1, 3, so the size minus one is the number
    // of code points; an empty text gives just 0.
    std::vector<std::size_t> b;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (!isLowSurrogate(t[i]))
            b.push_back(i);
    b.push_back(t.size());
    return b;
}

// Lets the token sit right after the last visible character: for "ab  " and an end of 4 the result
// is 2. A text of spaces alone gives 0.
std::size_t trimTrailingSpaces(const std::u16string& t, std::size_t end) {
    while (end > 0 && isSpace(t[end - 1]))
        --end;
    return end;
}

// The cut line. sourceIndex runs parallel to content, one entry per UTF-16 unit, with NSNotFound
// for the units of the token.
struct Truncated {
    NSAttributedString content;
    std::vector<std::size_t> sourceIndex;
};

// Builds trial lines that keep k code points plus the token, measures them, and returns the one
// with the largest fitting k. With k = 0 the token stands alone and is returned even if it is
// wider than `avail`.
Truncated truncate(TextEngine& eng, const NSAttributedString& remaining, std::size_t sourceStart,
                   const NSAttributedString& token, double avail, NSLineBreakMode mode) {
    const auto& t = remaining.utf16();
    auto b = boundaries(t);
    auto fits = [&](const NSAttributedString& s) {
        auto m = eng.measureLine(s);
        // White space at the end may hang over the edge, as it does not count towards a line's
        // width.
        return m.width - m.trailingWhitespace <= avail + kEpsilon;
    };
    // Joins the kept parts and the token, filling content and sourceIndex in the same order so
    // that their indices agree. With `tokenFirst` the head is left out; a `tailStart` at the
    // text's end gives an empty tail.
    auto build = [&](std::size_t headEnd, std::size_t tailStart, bool tokenFirst) {
        Truncated r;
        NSAttributedString head = remaining.attributedSubstringFromRange(NSMakeRange(0, headEnd));
        NSAttributedString tail = remaining.attributedSubstringFromRange(NSMakeRange(tailStart, t.size() - tailStart));
        if (tokenFirst) {
            r.content = token;
            r.content.appendAttributedString(tail);
            r.sourceIndex.assign(token.length(), NSNotFound);
            for (std::size_t i = tailStart; i < t.size(); ++i)
                r.sourceIndex.push_back(sourceStart + i);
        } else {
            r.content = head;
            for (std::size_t i = 0; i < headEnd; ++i)
                r.sourceIndex.push_back(sourceStart + i);
            r.content.appendAttributedString(token);
            r.sourceIndex.insert(r.sourceIndex.end(), token.length(), NSNotFound);
            r.content.appendAttributedString(tail);
            for (std::size_t i = tailStart; i < t.size(); ++i)
                r.sourceIndex.push_back(sourceStart + i);
        }
        return r;
    };
    const std::size_t n = b.size() - 1; // number of code points
    // Largest count k of kept code points that fits; widths grow with k, so a binary search finds it.
    auto candidateFor = [&](std::size_t k) {
        // With 6 code points and k = 3, head mode keeps the last 3, middle mode the first 2 and
        // the last 1, and tail mode the first 3. Cutting at entries of `b` keeps surrogate pairs
        // whole.
        switch (mode) {
            case NSLineBreakMode::byTruncatingHead:
                return build(0, b[n - k], true);
            case NSLineBreakMode::byTruncatingMiddle: {
                std::size_t left = (k + 1) / 2, right = k / 2;
                return build(trimTrailingSpaces(t, b[left]), b[n - right], false);
            }
            default:
                return build(trimTrailingSpaces(t, b[k]), t.size(), false);
        }
    };
    std::size_t lo = 0, hi = n; // invariant: candidateFor(lo) is the best known
    while (lo < hi) {
        // Rounds up so that the range shrinks on each pass: with lo = 2 and hi = 3, rounding down
        // would give 2 again and loop forever when it fits.
        std::size_t mid = (lo + hi + 1) / 2;
        if (fits(candidateFor(mid).content))
            lo = mid;
        else
            hi = mid - 1;
    }
    return candidateFor(lo);
}

// 1. Paragraphs and their wrapped lines. `maxW` is the room for lines (CGFLOAT_MAX_VALUE for no wrapping).
std::vector<Candidate> breakParagraphs(TextEngine& eng, const NSAttributedString& src, const TextLayoutOptions& o,
                                       double maxW) {
    const std::u16string& t = src.utf16();
    std::vector<Candidate> candidates;
    std::size_t start = 0;
    // The caller has ruled out empty text, so there is at least one unit to read attributes from.
    // Each pass takes one paragraph, and the breaks below end the loop.
    while (start <= t.size()) {
        std::size_t end = start;
        while (end < t.size() && !isLineBreak(t[end]))
            ++end;
        std::size_t next = end;
        // A carriage return followed by a line feed is one break: in "a\r\nb" the paragraph ends
        // at 1 and the next starts at 3.
        if (end < t.size())
            next = (t[end] == u'\r' && end + 1 < t.size() && t[end + 1] == u'\n') ? end + 2 : end + 1;
        // The first unit decides the style of the whole paragraph; in an empty paragraph that unit
        // is its own line break.
        NSAttributes pa = src.attributesAtIndex(start < t.size() ? start : t.size() - 1);
        NSParagraphStyle style = pa.paragraphStyle.value_or(NSParagraphStyle{});
        NSLineBreakMode mode = o.lineBreakMode.value_or(style.lineBreakMode);
        if (end == start) {
            // An empty paragraph still takes a line of the font at that place.
            candidates.push_back({NSMakeRange(start, 0), end, true, true, style, mode});
        } else {
            NSAttributedString para = src.attributedSubstringFromRange(NSMakeRange(start, end - start));
            std::vector<NSRange> ranges;
            // The engine takes one width per paragraph, so the larger indent is taken off for all
            // its lines: a room of 200 with indents of 20 and 10 wraps each line at 180.
            double widthForLines = maxW;
            if (widthForLines < CGFLOAT_MAX_VALUE / 2)
                widthForLines -= std::max(style.firstLineHeadIndent, style.headIndent);
            // Without a width limit the paragraph stays one line and the engine is not asked to
            // break it. Comparing with half the maximum avoids relying on exact equality.
            if (widthForLines >= CGFLOAT_MAX_VALUE / 2)
                ranges.push_back(NSMakeRange(0, para.length()));
            else
                ranges = eng.breakLines(para, std::max(widthForLines, 0.0), mode == NSLineBreakMode::byCharWrapping);
            // The engine's ranges count from the paragraph's start, so they are shifted by `start`
            // to become source ranges.
            for (std::size_t i = 0; i < ranges.size(); ++i)
                candidates.push_back({NSMakeRange(start + ranges[i].location, ranges[i].length), end,
                                      i + 1 == ranges.size(), i == 0, style, mode});
        }
        if (end >= t.size())
            break;
        start = next;
        if (start == t.size())
            break; // a final line break adds no empty line
    }
    return candidates;
}

// The line box height of a measured line under its paragraph's multiple, minimum and maximum.
double lineBoxHeight(const LineMeasure& m, const NSParagraphStyle& style) {
    // The order matters: the multiple scales the natural height first, and the maximum comes last,
    // so it wins over the minimum. A height of 15 with multiple 1.2 and maximum 16 goes to 18,
    // then 16. Zero leaves a setting out.
    double h = m.ascent + m.descent + m.leading;
    if (style.lineHeightMultiple > 0)
        h *= style.lineHeightMultiple;
    if (style.minimumLineHeight > 0)
        h = std::max(h, style.minimumLineHeight);
    if (style.maximumLineHeight > 0)
        h = std::min(h, style.maximumLineHeight);
    return h;
}

// The first `count` candidates, measured, with their line box heights.
struct KeptLines {
    // Both vectors hold exactly this many entries once fitLines returns, indexed like the
    // candidates.
    std::size_t count = 0;
    std::vector<double> heights;
    std::vector<LineMeasure> measures;
};

// 2. Line limits: count and height. At least one line is always kept.
KeptLines fitLines(TextEngine& eng, const NSAttributedString& src, const std::vector<Candidate>& candidates,
                   int numberOfLines, double maxH) {
    KeptLines kept;
    kept.count = candidates.size();
    // Zero or a negative number sets no limit on the count.
    if (numberOfLines > 0)
        kept.count = std::min<std::size_t>(kept.count, numberOfLines);
    double top = 0;
    for (std::size_t i = 0; i < kept.count; ++i) {
        const auto& c = candidates[i];
        // An empty paragraph has nothing to measure, so a space stands in to give the line its
        // height, in the attributes of the unit before it, or of the first unit at the text's
        // start.
        NSAttributedString lineText =
            c.range.length
                ? src.attributedSubstringFromRange(c.range)
                : NSAttributedString(" ", src.attributesAtIndex(c.range.location ? c.range.location - 1 : 0));
        LineMeasure m = eng.measureLine(lineText);
        const double h = lineBoxHeight(m, c.style);
        // The first line stays however small the height is. With lines of 20 and a room of 50, the
        // third would end at 60, so two are kept.
        if (i > 0 && top + h > maxH + 0.01) {
            kept.count = i;
            break;
        }
        kept.heights.push_back(h);
        kept.measures.push_back(std::move(m));
        // Spacing is added after the height check, so the space below a line counts only against
        // the lines that follow it.
        top += h + c.style.lineSpacing + (c.endsParagraph ? c.style.paragraphSpacing : 0);
    }
    return kept;
}

bool isTruncatingMode(NSLineBreakMode mode) {
    return mode == NSLineBreakMode::byTruncatingHead || mode == NSLineBreakMode::byTruncatingMiddle ||
           mode == NSLineBreakMode::byTruncatingTail;
}

// The line shows its own source characters as they stand.
void showWholeLine(const NSAttributedString& src, const Candidate& c, TextLine& line) {
    line.content = c.range.length ? src.attributedSubstringFromRange(c.range) : NSAttributedString();
    for (std::size_t k = 0; k < c.range.length; ++k)
        line.sourceIndex.push_back(c.range.location + k);
}

// 3a. The last kept line when text is left over: clipping shows the rest of the paragraph, the other modes cut it
// with the token to fit `avail`.
void cutLastLine(TextEngine& eng, const NSAttributedString& src, const Candidate& c, const TextLayoutOptions& o,
                 double avail, TextLine& line) {
    // Reaches to the paragraph's end rather than to the wrap point, so the cut can fill the line,
    // even in the middle of a word. Later paragraphs are not pulled in.
    NSRange rest = NSMakeRange(c.range.location, c.paraEnd - c.range.location);
    NSAttributedString remaining = src.attributedSubstringFromRange(rest);
    // This path leaves `truncated` false, so the layout reports hidden text but no truncation.
    if (c.mode == NSLineBreakMode::byClipping && !o.truncatesLastVisibleLine) {
        // Clipping shows the rest of the paragraph on the last line, cut off by the view.
        line.range = rest;
        line.content = remaining;
        for (std::size_t k = 0; k < rest.length; ++k)
            line.sourceIndex.push_back(rest.location + k);
        return;
    }
    // The token looks like the last character of the paragraph, but without its attachment and
    // link, which belong to that character alone.
    NSAttributes tokenAttrs = src.attributesAtIndex(NSMaxRange(rest) ? NSMaxRange(rest) - 1 : 0);
    tokenAttrs.attachment.reset();
    tokenAttrs.link.reset();
    NSAttributedString token = o.truncationToken
                                   ? withDefaults(*o.truncationToken, *tokenAttrs.font, *tokenAttrs.foregroundColor)
                                   : NSAttributedString("\u2026", tokenAttrs);
    // Word wrapping, character wrapping and clipping have no cut position of their own, so the
    // token goes at the tail.
    NSLineBreakMode tm = isTruncatingMode(c.mode) ? c.mode : NSLineBreakMode::byTruncatingTail;
    Truncated tr = truncate(eng, remaining, rest.location, token, avail, tm);
    line.content = tr.content;
    line.sourceIndex = tr.sourceIndex;
    line.truncated = true;
    // The range spans from the first to the last source unit shown. In a middle cut it includes
    // the hidden gap: indices 0, 1, token, 5 give {0, 6}. A line with only the token gets an empty
    // range at its start.
    std::size_t lo = NSNotFound, hi = 0;
    for (auto s : tr.sourceIndex)
        if (s != NSNotFound) {
            lo = std::min(lo, s);
            hi = std::max(hi, s + 1);
        }
    line.range = lo == NSNotFound ? NSMakeRange(rest.location, 0) : NSMakeRange(lo, hi - lo);
}

// 3b. Metrics, carets, origin and runs of a line whose content is set.
void placeLine(TextLine& line, const LineMeasure& m, double indent, double top, double height) {
    line.caretX = line.content.length() ? m.caretX : std::vector<double>{0};
    // The code below reads the caret after the last unit, so there must be one more caret than
    // units; missing ones are put at the line's end.
    if (line.caretX.size() != line.content.length() + 1)
        line.caretX.resize(line.content.length() + 1, m.width);
    line.width = line.content.length() ? m.width - m.trailingWhitespace : 0;
    line.ascent = m.ascent;
    line.descent = m.descent;
    line.leading = m.leading;
    line.height = height;
    line.top = top;
    // The baseline sits one descent above the bottom of the box, so extra line height goes above
    // the text: top 40, height 20 and descent 4 put it at 56.
    line.origin = {indent, top + line.height - m.descent};
    for (const auto& run : line.content.runs()) {
        TextRun r;
        std::size_t s = run.range.location, e = NSMaxRange(run.range);
        // The run's first unit decides whether it belongs to the source or to the token.
        r.range = line.sourceIndex[s] == NSNotFound ? NSMakeRange(NSNotFound, 0)
                                                    : NSMakeRange(line.sourceIndex[s], run.range.length);
        r.attributes = run.attributes;
        r.x = line.caretX[s];
        // Taken from the carets, so trailing white space counts here although the line's width
        // leaves it out; backgrounds and underlines cover it.
        r.width = line.caretX[e] - line.caretX[s];
        line.runs.push_back(std::move(r));
    }
}

// 4. Alignment within `container` (the room given, or the widest line when the room is unlimited).
void alignLines(std::vector<TextLine>& lines, const std::vector<Candidate>& candidates,
                const std::optional<NSTextAlignment>& alignment, double container) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto& line = lines[i];
        NSTextAlignment a = alignment.value_or(candidates[i].style.alignment);
        // The origin already holds the indent. With a container of 200, indent 20 and width 100
        // the room is 80, so centring starts the line at 60 and right alignment at 100. For a line
        // wider than the container the room is negative and the line moves left.
        double room = container - line.origin.x - line.width;
        if (a == NSTextAlignment::center)
            line.origin.x += room / 2;
        else if (a == NSTextAlignment::right)
            line.origin.x += room;
    }
}

} // namespace

// Fills in defaults, wraps paragraphs into candidates, keeps those that fit, then cuts, places and
// finally aligns the lines. Alignment has to wait until the widest line is known.
TextLayout TextLayout::make(const NSAttributedString& source, const TextLayoutOptions& o) {
    TextLayout layout;
    TextEngine& eng = o.engine ? *o.engine : TextEngine::current();
    // Kept for draw and not owned, so the engine must outlive the layout.
    layout.engine_ = &eng;
    const NSAttributedString src = withDefaults(source, o.defaultFont, o.defaultColor);
    // Empty text gives a layout without lines; the steps below need at least one unit to read
    // attributes from.
    if (src.utf16().empty())
        return layout;

    // A single-line layout only lifts the width limit; the line count and the height still apply.
    const double maxW = o.singleLine ? CGFLOAT_MAX_VALUE : o.size.width;
    const std::vector<Candidate> candidates = breakParagraphs(eng, src, o, maxW);
    KeptLines kept = fitLines(eng, src, candidates, o.numberOfLines, o.size.height);
    // Cutting the last line depends on this flag, so the token appears only when whole candidates
    // were dropped.
    layout.hidden_ = kept.count < candidates.size();

    // 3. Lines, with the last one truncated when text is left over and the mode asks for it.
    double top = 0;
    double usedW = 0;
    for (std::size_t i = 0; i < kept.count; ++i) {
        const Candidate& c = candidates[i];
        TextLine line;
        line.range = c.range;
        const double indent = c.firstOfParagraph ? c.style.firstLineHeadIndent : c.style.headIndent;
        const bool last = i + 1 == kept.count;
        // In the wrapping modes without truncatesLastVisibleLine the last line keeps its wrapped
        // text, and the dropped lines show only in hasHiddenText.
        if (last && layout.hidden_ &&
            (isTruncatingMode(c.mode) || o.truncatesLastVisibleLine || c.mode == NSLineBreakMode::byClipping)) {
            // Without a width limit any cut fits, so the paragraph's text is kept and the token is
            // added to mark the dropped lines.
            const double avail = maxW >= CGFLOAT_MAX_VALUE / 2 ? CGFLOAT_MAX_VALUE : maxW - indent;
            cutLastLine(eng, src, c, o, avail, line);
            layout.truncated_ = layout.truncated_ || line.truncated;
            // The content has changed, so the old carets and widths no longer match it. The box
            // height stays that of the wrapped line, which is what was checked against the room.
            kept.measures[i] = eng.measureLine(line.content);
        } else {
            showWholeLine(src, c, line);
        }
        placeLine(line, kept.measures[i], indent, top, kept.heights[i]);
        usedW = std::max(usedW, indent + line.width);
        // The last line adds no spacing, so the used height ends at its bottom: two lines of 20
        // with spacing 4 use 44.
        top += line.height + (last ? 0 : c.style.lineSpacing + (c.endsParagraph ? c.style.paragraphSpacing : 0));
        layout.lines_.push_back(std::move(line));
    }
    layout.used_ = {usedW, top};

    // With unlimited width, lines are aligned against the widest one. The used size is already set
    // and does not change with alignment.
    alignLines(layout.lines_, candidates, o.alignment, maxW < CGFLOAT_MAX_VALUE / 2 ? maxW : usedW);
    return layout;
}

std::size_t TextLayout::characterIndexAtPoint(CGPoint p) const {
    for (const auto& line : lines_) {
        // The bottom edge belongs to the next line, and a point in the spacing between two lines
        // hits neither.
        if (p.y < line.top || p.y >= line.top + line.height)
            continue;
        double x = p.x - line.origin.x;
        // Each unit owns the span from its caret up to the next, so one without width cannot be
        // hit. Over the token the stored index is itself NSNotFound.
        for (std::size_t i = 0; i + 1 < line.caretX.size(); ++i)
            if (x >= line.caretX[i] && x < line.caretX[i + 1])
                return line.sourceIndex[i];
        return NSNotFound;
    }
    return NSNotFound;
}

std::size_t TextLayout::caretIndexAtPoint(CGPoint p) const {
    if (lines_.empty())
        return 0;
    const TextLine* best = &lines_.back();
    // Takes the first line whose bottom is below the point. A point above the text gets the first
    // line, one in the spacing gets the line under it, and one below the text keeps the last.
    for (const auto& line : lines_)
        if (p.y < line.top + line.height) {
            best = &line;
            break;
        }
    double x = p.x - best->origin.x;
    std::size_t bestIndex = 0;
    double bestDist = CGFLOAT_MAX_VALUE;
    for (std::size_t i = 0; i < best->caretX.size(); ++i) {
        // Carets before token units have no place in the source and are skipped. The caret after
        // the last unit has no sourceIndex entry and stays in the running.
        if (i < best->sourceIndex.size() && best->sourceIndex[i] == NSNotFound)
            continue;
        double d = std::fabs(best->caretX[i] - x);
        // On a tie the earlier caret wins: with carets at 0 and 10, a point at 5 gives the one at
        // 0.
        if (d < bestDist) {
            bestDist = d;
            bestIndex = i;
        }
    }
    if (bestIndex < best->sourceIndex.size())
        return best->sourceIndex[bestIndex];
    // The caret after the last unit won, so the answer is the end of the source text shown on the
    // line.
    return NSMaxRange(best->range);
}

std::vector<CGRect> TextLayout::rectsForRange(NSRange range) const {
    std::vector<CGRect> out;
    for (const auto& line : lines_) {
        // The bounds start crossed over, so x0 <= x1 holds below only if a unit of the line lies
        // in the range; an empty range gives no rectangles.
        double x0 = CGFLOAT_MAX_VALUE, x1 = -CGFLOAT_MAX_VALUE;
        for (std::size_t i = 0; i < line.sourceIndex.size(); ++i) {
            std::size_t s = line.sourceIndex[i];
            if (s == NSNotFound || !NSLocationInRange(s, range))
                continue;
            // One span covers all matches, so when a middle cut has matches on both sides, the
            // rectangle takes in the token between them.
            x0 = std::min(x0, line.caretX[i]);
            x1 = std::max(x1, line.caretX[i + 1]);
        }
        if (x0 <= x1)
            out.push_back(CGRectMake(line.origin.x + x0, line.top, x1 - x0, line.height));
    }
    return out;
}

void TextLayout::draw(CGContext& ctx, CGPoint origin) const {
    // A default-made layout has a null engine but no lines either, so the pointer is not
    // dereferenced.
    for (const auto& line : lines_)
        drawLine(line, ctx, origin, *engine_);
}

void TextLayout::drawLine(const TextLine& line, CGContext& ctx, CGPoint origin, TextEngine& engine) {
    {
        CGPoint baseline{origin.x + line.origin.x, origin.y + line.origin.y};
        // Backgrounds of all runs come before the glyphs, so that none covers a neighbouring run's
        // text.
        for (const auto& run : line.runs) {
            if (!run.attributes.backgroundColor)
                continue;
            CGSavedState saved(ctx);
            ctx.setFillColor(*run.attributes.backgroundColor);
            ctx.fillRect(CGRectMake(baseline.x + run.x, origin.y + line.top, run.width, line.height));
        }
        // Records the line as one text operation, bounded by ascent and descent rather than the
        // line box. It holds a single colour, that of the first run, even when later runs differ.
        CGDrawOp op;
        op.kind = CGDrawOp::Kind::text;
        op.text = line.content.string();
        op.bounds =
            ctx.toPointSpace(CGRectMake(baseline.x, baseline.y - line.ascent, line.width, line.ascent + line.descent));
        if (!line.runs.empty() && line.runs.front().attributes.foregroundColor)
            op.color = *line.runs.front().attributes.foregroundColor;
        ctx.record(op);
        engine.drawLine(line.content, ctx, baseline);
        for (const auto& run : line.runs) {
            const auto& a = run.attributes;
            if (a.attachment) {
                // The 12-point fallback is the one textMeasureKey uses, so both take an
                // attachment's bounds from the same line height.
                const double lineHeight = (a.font ? *a.font : UIFont::systemFontOfSize(12)).lineHeight();
                CGRect b = a.attachment->boundsForLineHeight(lineHeight, CGPointMake(run.x, line.origin.y),
                                                             run.range.location);
                // The bounds count upwards from the baseline while the canvas counts down: with
                // baseline 56, origin.y -4 and height 20, the image runs from 40 to 60.
                if (a.attachment->image)
                    ctx.drawImage(CGRectMake(baseline.x + run.x, baseline.y - (b.origin.y + b.size.height),
                                             b.size.width, b.size.height),
                                  *a.attachment->image);
            }
            // A style of 0 means no line, the same as an unset one.
            if ((a.underlineStyle && *a.underlineStyle) || (a.strikethroughStyle && *a.strikethroughStyle)) {
                double size = a.font ? a.font->pointSize() : 12;
                CGSavedState saved(ctx);
                ctx.setStrokeColor(a.foregroundColor.value_or(UIColor::blackColor()));
                // The thickness is a fourteenth of the font size but at least 1: 28 points give 2,
                // and 12 points give 1.
                ctx.setLineWidth(std::max(1.0, size / 14));
                if (a.underlineStyle && *a.underlineStyle) {
                    // The offsets scale with the font size: at 20 points the underline lies 2.4
                    // below the baseline and the strike-through 6 above it.
                    ctx.moveToPoint(baseline.x + run.x, baseline.y + size * 0.12);
                    ctx.addLineToPoint(baseline.x + run.x + run.width, baseline.y + size * 0.12);
                }
                if (a.strikethroughStyle && *a.strikethroughStyle) {
                    ctx.moveToPoint(baseline.x + run.x, baseline.y - size * 0.3);
                    ctx.addLineToPoint(baseline.x + run.x + run.width, baseline.y - size * 0.3);
                }
                // One stroke draws whichever segments were added, so underline and strike-through
                // share colour and thickness.
                ctx.strokePath();
            }
        }
    }
}
