// ChineseInclude: whether a text holds a Chinese character (a UTF-16 unit strictly between U+4E00 and U+9FFF).
//
// Class-level, any thread, no state. Used by contact search to choose between text and pinyin matching.
#pragma once

#include <string_view>

class ChineseInclude {
public:
    // False for the empty text; U+4E00 itself does not count. Ill-formed UTF-8 reads as U+FFFD.
    static bool isIncludeChineseInString(std::string_view text);
};
