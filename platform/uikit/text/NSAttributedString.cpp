// Attributed text storage: runs kept sorted, covering the text, with equal neighbours merged.
#include "uikit/text/NSAttributedString.h"

#include "foundation/Utf16.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/text/TextLayout.h"

namespace {
// Holds UTF-16 text beside its attribute runs and passes measuring and drawing to TextLayout.
// Edits within the text clamp their range and end in replaceCharactersInRange, which rebuilds the
// run list and changes text and runs together. Attribute changes take the same road: copy the
// substring, alter its runs, put it back. Appending has its own shorter path that works at the end
// of the run list.
bool isLow(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}
} // namespace

NSAttributedString::NSAttributedString(const std::string& utf8, const NSAttributes& attributes)
    : text_(Utf16::fromUtf8(utf8)) {
    // Empty text gets no run, so attributes passed with it are dropped and empty strings compare
    // equal.
    if (!text_.empty())
        runs_.push_back({NSMakeRange(0, text_.size()), attributes});
}

NSAttributedString NSAttributedString::fromUtf16(std::u16string text, const NSAttributes& attributes) {
    NSAttributedString s;
    s.text_ = std::move(text);
    if (!s.text_.empty())
        s.runs_.push_back({NSMakeRange(0, s.text_.size()), attributes});
    return s;
}

// The character just marks the place; the attachment itself travels in the run's attributes.
NSAttributedString NSAttributedString::attributedStringWithAttachment(const NSTextAttachmentPtr& attachment) {
    NSAttributes a;
    a.attachment = attachment;
    return fromUtf16(std::u16string(1, NSAttachmentCharacter), a);
}

std::string NSAttributedString::string() const {
    return Utf16::toUtf8(text_);
}

NSRange NSAttributedString::clamp(NSRange r) const {
    std::size_t start = std::min(r.location, text_.size());
    // Compares the length with the room left, because start + length could wrap around for a huge
    // length. In a text of 10 units, {7, 100} becomes {7, 3} and {20, 5} becomes {10, 0}.
    std::size_t end = r.length > text_.size() - start ? text_.size() : start + r.length;
    // Never split a surrogate pair: an end inside a pair moves to the pair's start.
    if (start < text_.size() && start > 0 && isLow(text_[start]))
        --start;
    // A range over just the high half thus becomes empty, while one over just the low half grows
    // to the whole pair. An empty range inside a pair moves in front of it.
    if (end < text_.size() && end > 0 && isLow(text_[end]))
        --end;
    if (end < start)
        end = start;
    return NSMakeRange(start, end - start);
}

NSAttributes NSAttributedString::attributesAtIndex(std::size_t index, NSRange* effective) const {
    for (const auto& run : runs_) {
        if (NSLocationInRange(index, run.range)) {
            if (effective)
                *effective = run.range;
            return run.attributes;
        }
    }
    // The zero length tells the caller that no run holds this index.
    if (effective)
        *effective = NSMakeRange(index, 0);
    return {};
}

// Passes on the overlap, not the whole run: a run {5, 10} seen through {8, 20} is reported as {8,
// 7}. The callback must not edit this string, as the loop is still walking its runs.
void NSAttributedString::enumerateAttributes(NSRange range,
                                             const std::function<void(const NSAttributes&, NSRange)>& fn) const {
    range = clamp(range);
    for (const auto& run : runs_) {
        std::size_t s = std::max(run.range.location, range.location);
        std::size_t e = std::min(NSMaxRange(run.range), NSMaxRange(range));
        if (s < e)
            fn(run.attributes, NSMakeRange(s, e - s));
    }
}

NSAttributedString NSAttributedString::attributedSubstringFromRange(NSRange range) const {
    // Clamped here as well, since the substring and the shift below both need the final location.
    range = clamp(range);
    NSAttributedString out;
    out.text_ = text_.substr(range.location, range.length);
    enumerateAttributes(range, [&](const NSAttributes& a, NSRange r) {
        // Runs arrive in this string's indices and are moved to start at 0 in the copy.
        out.runs_.push_back({NSMakeRange(r.location - range.location, r.length), a});
    });
    return out;
}

// Drops empty runs and joins neighbours that touch and have equal attributes. Without it, string
// equality, which compares run lists, would tell apart texts that look the same.
void NSAttributedString::coalesce() {
    std::vector<NSAttributedRun> out;
    for (auto& run : runs_) {
        if (run.range.length == 0)
            continue;
        if (!out.empty() && out.back().attributes == run.attributes &&
            NSMaxRange(out.back().range) == run.range.location) {
            out.back().range.length += run.range.length;
        } else {
            out.push_back(std::move(run));
        }
    }
    runs_ = std::move(out);
}

// Builds the new list in three steps: what lies before the range, the inserted runs shifted to its
// start, and what lies after. With one run {0, 6}, replacing {2, 2} by three characters gives {0,
// 2}, {2, 3} and {5, 2}.
void NSAttributedString::replaceCharactersInRange(NSRange range, const NSAttributedString& with) {
    range = clamp(range);
    std::vector<NSAttributedRun> out;
    for (const auto& run : runs_) {
        std::size_t s = run.range.location, e = NSMaxRange(run.range);
        if (s < range.location)
            out.push_back({NSMakeRange(s, std::min(e, range.location) - s), run.attributes});
    }
    for (const auto& run : with.runs_)
        out.push_back({NSMakeRange(run.range.location + range.location, run.range.length), run.attributes});
    // Signed, because a replacement shorter than the range moves the tail back.
    std::ptrdiff_t delta = std::ptrdiff_t(with.length()) - std::ptrdiff_t(range.length);
    for (const auto& run : runs_) {
        std::size_t s = run.range.location, e = NSMaxRange(run.range);
        // A run reaching past both ends of the range was also copied in the first loop, which is
        // how it splits in two.
        if (e > NSMaxRange(range)) {
            std::size_t ns = std::max(s, NSMaxRange(range));
            out.push_back({NSMakeRange(std::size_t(ns + delta), e - ns), run.attributes});
        }
    }
    text_.replace(range.location, range.length, with.text_);
    runs_ = std::move(out);
    // Joins the pieces again where the inserted attributes equal those around them.
    coalesce();
}

