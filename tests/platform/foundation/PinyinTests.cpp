// Chinese to pinyin: no tones, ü as v, lower case, readings joined or separated.
#include "foundation/Pinyin.h"

#include <gtest/gtest.h>

namespace {

TEST(Pinyin, ConvertsRunsOfChineseAndKeepsOtherText) {
    const struct {
        const char* text;
        const char* separator;
        const char* expected;
    } cases[] = {
        {"张三", "", "zhangsan"},
        {"绿色", "", "lvse"},
        {"女儿", "", "nver"},
        {"略", "", "lve"},
        {"重庆", "", "chongqing"}, // a reading chosen by context
        {"张三abc", "", "zhangsanabc"},
        {"你好 世界!", "", "nihao shijie!"},
        {"ABC", "", "ABC"},
        {"", "", ""},
        {"张三", " ", "zhang san"},
        {"\xFF张", "", "\xEF\xBF\xBDzhang"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Pinyin::convert(c.text, c.separator), c.expected) << c.text;
}

TEST(Pinyin, ReadingOfOneCharacter) {
    EXPECT_EQ(Pinyin::reading(U'张'), "zhang");
    EXPECT_EQ(Pinyin::reading(U'吕'), "lv");
    for (const char32_t c : {U'a', U'1', U' ', U'々', U'，', char32_t(0xFFFD)})
        EXPECT_FALSE(Pinyin::reading(c));
}

} // namespace
