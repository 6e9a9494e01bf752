// UTF-16 helpers: the app keeps text as UTF-8, but counts, cuts and ranges it in UTF-16 code units.
//
// Stateless functions, any thread. Ill-formed UTF-8 never fails: each maximal ill-formed subsequence reads as one
// U+FFFD (one UTF-16 unit), and every text these functions return is well-formed UTF-8. Cuts never split a
// surrogate pair: an index that falls between the two halves of a pair counts as the index of the pair's start.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/NSRange.h"

namespace Utf16 {

// Decodes the code point at `offset` and moves `offset` past it; an ill-formed sequence gives U+FFFD.
// Precondition: offset < utf8.size().
char32_t decodeNext(std::string_view utf8, std::size_t& offset);

// Appends the UTF-8 form of `c`; a surrogate or a value beyond U+10FFFF appends U+FFFD.
void appendUtf8(std::string& out, char32_t c);

// Number of UTF-16 code units of the text.
std::size_t length(std::string_view utf8);

bool isValidUtf8(std::string_view text);

// The text with every ill-formed sequence replaced by U+FFFD (unchanged when it is well-formed).
std::string sanitize(std::string_view text);

std::u16string fromUtf8(std::string_view utf8);

// A lone surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view utf16);

// The part of the text covered by a UTF-16 range. The range is clamped to the text; both ends round down to the
// start of the code point they fall in, so a pair is kept or dropped whole.
std::string substring(std::string_view utf8, NSRange range);

// The longest prefix of at most `maxUnits` UTF-16 units that ends on a code point boundary.
std::string truncate(std::string_view utf8, std::size_t maxUnits);

// White space and line breaks as the platform's whitespace-and-newline set counts them: the Unicode space
// separators (U+0020, U+00A0, U+1680, U+2000-U+200A, U+202F, U+205F, U+3000), U+2028, U+2029, the controls
// U+0009-U+000D and U+0085.
bool isWhitespaceOrNewline(char32_t c);

// The text without white space and line breaks (as above) at either end.
std::string trimWhitespaceAndNewlines(std::string_view utf8);

} // namespace Utf16
