// The text system's layout manager, as far as measuring goes: an attributed string laid out in a text container
// of a given size (unlimited lines), and the bounding rectangle of a character range there. Glyph ranges are
// character ranges (one glyph per UTF-16 unit; a range that splits a surrogate pair widens to the whole pair).
// Value type; main thread.
#pragma once

#include "uikit/text/TextLayout.h"

class NSLayoutManager {
public:
    NSLayoutManager(const NSAttributedString& textStorage, CGSize containerSize);

    // `range` widened to whole characters and clamped to the text.
    NSRange actualCharacterRangeForRange(NSRange range) const;
    // The smallest rectangle around the line fragments of the range, in container coordinates; empty when the
    // range shows nothing.
    CGRect boundingRectForCharacterRange(NSRange range) const;
    const TextLayout& layout() const { return layout_; }

private:
    NSAttributedString text_;
    TextLayout layout_;
};
