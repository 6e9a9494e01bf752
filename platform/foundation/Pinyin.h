// Pinyin: Chinese characters written in pinyin, over ICU's Han-Latin transliteration.
//
// Stateless for callers, any thread (the one shared transliterator is made once and used under a lock). Output is
// lower case, without tone marks, with ü written "v" (绿 gives "lv"). Characters outside the Han script pass through
// unchanged. A reading is ICU's: within a run of Chinese characters ICU picks readings by context (重庆 gives
// "chongqing"), a single character gets its most common reading (重 gives "zhong").
#pragma once

#include <optional>
#include <string>
#include <string_view>

class Pinyin {
public:
    // The text with every run of Chinese characters written in pinyin; the syllables of a run are joined by
    // `separator` ("张三" gives "zhangsan", with " " "zhang san"). Ill-formed UTF-8 reads as U+FFFD.
    static std::string convert(std::string_view text, std::string_view separator = "");

    // The reading of one character ("张" gives "zhang"); nothing for a character that has none (a Latin letter, a
    // digit, punctuation, a Han character ICU cannot read).
    static std::optional<std::string> reading(char32_t c);
};
