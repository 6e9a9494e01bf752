// MD5 hex digests against the RFC 1321 test suite.
#include "foundation/MD5.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(MD5, MatchesTheReferenceDigestsInLowerCase) {
    const struct {
        std::string input;
        std::string digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(md5Hex(c.input), c.digest) << c.input;
}

TEST(MD5, HashesBytesIncludingZerosLikeTheSameText) {
    const std::vector<std::uint8_t> bytes = {'a', 0, 'b', 0xFF};
    EXPECT_EQ(md5Hex(bytes), md5Hex(std::string_view("a\0b\xFF", 4)));
    EXPECT_NE(md5Hex(bytes), md5Hex("a"));
}

// A detached worker may still be naming a cached file while the process exits, after the exit handlers
// registered later than its own start have run. One registered before the first digest stands in for it.
TEST(MD5, DigestsStillWorkAfterTheExitHandlersRegisteredLaterHaveRun) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atexit([] { std::_Exit(md5Hex("abc") == "900150983cd24fb0d6963f7d28e17f72" ? 0 : 3); });
            (void)md5Hex("the first digest sets the library up");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
