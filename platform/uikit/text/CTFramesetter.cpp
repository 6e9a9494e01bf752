// Framesetters and frames: the text laid out once per range and size, lines and origins read off the layout.
#include "uikit/text/CTFramesetter.h"

#include "uikit/drawing/CGContext.h"

namespace {

// Bounds how many layouts, each keyed by range and size, one framesetter holds on to.
constexpr std::size_t kCachedLayouts = 4;

bool truncatingOrClipping(NSLineBreakMode m) {
    return m == NSLineBreakMode::byTruncatingHead || m == NSLineBreakMode::byTruncatingMiddle ||
           m == NSLineBreakMode::byTruncatingTail || m == NSLineBreakMode::byClipping;
}

// Frames wrap: truncating and clipping paragraph styles become word wrapping.
NSAttributedString wrapping(const NSAttributedString& text) {
    bool any = false;
    for (const auto& run : text.runs())
        if (run.attributes.paragraphStyle && truncatingOrClipping(run.attributes.paragraphStyle->lineBreakMode))
            any = true;
    if (!any)
        return text;
    // The edits go to a copy while the loop walks the runs of the untouched source, so changing
    // attributes cannot disturb the iteration.
    NSAttributedString out = text;
    for (const auto& run : text.runs()) {
        if (!run.attributes.paragraphStyle || !truncatingOrClipping(run.attributes.paragraphStyle->lineBreakMode))
            continue;
        // Only the paragraph style is set here, starting from the run's own, so its other
        // paragraph settings carry over and just the break mode changes.
        NSAttributes a;
        a.paragraphStyle = *run.attributes.paragraphStyle;
        a.paragraphStyle->lineBreakMode = NSLineBreakMode::byWordWrapping;
        out.addAttributes(a, run.range);
    }
    return out;
}

// Clamps a range to the text, with length 0 meaning "to the end". For a text of length 10, {4, 0}
// gives {4, 6}, {8, 5} gives {8, 2} and {12, 3} gives {10, 0}. Capping by the remaining length
// avoids adding location and length, which could overflow.
NSRange resolve(NSRange range, std::size_t length) {
    std::size_t location = std::min(range.location, length);
    std::size_t len = range.length == 0 ? length - location : std::min(range.length, length - location);
    return NSMakeRange(location, len);
}

} // namespace

CTFramesetter::CTFramesetter(NSAttributedString text, UIFont defaultFont)
    : text_(wrapping(text)), defaultFont_(std::move(defaultFont)) {}

// Expects a range already passed through resolve. The cache owns the result, so the reference is
// good only until later calls evict that entry.
const TextLayout& CTFramesetter::layout(NSRange range, CGSize size) const {
    // Sizes must match exactly, height included: measuring at one height and framing at another
    // makes two layouts.
    for (const auto& c : cache_)
        if (c.range == range && c.size.width == size.width && c.size.height == size.height)
            return *c.layout;
    TextLayoutOptions o;
    o.size = size;
    o.defaultFont = defaultFont_;
    NSAttributedString part =
        range.location == 0 && range.length == text_.length() ? text_ : text_.attributedSubstringFromRange(range);
    auto made = std::make_shared<TextLayout>(TextLayout::make(part, o));
    // Evicts the entry inserted first; a hit does not move an entry back in line.
    if (cache_.size() >= kCachedLayouts)
        cache_.erase(cache_.begin());
    cache_.push_back({range, size, made});
    return *made;
}

CGSize CTFramesetter::suggestFrameSizeWithConstraints(NSRange range, CGSize constraints, NSRange* fitRange) const {
    NSRange r = resolve(range, text_.length());
    if (r.length == 0) {
        if (fitRange)
            *fitRange = r;
        return CGSizeZero;
    }
    const TextLayout& l = layout(r, constraints);
    if (fitRange) {
        // Starting at the range's location yields an empty fit when there are no lines. With
        // location 20, a line range of {5, 7} moves the end to 32.
        std::size_t end = r.location;
        for (const auto& line : l.lines())
            end = std::max(end, r.location + NSMaxRange(line.range));
        *fitRange = NSMakeRange(r.location, end - r.location);
    }
    return l.usedSize();
}

CTFrame CTFramesetter::createFrame(NSRange range, CGRect rect) const {
    CTFrame frame;
    frame.rect_ = rect;
    NSRange r = resolve(range, text_.length());
    frame.visible_ = NSMakeRange(r.location, 0);
    if (r.length == 0)
        return frame;
    const TextLayout& l = layout(r, rect.size);
    std::size_t end = r.location;
    // Each line is copied because the cached layout must keep its relative indices for the next
    // caller.
    for (TextLine line : l.lines()) {
        // Layout indices are relative to the range laid out.
        line.range.location += r.location;
        // NSNotFound is a marker, not an index, so shifting it would make it look like a real
        // position.
        for (auto& s : line.sourceIndex)
            if (s != NSNotFound)
                s += r.location;
        for (auto& run : line.runs)
            if (run.range.location != NSNotFound)
                run.range.location += r.location;
        end = std::max(end, NSMaxRange(line.range));
        frame.origins_.push_back(line.origin);
        frame.lines_.push_back(CTLine::fromTextLine(line));
    }
    frame.visible_ = NSMakeRange(r.location, end - r.location);
    frame.usedHeight_ = l.usedSize().height;
    return frame;
}

void CTFrame::draw(CGContext& ctx) const {
    // createFrame appends origins and lines in pairs, so one index serves both.
    for (std::size_t i = 0; i < lines_.size(); ++i)
        lines_[i].draw(ctx, {rect_.origin.x + origins_[i].x, rect_.origin.y + origins_[i].y});
}
