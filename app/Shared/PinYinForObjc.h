// PinYinForObjc: full pinyin and pinyin initials of a text, the keys of contact search.
//
// Class-level, any thread, no state (the converter in foundation/Pinyin.h is shared and thread-safe). Pinyin is lower
// case, without tones, with ü written "v".
#pragma once

#include <string>
#include <string_view>

class PinYinForObjc {
public:
    // Every Chinese character in pinyin, readings run together ("张三" gives "zhangsan"); other characters are kept.
    static std::string chineseConvertToPinYin(std::string_view text);
    // The first letter of each character's reading, from the start up to the first character without one
    // ("张三abc" gives "zs"; a text that starts with a Latin letter gives the empty text).
    static std::string chineseConvertToPinYinHead(std::string_view text);
};
