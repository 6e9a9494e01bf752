// The signature rule: key order with numeric digit runs, value texts, salt on both sides.
#include "Classes/Network/ATRequestSignature.h"

#include "foundation/MD5.h"

#include <gtest/gtest.h>

TEST(ATRequestSignature, KeyOrderIsCaseSensitiveWithDigitRunsByValue) {
    struct Case {
        const char* a;
        const char* b;
    } ascending[] = {
        {"B", "a2"},   {"a2", "a10"},  {"a9", "a10"},  {"k2", "k10"},    {"a", "ab"},
        {"Z", "a"},    {"a1b", "a2a"}, {"x9y", "x10"}, {"cmd", "ctype"}, {"platform", "session_token"},
        {"a01", "a1"}, {"a1", "a02"},
    };
    for (const auto& c : ascending) {
        SCOPED_TRACE(std::string(c.a) + " < " + c.b);
        EXPECT_LT(ATRequestSignature::compareKeys(c.a, c.b), 0);
        EXPECT_GT(ATRequestSignature::compareKeys(c.b, c.a), 0);
    }
    EXPECT_EQ(ATRequestSignature::compareKeys("a10", "a10"), 0);
}

TEST(ATRequestSignature, JoinsNamesAndValueTextsInsideTheSalt) {
    nlohmann::json fields = {{"a10", "x"}, {"a2", 7}, {"B", "中"}, {"uid", "0"}};
    std::string expected = md5Hex("saltsaltB中a27a10xuid0saltsalt");
    std::transform(expected.begin(), expected.end(), expected.begin(), [](unsigned char c) { return std::toupper(c); });
    EXPECT_EQ(ATRequestSignature::sign(fields, "saltsalt"), expected);
    EXPECT_EQ(ATRequestSignature::sign(fields, "saltsalt").size(), 32u);
    // Anything but an object signs as the empty set.
    EXPECT_EQ(ATRequestSignature::sign(nlohmann::json::array(), "s"), ATRequestSignature::sign({}, "s"));
}

TEST(ATRequestSignature, SaltIsASettingOfEightLowerCaseLettersByDefault) {
    const std::string& salt = ATRequestSignature::signingSalt();
    if (std::getenv("QUILLORY_SIGNING_SALT"))
        GTEST_SKIP() << "the salt comes from the environment";
    ASSERT_EQ(salt.size(), 8u);
    EXPECT_TRUE(std::all_of(salt.begin(), salt.end(), [](char c) { return c >= 'a' && c <= 'z'; }));
}
