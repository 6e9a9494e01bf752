// The editing rules text inputs share: UTF-16 ranges over UTF-8 text, clamped to the text and never splitting a
// surrogate pair, and the replacement a key press makes. Stateless functions, any thread.
#pragma once

#include "foundation/NSRange.h"

#include <string>

namespace TextEditing {

// The text's length in UTF-16 units.
std::size_t length(const std::string& text);
// `range` clamped to the text, both ends moved back to the start of the code point they fall in.
NSRange clamp(const std::string& text, NSRange range);
// The text with `range` replaced by `replacement` (the range clamped first).
std::string replace(const std::string& text, NSRange range, const std::string& replacement);
// What the backspace key removes: the selection, or the code point before the caret.
NSRange backspaceRange(const std::string& text, NSRange selection);

} // namespace TextEditing
