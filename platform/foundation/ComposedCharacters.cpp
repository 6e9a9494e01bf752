// Character boundaries through ICU's break iterator.
#include "foundation/ComposedCharacters.h"

#include "foundation/Utf16.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <memory>

// Converts the text to UTF-16 and takes the ICU character boundaries on either side of the index,
// or looks at surrogate pairs alone when no break iterator can be made.
NSRange Utf16::rangeOfComposedCharacterSequenceAtIndex(std::string_view utf8, std::size_t index) {
    const std::u16string text = fromUtf8(utf8);
    if (index >= text.size())
        return {text.size(), 0};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !it) {
        // Without break rules a surrogate pair is still kept whole.
        std::size_t start = index;
        // An index on the low half steps back to the high half: for units 0061 D83D DE00, index 2
        // gives {1, 2}.
        if (start > 0 && text[start] >= 0xDC00 && text[start] <= 0xDFFF && text[start - 1] >= 0xD800 &&
            text[start - 1] <= 0xDBFF)
            --start;
        std::size_t end = start + 1;
        if (end < text.size() && text[start] >= 0xD800 && text[start] <= 0xDBFF && text[end] >= 0xDC00 &&
            text[end] <= 0xDFFF)
            ++end;
        return {start, end - start};
    }
    // This string borrows the buffer without copying, so text must outlive it.
    icu::UnicodeString us(false, reinterpret_cast<const UChar*>(text.data()), int32_t(text.size()));
    it->setText(us);
    // The order matters: following finds the first boundary after the index, and previous steps
    // back from there to the sequence's start.
    int32_t end = it->following(int32_t(index));
    int32_t start = it->previous();
    if (end == icu::BreakIterator::DONE)
        end = int32_t(text.size());
    if (start == icu::BreakIterator::DONE)
        start = 0;
    return {std::size_t(start), std::size_t(end - start)};
}
