// Lines and runs measured from a laid-out line.
#include "uikit/text/CTLine.h"

#include "uikit/drawing/CGContext.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns one laid-out TextLine into a value that can be measured, hit-tested, truncated and drawn.
// Creation from a string and truncation both lay text out with TextLayout and hand the first line
// to fromTextLine, which copies it and measures its runs through the current TextEngine. Position
// queries then read just the stored line: sourceIndex gives a source index for each character, and
// caretX needs one entry more, for the end caret. Truncation lays the stored content out again and
// maps the new indices back to the source.
void runMetrics(TextEngine& engine, const NSAttributes& a, const UIFont& fallback, double* ascent, double* descent) {
    if (a.attachment) {
        CGRect b = a.attachment->layoutBounds();
        *ascent = std::max(0.0, b.origin.y + b.size.height);
        *descent = std::max(0.0, -b.origin.y);
        return;
    }
    FontMetrics m = engine.metrics(a.fontOr(fallback));
    double rise = a.baselineOffset.value_or(0);
    *ascent = m.ascent + rise;
    *descent = std::max(0.0, m.descent - rise);
}

} // namespace

CTLine CTLine::fromTextLine(const TextLine& line) {
    CTLine out;
    out.line_ = line;
    TextEngine& engine = TextEngine::current();
    const UIFont fallback = UIFont::systemFontOfSize(12);
    for (const auto& r : line.runs) {
        CTRun run;
        run.stringRange = r.range;
        run.attributes = r.attributes;
        run.x = r.x;
        run.width = r.width;
        runMetrics(engine, r.attributes, fallback, &run.ascent, &run.descent);
        out.runs_.push_back(std::move(run));
    }
    return out;
}

CTLine CTLine::createWithAttributedString(const NSAttributedString& text, const UIFont& defaultFont) {
    TextLayoutOptions o;
    o.singleLine = true;
    o.defaultFont = defaultFont;
    TextLayout layout = TextLayout::make(text, o);
    // A layout without lines gives a default line with no runs, so callers need no separate check
    // for failure.
    if (layout.lines().empty())
        return {};
    CTLine line = fromTextLine(layout.lines().front());
    line.line_.origin = {0, 0};
    return line;
}

double CTLine::typographicBounds(double* ascent, double* descent, double* leading) const {
    if (ascent)
        *ascent = line_.ascent;
    if (descent)
        *descent = line_.descent;
    if (leading)
        *leading = line_.leading;
    return line_.width;
}

// Takes the first character, in stored order, whose source index is at or past the one asked for.
// An index that was cut out thus gets the caret of the next character kept: with source indices 4,
// 5, 9 and carets 0, 6, 12, 18, index 7 gives 12 and index 10 gives 18.
double CTLine::offsetForStringIndex(std::size_t index) const {
    for (std::size_t i = 0; i < line_.sourceIndex.size(); ++i)
        if (line_.sourceIndex[i] != NSNotFound && line_.sourceIndex[i] >= index)
            return line_.caretX[i];
    return line_.caretX.empty() ? 0 : line_.caretX.back();
}

std::size_t CTLine::stringIndexForPosition(CGPoint position) const {
    // The end of the range is the answer when no character maps to the source, as in an empty
    // line.
    std::size_t best = NSMaxRange(line_.range);
    double bestDistance = CGFLOAT_MAX_VALUE;
    for (std::size_t i = 0; i < line_.sourceIndex.size(); ++i) {
        // Token characters have no source index, so a position over the token falls to the nearest
        // edge of a kept character.
        if (line_.sourceIndex[i] == NSNotFound)
            continue;
        // The caret before a character is its index; past the middle of the character the next index is nearer.
        double left = line_.caretX[i], right = line_.caretX[i + 1];
        // The span is half-open, so a caret shared by two characters belongs to the second. For
        // index 3 between 10 and 20, x 14 gives 3 and x 15 gives 4.
        if (position.x >= left && position.x < right)
            return position.x < (left + right) / 2 ? line_.sourceIndex[i] : line_.sourceIndex[i] + 1;
        double d = std::min(std::fabs(position.x - left), std::fabs(position.x - right));
        if (d < bestDistance) {
            bestDistance = d;
            best = position.x < left ? line_.sourceIndex[i] : line_.sourceIndex[i] + 1;
        }
    }
    return best;
}

double CTLine::penOffsetForFlush(double flushFactor, double flushWidth) const {
    double room = flushWidth - line_.width;
    // Rounds down to whole points: room 61 at factor 0.5 gives 30. A line wider than flushWidth
    // starts at 0, not at a negative offset.
    return room > 0 ? std::floor(room * std::clamp(flushFactor, 0.0, 1.0)) : 0;
}

std::optional<CTLine> CTLine::createTruncatedLine(double width, CTLineTruncationType type,
                                                  const NSAttributedString& token) const {
    // The tolerance keeps rounding error from cutting a line that fits exactly.
    if (line_.width <= width + 1e-6)
        return *this;
    TextLayoutOptions o;
    o.size = {width, CGFLOAT_MAX_VALUE};
    o.numberOfLines = 1;
    o.truncatesLastVisibleLine = true;
    o.truncationToken = token;
    o.lineBreakMode = type == CTLineTruncationType::start    ? NSLineBreakMode::byTruncatingHead
                      : type == CTLineTruncationType::middle ? NSLineBreakMode::byTruncatingMiddle
                                                             : NSLineBreakMode::byTruncatingTail;
    TextLayout cut = TextLayout::make(line_.content, o);
    if (cut.lines().empty())
        return std::nullopt;
    TextLine shown = cut.lines().front();
    // Indices of the cut line refer to this line's content; map them back to the source.
    std::size_t lo = NSNotFound, hi = 0;
    for (auto& s : shown.sourceIndex) {
        // Goes through this line's own table, so cutting an already cut line keeps its earlier
        // token unmapped.
        s = s == NSNotFound || s >= line_.sourceIndex.size() ? NSNotFound : line_.sourceIndex[s];
        if (s != NSNotFound) {
            lo = std::min(lo, s);
            // hi is exclusive. Kept indices 0, 1, 8, 9 give the range 0 to 10, which spans the
            // part cut from the middle.
            hi = std::max(hi, s + 1);
        }
    }
    for (auto& r : shown.runs)
        if (r.range.location != NSNotFound && r.range.location < line_.sourceIndex.size())
            r.range.location = line_.sourceIndex[r.range.location];
        else
            r.range = NSMakeRange(NSNotFound, 0);
    shown.range = lo == NSNotFound ? NSMakeRange(line_.range.location, 0) : NSMakeRange(lo, hi - lo);
    // Still too wide with no more characters than the token means there is no room for text beside
    // it.
    if (shown.width > width + 1e-6 && token.length() && shown.content.length() <= token.length())
        return std::nullopt;
    shown.origin = line_.origin;
    shown.top = line_.top;
    shown.height = line_.height;
    // Runs are copied from the line here, so its run ranges must be mapped back before this call.
    CTLine out = fromTextLine(shown);
    out.line_.truncated = true;
    return out;
}

void CTLine::draw(CGContext& ctx, CGPoint baseline) const {
    // Works on a copy, so drawing leaves the stored placement alone. An origin.y of 20 with top 8
    // becomes a top of -12, measured from the baseline.
    TextLine l = line_;
    // drawLine places the line by its origin and box top inside a layout; put the origin at the baseline given.
    l.top = l.top - l.origin.y;
    l.origin = {0, 0};
    TextLayout::drawLine(l, ctx, baseline, TextEngine::current());
}
