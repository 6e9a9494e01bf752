// The text-piece reader: which "{" of a part starts its object, what stays plain text, and peer text that only looks
// like pieces.
#include <gtest/gtest.h>

#include "Classes/Model/ATMessageTextSegments.h"

namespace {

TEST(ATMessageTextSegments, SplitTakesTheFirstBraceFromWhichThePartParses) {
    struct Case {
        const char* content;
        std::vector<std::pair<std::string, std::string>> pieces; // before, the object's dump ("null": none)
        std::string tail;
    };
    const Case cases[] = {
        {"hello", {}, "hello"},
        {R"(hi{"type":"2","msg":"smile"}.^|x)", {{"hi", R"({"msg":"smile","type":"2"})"}}, "x"},
        {R"(a{b{"type":"0","msg":"x"}.^|)", {{"a{b", R"({"msg":"x","type":"0"})"}}, ""},
        {R"({{"a":"b"}.^|)", {{"{", R"({"a":"b"})"}}, ""},
        {R"({"a":"{"}.^|)", {{"", R"({"a":"{"})"}}, ""},
        {R"({"msg":"say \"{\" ok","type":"0"}.^|)", {{"", R"({"msg":"say \"{\" ok","type":"0"})"}}, ""},
        {R"({"msg":"a\\","type":"0"}.^|)", {{"", R"({"msg":"a\\","type":"0"})"}}, ""},
        {R"({"msg":"\\\"}","type":"0"}.^|)", {{"", R"({"msg":"\\\"}","type":"0"})"}}, ""},
        {R"(t{"a":{"b":["c"]}}.^|)", {{"t", R"({"a":{"b":["c"]}})"}}, ""},
        {R"({"x":}.^|{"type":"10","uid":"7","name":"Li"}.^|end)",
         {{R"({"x":}.^|)", "null"}, {"", R"({"name":"Li","type":"10","uid":"7"})"}},
         "end"},
        {R"(["a"}.^|)", {{R"(["a"}.^|)", "null"}}, ""},
        {"}.^|", {{"}.^|", "null"}}, ""},
    };
    for (const auto& c : cases) {
        std::string tail;
        const auto pieces = ATMessageTextSegments::split(c.content, &tail);
        ASSERT_EQ(pieces.size(), c.pieces.size()) << c.content;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].before, c.pieces[i].first) << c.content;
            EXPECT_EQ(pieces[i].object.dump(), c.pieces[i].second) << c.content;
        }
        EXPECT_EQ(tail, c.tail) << c.content;
    }
}

TEST(ATMessageTextSegments, TextThatOnlyLooksLikePiecesStaysPlain) {
    // Many openings that never close: one part, all of it plain text.
    std::string content;
    while (content.size() < 200'000)
        content += R"({"x":)";
    content += "}.^|";
    std::string tail;
    const auto pieces = ATMessageTextSegments::split(content, &tail);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_TRUE(pieces[0].object.is_null());
    EXPECT_EQ(pieces[0].before, content);
    EXPECT_EQ(ATMessageTextSegments::readableText(content), content);
}

} // namespace
