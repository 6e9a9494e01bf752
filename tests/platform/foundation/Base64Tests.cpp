// Base64: the standard test vectors and strict refusal of malformed text.
#include "foundation/Base64.h"

#include <gtest/gtest.h>

namespace {

TEST(Base64, StandardVectorsBothWays) {
    // The lengths cover each remainder by three: one byte left over ends in "==", two in "=", none
    // without padding. The last row needs its explicit length because it starts with a zero byte,
    // and it reaches both "/" and "+".
    std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\0\xff\xfe", 3), "AP/+"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::encode(plain), encoded);
        auto decoded = Base64::decode(encoded);
        ASSERT_TRUE(decoded.has_value()) << encoded;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), plain);
    }
}

TEST(Base64, MalformedTextIsRefused) {
    // Covers missing or excess padding, data after padding, whitespace, and the "-" of the URL
    // alphabet.
    for (const char* text : {"Zg", "Zg=", "Z===", "====", "Zg==Zg==", "Zm9v\n", "Zm 9", "Zm9-", "Zg=a"})
        EXPECT_EQ(Base64::decode(text), std::nullopt) << text;
}

} // namespace
