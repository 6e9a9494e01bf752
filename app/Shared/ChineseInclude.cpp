// A scan of the text's code points; a character beyond U+FFFF is a surrogate pair, never in the range.
#include "Shared/ChineseInclude.h"

#include "foundation/Utf16.h"

bool ChineseInclude::isIncludeChineseInString(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = Utf16::decodeNext(text, i);
        if (c > 0x4E00 && c < 0x9FFF)
            return true;
    }
    return false;
}
