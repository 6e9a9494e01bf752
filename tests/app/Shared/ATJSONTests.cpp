// Conversions between JSON values, text and bytes, and reading the JSON conformance suite.
#include "Shared/NSObject+ATJSON.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using Bytes = std::vector<std::uint8_t>;
using nlohmann::json;

// The length comes from the string_view, so a literal passed here ends at its first zero byte.
// Characters are converted one by one, and "\xFF" becomes the single byte 255.
Bytes bytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

TEST(ATJSON, ReadsOnlyArraysAndObjects) {
    EXPECT_EQ(at_JSONObject("[1,2]"), json::array({1, 2}));
    EXPECT_EQ(at_JSONObject(bytes(R"({"a":"中"})")), json({{"a", "中"}}));
    EXPECT_EQ(at_JSONObject(json("[true]")), json::array({true})); // a JSON text value is parsed
    const json dictionary = {{"k", 1}};
    EXPECT_EQ(at_JSONObject(dictionary), dictionary);
    // Each text is refused for its own reason: no JSON at all, empty input, a scalar at the top,
    // an array cut short, characters after the closing brace, and a byte that is not valid UTF-8.
    for (const char* text : {"abc", "", "1", "\"s\"", "null", "[1,", "{\"a\":1}x", "[\"\xFF\"]"}) {
        EXPECT_FALSE(at_JSONObject(text)) << text;
    }
    EXPECT_FALSE(at_JSONObject(json(5)));
    EXPECT_FALSE(at_JSONObject(Bytes{}));
    EXPECT_FALSE(at_JSONObject(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(at_JSONObject(std::string(100000, '[') + std::string(100000, ']'))); // too deep
}

TEST(ATJSON, WritesCompactTextAndBytes) {
    const json value = {{"type", "2"}, {"msg", "微笑"}};
    // nlohmann::json keeps object keys sorted, so "msg" comes out before "type" although the value
    // was built the other way round.
    EXPECT_EQ(at_JSONString(value), R"({"msg":"微笑","type":"2"})");
    EXPECT_EQ(at_JSONData(json::array({1, "a"})), bytes(R"([1,"a"])"));
    EXPECT_EQ(at_JSONString(std::string("plain")), "plain");
    EXPECT_EQ(at_JSONString(json("plain")), "plain");
    EXPECT_EQ(at_JSONString(bytes("中文")), "中文");
    EXPECT_FALSE(at_JSONString(bytes("\xFF")));
    EXPECT_EQ(at_JSONData("中"), bytes("中"));
    EXPECT_EQ(at_JSONData(bytes("\x01\x02")), bytes("\x01\x02"));
}

TEST(ATJSON, GivesNothingForValuesJsonCannotWrite) {
    EXPECT_FALSE(at_JSONString(json(3))); // not an array or object
    EXPECT_FALSE(at_JSONData(json(nullptr)));
    EXPECT_FALSE(at_JSONString(json::array({std::nan("")})));
    // JSON has no notation for NaN or infinity. A plain nlohmann dump() would write null for them,
    // which would not satisfy this line or the one before it.
    EXPECT_FALSE(at_JSONData(json({{"a", HUGE_VAL}})));
    EXPECT_FALSE(at_JSONString(json::array({std::string("\xFF")})));
    EXPECT_FALSE(at_JSONString(json::binary({1, 2})));
}

// Every case of the conformance suite: accepted texts give their array or object (or nothing for a scalar at the
// top), rejected texts give nothing, the rest may go either way; none may crash.
TEST(ATJSON, ConformanceSuite) {
    const char* root = std::getenv("QUILLORY_TESTDATA_DIR");
    // The path is built only when the variable is set, because a std::filesystem::path must not be
    // made from a null pointer.
    const std::filesystem::path folder = root ? std::filesystem::path(root) / "json-test-suite" / "test_parsing" : "";
    ASSERT_TRUE(root && std::filesystem::is_directory(folder)) << "tests/data/json-test-suite is missing";
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const Bytes content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto value = at_JSONObject(content);
        // The file name's prefix carries the expected outcome. Files with neither prefix only have
        // to come back from the call above.
        if (name.starts_with("n_")) {
            EXPECT_FALSE(value) << name;
        } else if (name.starts_with("y_")) {
            // The first byte that is not JSON whitespace tells which accepted texts must give a
            // value: " []" starts with '[' and does, while a quoted string starts with '"' and
            // must give nothing.
            const auto first = std::find_if(content.begin(), content.end(), [](std::uint8_t b) {
                return b != ' ' && b != '\t' && b != '\n' && b != '\r';
            });
            const bool container = first != content.end() && (*first == '[' || *first == '{');
            EXPECT_EQ(value.has_value(), container) << name;
        }
        ++checked;
    }
    // An empty folder would otherwise pass without a single case having been read.
    EXPECT_GT(checked, 0);
}

} // namespace