void NSAttributedString::replaceCharactersInRange(NSRange range, const std::string& utf8) {
    // Clamping comes first so that attributes are read at the position really used. An insertion
    // before existing text takes the attributes of the character after it; at the end it takes
    // those of the last character.
    range = clamp(range);
    // Plain text takes the attributes of the first replaced character, or of the one before.
    NSAttributes a = range.location < length() ? attributesAtIndex(range.location)
                     : range.location > 0      ? attributesAtIndex(range.location - 1)
                                               : NSAttributes{};
    replaceCharactersInRange(range, NSAttributedString(utf8, a));
}

void NSAttributedString::appendAttributedString(const NSAttributedString& other) {
    // Appending keeps the runs before the end as they are: only the runs added are copied, and the first of them
    // joins the last run when their attributes are equal.
    const std::size_t base = length();
    while (!runs_.empty() && runs_.back().range.length == 0)
        runs_.pop_back();
    text_ += other.text_;
    runs_.reserve(runs_.size() + other.runs_.size());
    for (const auto& run : other.runs_) {
        if (run.range.length == 0)
            continue;
        const NSRange moved = NSMakeRange(run.range.location + base, run.range.length);
        if (!runs_.empty() && NSMaxRange(runs_.back().range) == moved.location &&
            runs_.back().attributes == run.attributes)
            runs_.back().range.length += moved.length;
        else
            runs_.push_back({moved, run.attributes});
    }
}

void NSAttributedString::appendString(const std::string& utf8, const NSAttributes& attributes) {
    appendAttributedString(NSAttributedString(utf8, attributes));
}

// An index past the end appends, and one inside a surrogate pair inserts before the pair, both
// through clamping.
void NSAttributedString::insertAttributedString(const NSAttributedString& other, std::size_t index) {
    replaceCharactersInRange(NSMakeRange(index, 0), other);
}

// The empty replacement brings no runs, so equal runs on either side of the gap become one.
void NSAttributedString::deleteCharactersInRange(NSRange range) {
    replaceCharactersInRange(range, NSAttributedString());
}

void NSAttributedString::setAttributes(const NSAttributes& attributes, NSRange range) {
    range = clamp(range);
    if (range.length == 0)
        return;
    auto sub = attributedSubstringFromRange(range);
    // A single run replaces all the copied ones, so every earlier attribute in the range goes, an
    // attachment included.
    sub.runs_ = {{NSMakeRange(0, sub.length()), attributes}};
    replaceCharactersInRange(range, sub);
}

void NSAttributedString::addAttributes(const NSAttributes& attributes, NSRange range) {
    range = clamp(range);
    if (range.length == 0)
        return;
    auto sub = attributedSubstringFromRange(range);
    // Merges into each run by itself, so fields that the new attributes leave unset keep their
    // differences.
    for (auto& run : sub.runs_)
        run.attributes.merge(attributes);
    // Merging can make neighbours equal: a red and a blue run both given green become one if
    // nothing else differs.
    sub.coalesce();
    replaceCharactersInRange(range, sub);
}

void NSAttributedString::removeAttribute(NSAttributeName name, NSRange range) {
    range = clamp(range);
    if (range.length == 0)
        return;
    auto sub = attributedSubstringFromRange(range);
    // Works run by run for the same reason; runs that differed just in the removed attribute join
    // afterwards.
    for (auto& run : sub.runs_)
        run.attributes.remove(name);
    sub.coalesce();
    replaceCharactersInRange(range, sub);
}

CGRect NSAttributedString::boundingRectWithSize(CGSize size, unsigned options) const {
    TextLayoutOptions o;
    o.size = size;
    // Without the line-fragment option the text is measured as one line; with it, it is laid out
    // within the given size.
    o.singleLine = (options & NSStringDrawingUsesLineFragmentOrigin) == 0;
    o.truncatesLastVisibleLine = (options & NSStringDrawingTruncatesLastVisibleLine) != 0;
    auto layout = TextLayout::make(*this, o);
    return CGRect{{0, 0}, layout.usedSize()};
}

CGSize NSAttributedString::size() const {
    TextLayoutOptions o;
    o.singleLine = true;
    return TextLayout::make(*this, o).usedSize();
}

void NSAttributedString::drawInRect(CGRect rect) const {
    CGContext* ctx = UIGraphicsGetCurrentContext();
    if (!ctx)
        return;
    TextLayoutOptions o;
    // The rectangle's size limits the layout, while its origin is used just as the drawing
    // position.
    o.size = rect.size;
    TextLayout::make(*this, o).draw(*ctx, rect.origin);
}

void NSAttributedString::drawAtPoint(CGPoint point) const {
    CGContext* ctx = UIGraphicsGetCurrentContext();
    if (!ctx)
        return;
    TextLayoutOptions o;
    o.singleLine = true;
    TextLayout::make(*this, o).draw(*ctx, point);
}
