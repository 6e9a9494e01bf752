// The HTTP layer's small readers: answer character sets, form encoding and resume records.
#include "Classes/Network/ATNetworkUtils.h"
#include "kits/http/HttpResumeRecord.h"

#include <gtest/gtest.h>

namespace {

TEST(ATNetworkUtilsTest, AnswersAreDecodedFromTheCharacterSetTheyName) {
    struct Case {
        const char* contentType; // null: no header
        const char* encoding;
    };
    std::vector<Case> cases = {
        {nullptr, "utf-8"},
        {"text/plain", "utf-8"},
        {"text/html; charset=GBK", "gbk"},
        {"text/html; charset=\"utf-8\"; q=1", "utf-8"},
        {"text/plain; charset=no-such-set", "utf-8"},
    };
    for (const auto& c : cases) {
        std::map<std::string, std::string> headers;
        if (c.contentType)
            headers["content-type"] = c.contentType;
        EXPECT_EQ(ATNetworkUtils::stringEncodingWithHeaders(headers), c.encoding)
            << (c.contentType ? c.contentType : "none");
    }
    EXPECT_EQ(ATNetworkUtils::decodeBody({0xD6, 0xD0, 0xCE, 0xC4}, "gbk"), "中文");
    EXPECT_EQ(ATNetworkUtils::decodeBody({'o', 0xFF, 'k'}, "utf-8"), "o\xEF\xBF\xBDk") << "bad bytes become U+FFFD";
}

TEST(ATNetworkUtilsTest, FormsEscapeEveryReservedCharacter) {
    EXPECT_EQ(ATNetworkUtils::queryStringFromArguments({{"b", "x y&z=1"}, {"a", 3}, {"c", true}}),
              "a=3&b=x%20y%26z%3D1&c=true");
    EXPECT_EQ(ATNetworkUtils::queryStringFromArguments({{"名", "值"}}), "%E5%90%8D=%E5%80%BC");
    EXPECT_EQ(ATNetworkUtils::queryStringFromArguments(nlohmann::json::array({1})), "");
}

TEST(ATNetworkUtilsTest, OnlyWellFormedResumeRecordsAreAccepted) {
    HttpResumeRecord record{"http://h.test/a", 1234, "\"tag\"", ""};
    auto decoded = HttpResumeRecord::decode(record.encoded());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->url, record.url);
    EXPECT_EQ(decoded->received, 1234);
    EXPECT_EQ(decoded->etag, "\"tag\"");
    for (std::string bad : {"", "not json", "[]", R"({"url":"u"})", R"({"url":"u","received":-1})",
                            R"({"url":1,"received":2})", R"({"url":"u","received":"2"})"}) {
        EXPECT_FALSE(ATNetworkUtils::validateResumeData(std::vector<std::uint8_t>(bad.begin(), bad.end()))) << bad;
    }
    EXPECT_TRUE(ATNetworkUtils::validateResumeData(record.encoded()));
}

} // namespace
