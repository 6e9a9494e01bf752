// UTF-16 range arithmetic for text inputs.
#include "uikit/text/TextEditing.h"

#include "foundation/Utf16.h"

namespace TextEditing {

std::size_t length(const std::string& text) {
    return Utf16::length(text);
}

namespace {
// An index past the end becomes the length, and one between the halves of a surrogate pair moves
// back to the high half: for one such pair, 1 becomes 0 and 2 stays.
std::size_t roundDown(const std::u16string& u, std::size_t i) {
    if (i > u.size())
        i = u.size();
    if (i > 0 && i < u.size() && u[i] >= 0xDC00 && u[i] <= 0xDFFF && u[i - 1] >= 0xD800 && u[i - 1] <= 0xDBFF)
        --i;
    return i;
}
} // namespace

NSRange clamp(const std::string& text, NSRange range) {
    std::u16string u = Utf16::fromUtf8(text);
    std::size_t start = roundDown(u, range.location);
    // The sum is formed only when it stays inside the text, so a huge length cannot overflow: with
    // 5 units, {3, 10} has 10 > 5 - 3 and ends at 5.
    std::size_t end = range.location > u.size() || range.length > u.size() - std::min(range.location, u.size())
                          ? u.size()
                          : range.location + range.length;
    end = roundDown(u, end);
    if (end < start)
        end = start;
    return {start, end - start};
}

std::string replace(const std::string& text, NSRange range, const std::string& replacement) {
    std::u16string u = Utf16::fromUtf8(text);
    NSRange r = clamp(text, range);
    u.replace(r.location, r.length, Utf16::fromUtf8(replacement));
    return Utf16::toUtf8(u);
}

NSRange backspaceRange(const std::string& text, NSRange selection) {
    NSRange sel = clamp(text, selection);
    if (sel.length > 0 || sel.location == 0)
        return sel;
    std::u16string u = Utf16::fromUtf8(text);
    // The clamped caret is at least 1 here and on a code point boundary, so one unit back is a
    // whole character or a low surrogate, which takes its high half along.
    std::size_t start = sel.location - 1;
    if (start > 0 && u[start] >= 0xDC00 && u[start] <= 0xDFFF && u[start - 1] >= 0xD800 && u[start - 1] <= 0xDBFF)
        --start;
    return {start, sel.location - start};
}

} // namespace TextEditing
