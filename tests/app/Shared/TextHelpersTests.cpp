// Chinese detection, pinyin keys and the MD5 text hash.
#include "Shared/ChineseInclude.h"
#include "Shared/NSString+Hash.h"
#include "Shared/PinYinForObjc.h"

#include <gtest/gtest.h>

namespace {

TEST(ChineseInclude, CountsUnitsStrictlyInsideTheRange) {
    const std::pair<const char*, bool> cases[] = {
        {"abc", false},
        {"a张", true},
        {"一", false},
        {"丁", true},
        {"\xEF\xBF\xBE", false} /* U+FFFE */,
        {"鿾", true} /* U+9FFE */,
        {"鿿", false} /* U+9FFF */,
        {"𠀀", false} /* beyond U+FFFF */,
        {"", false},
        {"\xFF", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ChineseInclude::isIncludeChineseInString(text), expected) << text;
}

TEST(PinYinForObjc, FullPinyinAndInitials) {
    const struct {
        const char* text;
        const char* full;
        const char* head;
    } cases[] = {
        {"张三", "zhangsan", "zs"},
        {"张三abc", "zhangsanabc", "zs"},
        {"abc张三", "abczhangsan", ""}, // starts with a Latin letter
        {"吕布", "lvbu", "lb"},
        {"张 三", "zhang san", "z"}, // the blank has no reading and stops the initials
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PinYinForObjc::chineseConvertToPinYin(c.text), c.full) << c.text;
        EXPECT_EQ(PinYinForObjc::chineseConvertToPinYinHead(c.text), c.head) << c.text;
    }
}

TEST(Hash, LowerCaseMd5OfTheUtf8Bytes) {
    EXPECT_EQ(Hash(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Hash("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Hash("中"), "aed1dfbc31703955e64806b799b67645");
}

} // namespace
