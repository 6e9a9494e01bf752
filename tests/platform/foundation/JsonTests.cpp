// Json: parsing to error values, type-keeping values, the lenient coercions and the outside conformance suite.
#include "foundation/Json.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Pins down the behaviour of the Json helpers layered on nlohmann::json. Json::parse returns a
// result holding either a value or an error with a message and a byte offset. On a parsed value,
// the get functions accept just the exact type, the to functions coerce, and the Field functions
// coerce and then fall back to a default. Several tests are tables with one input per row; the
// last one runs the parser over an outside suite of files found through an environment variable.
TEST(Json, ParseKeepsEachValueItsOwnType) {
    auto parsed = Json::parse(R"({"n":0,"t":"0","tt":"00","f":0.0,"b":false,"z":null})");
    ASSERT_TRUE(parsed.ok());
    // A const reference uses the const operator[], which must not be given a missing key; absent
    // names therefore go through the get functions.
    const auto& v = *parsed;
    EXPECT_TRUE(v["n"].is_number_integer());
    EXPECT_TRUE(v["t"].is_string());
    EXPECT_TRUE(v["f"].is_number_float());
    EXPECT_NE(v["n"], v["t"]);
    EXPECT_NE(v["t"], v["tt"]);
    EXPECT_EQ(Json::toText(v["n"]), "0");
    EXPECT_EQ(Json::toText(v["tt"]), "00");
    // The same 0 that toText turned into "0" is refused here, because the get functions do not
    // convert.
    EXPECT_EQ(Json::getString(v, "n"), std::nullopt);
    EXPECT_EQ(Json::getInt64(v, "t"), std::nullopt);
    EXPECT_EQ(Json::getInt64(v, "n"), 0);
    EXPECT_EQ(Json::getBool(v, "n"), std::nullopt);
    EXPECT_EQ(Json::getBool(v, "b"), false);
    EXPECT_EQ(Json::getString(v, "missing"), std::nullopt);
    EXPECT_EQ(Json::getObject(v, "t"), nullptr);
}

// The offset is the 0-based index of the first byte that cannot continue a valid text (the first byte of a whole
// token that may not stand there), or the text's length when it ends too early.
TEST(Json, BadTextGivesAnErrorValueWithItsPlace) {
    struct Case {
        // A std::string, not a char pointer, so that the rows with a zero byte inside keep their
        // full length.
        std::string text;
        // Bytes are counted, including leading blanks and a byte order mark. In "  [1,  ]" the
        // closing bracket that may not follow the comma is at 7; with the three-byte mark in front
        // of "[1,]" it is at 6. For 600 opening brackets the answer is 512, the index of the first
        // one past the nesting limit.
        size_t offset;
    } cases[] = {
        {"", 0},
        {"[", 1},
        {"{", 1},
        {"[1,2", 4},
        {"tru", 3},
        {"\"abc", 4},
        {"1.", 2},
        {"[1,]", 3},
        {"  [1,  ]", 7},
        {"-x", 1},
        {"trux", 3},
        {"[1e5 x]", 5},
        {"1 2", 2},
        {"1 23", 2},
        {"[1]  2", 5},
        {"[1 true]", 3},
        {"{\"a\" 1}", 5},
        {"{\"a\" \"bcd\"}", 5},
        {"{\"a\":1 \"b\":2}", 7},
        {"[\"a\\\"\" \"b\"]", 7},
        {"\"\xff\"", 1},
        {"[\"\xe4\xb8x\"]", 4},
        {"[\"a\nb\"]", 3},
        {"[\"\\ud800x\"]", 8},
        {"{\"a\":\"\\u00\"}", 10},
        {"\xef\xbb\xbf[1,]", 6},
        {std::string(600, '['), 512},
        {std::string("12\0", 3), 2},
        {std::string("[\"a\0\"]", 6), 3},
    };
    for (const auto& c : cases) {
        auto parsed = Json::parse(c.text);
        ASSERT_FALSE(parsed.ok()) << c.text;
        EXPECT_FALSE(parsed.error().message.empty());
        EXPECT_EQ(parsed.error().offset, c.offset) << c.text;
    }
    // Deep but within the limit is fine; brackets inside texts do not count toward it.
    EXPECT_TRUE(Json::parse(std::string(500, '[') + std::string(500, ']')).ok());
    EXPECT_TRUE(Json::parse("\"" + std::string(2000, '[') + "\"").ok());
}

