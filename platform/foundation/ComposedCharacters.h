// Composed character sequences (user-perceived characters: a surrogate pair, a letter with its marks, an emoji
// with its modifiers and joiners), found with ICU's character break rules. Ranges are in UTF-16 code units.
// Stateless, any thread.
#pragma once

#include "foundation/NSRange.h"

#include <string_view>

namespace Utf16 {

// The platform's rangeOfComposedCharacterSequenceAtIndex: the sequence that holds the unit at `index`. An index at
// or past the end gives {length, 0}.
NSRange rangeOfComposedCharacterSequenceAtIndex(std::string_view utf8, std::size_t index);

} // namespace Utf16
