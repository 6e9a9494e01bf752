// Bounding rectangles of character ranges.
#include "uikit/text/NSLayoutManager.h"

// Lays the text out once, at construction, with the container's width and an unlimited height, and
// answers range queries from that stored layout. A queried range is clamped and widened first,
// then the rectangles found for it are joined into one.
NSLayoutManager::NSLayoutManager(const NSAttributedString& textStorage, CGSize containerSize)
    : text_(textStorage), layout_([&] {
          TextLayoutOptions o;
          o.size = containerSize;
          o.size.height = CGFLOAT_MAX_VALUE;
          return TextLayout::make(textStorage, o);
      }()) {}

NSRange NSLayoutManager::actualCharacterRangeForRange(NSRange range) const {
    const auto& t = text_.utf16();
    std::size_t start = std::min(range.location, t.size());
    std::size_t end = std::min(t.size(), start + std::min(range.length, t.size() - start));
    // In a text of "a", a surrogate pair and "b", the range (2, 1) starts on the low half and
    // becomes (1, 2).
    if (start > 0 && start < t.size() && t[start] >= 0xDC00 && t[start] <= 0xDFFF)
        --start;
    if (end > 0 && end < t.size() && t[end] >= 0xDC00 && t[end] <= 0xDFFF)
        ++end;
    return NSMakeRange(start, end - start);
}

CGRect NSLayoutManager::boundingRectForCharacterRange(NSRange range) const {
    CGRect out = CGRectZero;
    for (const CGRect& r : layout_.rectsForRange(actualCharacterRangeForRange(range)))
        out = CGRectUnion(out, r);
    return out;
}