TEST(Json, DumpNeverThrowsOnBadUtf8) {
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \xff escape.
    nlohmann::json v = {{"k", std::string("a\xff"
                                          "b")}};
    // EF BF BD is U+FFFD in UTF-8: the bad byte is replaced and the b after it is kept, where the
    // library's default dump would throw.
    EXPECT_EQ(Json::dump(v), "{\"k\":\"a\xEF\xBF\xBD"
                             "b\"}");
    EXPECT_EQ(Json::dump(nlohmann::json::array({1, "x"})), "[1,\"x\"]");
}

TEST(Json, FindPathStepsIntoNestedObjects) {
    auto v = nlohmann::json::parse(R"({"a":{"b":{"c":7}},"x":[1],"d.e":1})");
    ASSERT_NE(Json::findPath(v, "a.b.c"), nullptr);
    EXPECT_EQ(*Json::findPath(v, "a.b.c"), 7);
    // 7 is a number, so there is nothing to step into; the array under x is not indexed by "0"
    // either.
    EXPECT_EQ(Json::findPath(v, "a.b.c.d"), nullptr);
    EXPECT_EQ(Json::findPath(v, "a.x"), nullptr);
    EXPECT_EQ(Json::findPath(v, "x.0"), nullptr);
    EXPECT_EQ(Json::findPath(v, "d.e"), nullptr); // a dot always separates names
}

// One row per JSON value: what each coercion makes of it (std::nullopt: cannot stand for the type).
TEST(Json, CoercionRules) {
    using nlohmann::json;
    // The columns are independent: a value may serve one type and be refused for another.
    // 9223372036854775808 fits uint64_t but not int64_t, and -1 is the other way round.
    struct Row {
        const char* value;
        std::optional<std::string> text;
        std::optional<int64_t> i64;
        std::optional<int32_t> i32;
        std::optional<uint64_t> u64;
        std::optional<bool> flag;
        std::optional<double> dbl;
    };
    const auto none = std::nullopt;
    // Integers come from cutting off the fraction, so -12.9 gives -12 and no unsigned value. The
    // flag looks at the number before that cut: 0.1 is 0 as an integer yet true as a bool. Text
    // such as " 12", "0x10", "nan" or "inf" gives no number at all. JSON booleans convert to
    // neither text nor numbers, though the words true, YES and no work as flags.
    Row rows[] = {
        {"0", "0", 0, 0, 0u, false, 0.0},
        {"\"0\"", "0", 0, 0, 0u, false, 0.0},
        {"\"00\"", "00", 0, 0, 0u, false, 0.0},
        {"12.0", "12", 12, 12, 12u, true, 12.0},
        {"12.9", "12.9", 12, 12, 12u, true, 12.9},
        {"-12.9", "-12.9", -12, -12, none, true, -12.9},
        {"\"12.5\"", "12.5", 12, 12, 12u, true, 12.5},
        {"0.1", "0.1", 0, 0, 0u, true, 0.1},
        {"1e20", "1e+20", none, none, none, true, 1e20},
        {"2147483647", "2147483647", 2147483647, 2147483647, 2147483647u, true, 2147483647.0},
        {"2147483648", "2147483648", 2147483648, none, 2147483648u, true, 2147483648.0},
        {"\"-2147483649\"", "-2147483649", -2147483649, none, none, true, -2147483649.0},
        {"9223372036854775807", "9223372036854775807", INT64_MAX, none, 9223372036854775807u, true,
         9223372036854775807.0},
        {"\"9223372036854775807\"", "9223372036854775807", INT64_MAX, none, 9223372036854775807u, true,
         9223372036854775807.0},
        {"9223372036854775808", "9223372036854775808", none, none, 9223372036854775808u, true, 9223372036854775808.0},
        {"18446744073709551615", "18446744073709551615", none, none, UINT64_MAX, true, 18446744073709551615.0},
        {"\"99999999999999999999\"", "99999999999999999999", none, none, none, true, 1e20},
        {"-1", "-1", -1, -1, none, true, -1.0},
        {"1e300", "1e+300", none, none, none, true, 1e300},
        {"true", none, none, none, none, true, none},
        {"false", none, none, none, none, false, none},
        {"\"true\"", "true", none, none, none, true, none},
        {"\"YES\"", "YES", none, none, none, true, none},
        {"\"no\"", "no", none, none, none, false, none},
        {"\"abc\"", "abc", none, none, none, none, none},
        {"\"\"", "", none, none, none, none, none},
        {"\" 12\"", " 12", none, none, none, none, none},
        {"\"0x10\"", "0x10", none, none, none, none, none},
        {"\"nan\"", "nan", none, none, none, none, none},
        {"\"inf\"", "inf", none, none, none, none, none},
        {"null", none, none, none, none, none, none},
        {"{}", none, none, none, none, none, none},
        {"[1]", none, none, none, none, none, none},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.value);
        // The library's own parser supplies the value, so these rows test the coercions apart from
        // Json::parse.
        json v = json::parse(r.value);
        EXPECT_EQ(Json::toText(v), r.text);
        EXPECT_EQ(Json::toInt64(v), r.i64);
        EXPECT_EQ(Json::toInt32(v), r.i32);
        EXPECT_EQ(Json::toUInt64(v), r.u64);
        EXPECT_EQ(Json::toBool(v), r.flag);
        EXPECT_EQ(Json::toDouble(v), r.dbl);
    }
}

// Member reads use the coercions, with the caller's fallback for a missing member, a value of no use and a
// value that is no object.
TEST(Json, FieldReadsCoerceOrFallBack) {
    const auto object = Json::parse(R"({"n": 7, "t": "12", "d": "2.5", "x": [1], "s": "王"})").value();
    EXPECT_EQ(Json::int64Field(object, "n"), 7);
    EXPECT_EQ(Json::int64Field(object, "t"), 12);
    EXPECT_EQ(Json::int64Field(object, "x", -1), -1);
    EXPECT_EQ(Json::int64Field(object, "missing", -2), -2);
    EXPECT_EQ(Json::textField(object, "n"), "7");
    EXPECT_EQ(Json::textField(object, "s"), "王");
    EXPECT_EQ(Json::textField(object, "x", "none"), "none");
    EXPECT_DOUBLE_EQ(Json::doubleField(object, "d"), 2.5);
    EXPECT_EQ(Json::int64Field(nlohmann::json::array({1}), "n", 3), 3);
    EXPECT_EQ(Json::textField(nlohmann::json("text"), "n"), "");
}

TEST(Json, NumberTextIsShortestWithoutTrailingZero) {
    // The shortest text that reads back as the same double: 0.1 needs one digit, but 0.1 + 0.2 is
    // not the same double as 0.3 and needs seventeen.
    std::pair<double, const char*> rows[] = {
        {3.0, "3"},         {0.1, "0.1"},         {0.1 + 0.2, "0.30000000000000004"},
        {-2.5, "-2.5"},     {1e20, "1e+20"},      {123456789.0, "123456789"},
        {1.0 / 0.0, "inf"}, {-1.0 / 0.0, "-inf"},
    };
    for (const auto& [value, text] : rows)
        EXPECT_EQ(Json::numberText(value), text);
}

// The outside conformance suite: y_ must parse, n_ must fail cleanly, i_ may go either way but must not crash.
TEST(Json, ConformanceSuite) {
    const char* root = std::getenv("QUILLORY_TESTDATA_DIR");
    std::filesystem::path folder = std::filesystem::path(root ? root : "") / "json-test-suite" / "test_parsing";
    std::error_code ec;
    // A missing suite fails the test rather than skipping it. root is tested too, since without it
    // the path would be relative to the working directory.
    ASSERT_TRUE(root && std::filesystem::is_directory(folder, ec)) << "tests/data/json-test-suite is missing";
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".json")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        auto parsed = Json::parse(bytes.str());
        // rfind with position 0 is a prefix test; files starting with i_ match neither branch, so
        // either result passes.
        if (name.rfind("y_", 0) == 0) {
            EXPECT_TRUE(parsed.ok()) << name;
        } else if (name.rfind("n_", 0) == 0) {
            EXPECT_FALSE(parsed.ok()) << name;
        }
        // Whatever parsed must also be written out without throwing, i_ files included.
        if (parsed.ok())
            (void)Json::dump(*parsed);
        ++checked;
    }
    // Keeps the test from passing on a folder that is empty or only partly filled.
    EXPECT_GT(checked, 300);
}

} // namespace
