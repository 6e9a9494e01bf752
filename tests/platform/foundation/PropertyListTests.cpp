// Property lists in both forms, what outside bytes can do to the reader, and composed character sequences.
#include "foundation/ComposedCharacters.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSPropertyListSerialization.h"
#include "support/TestSandbox.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using PL = NSPropertyListSerialization;

namespace {

std::vector<uint8_t> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

nlohmann::json sample() {
    return {{"faces", {"[微笑]", "[大笑]"}},
            {"count", -3},
            {"ratio", 0.25},
            {"on", true},
            {"blob", nlohmann::json::binary({0, 1, 255})},
            {"nested", {{"deeper", nlohmann::json::array({1, "two"})}}}};
}

} // namespace

TEST(PropertyListTest, BothFormsRoundTripEveryValueKind) {
    for (auto format : {NSPropertyListFormat::xml, NSPropertyListFormat::binary}) {
        auto bytes = PL::dataWithPropertyList(sample(), format);
        ASSERT_TRUE(bytes);
        auto back = PL::propertyListWithData(*bytes);
        ASSERT_TRUE(back) << back.error().message;
        EXPECT_EQ(*back, sample());
    }
    auto xml = PL::dataWithPropertyList(sample(), NSPropertyListFormat::xml);
    EXPECT_NE(std::string(xml->begin(), xml->end()).find("<key>faces</key>"), std::string::npos);
    auto bin = PL::dataWithPropertyList(sample(), NSPropertyListFormat::binary);
    EXPECT_EQ(std::string(bin->begin(), bin->begin() + 8), "bplist00");
    EXPECT_FALSE(PL::dataWithPropertyList(nlohmann::json::array({nullptr}), NSPropertyListFormat::xml));
}

TEST(PropertyListTest, HandWrittenXmlWithADateReads) {
    const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict><key>10</key><string>😀</string><key>when</key><date>2001-01-01T00:01:40Z</date></dict></plist>)";
    auto v = PL::propertyListWithData(bytesOf(xml));
    ASSERT_TRUE(v);
    EXPECT_EQ((*v)["10"], "😀");
    EXPECT_DOUBLE_EQ((*v)["when"].get<double>(), 978307200.0 + 100);
}

TEST(PropertyListTest, BadBytesAreErrorsNotCrashes) {
    auto good = *PL::dataWithPropertyList(sample(), NSPropertyListFormat::binary);
    std::vector<std::vector<uint8_t>> bad = {
        {},
        bytesOf("not a plist"),
        bytesOf("<plist><array><string>unterminated"),
        bytesOf("bplist00"),
        std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2),
    };
    // Every byte of a valid binary list flipped in turn: each answer is a value or an error.
    for (std::size_t i = 0; i < good.size(); ++i) {
        auto copy = good;
        copy[i] ^= 0xFF;
        bad.push_back(copy);
    }
    for (const auto& b : bad)
        (void)PL::propertyListWithData(b);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_FALSE(PL::propertyListWithData(bad[i])) << "case " << i;

    std::string deep = "<plist>";
    for (int i = 0; i < 2000; ++i)
        deep += "<array>";
    auto tooDeep = PL::propertyListWithData(bytesOf(deep));
    EXPECT_FALSE(tooDeep);
}

// A binary list of arrays nested `levels` deep (each array holds the next; the last is empty), optionally with a
// reference from the deepest array back to the top.
std::vector<uint8_t> nestedBinaryList(std::uint32_t levels, bool cycle = false) {
    std::vector<uint8_t> out{'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    const auto put32 = [&](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<uint8_t>(v >> shift));
    };
    std::vector<std::uint32_t> offsets;
    for (std::uint32_t i = 0; i < levels; ++i) {
        offsets.push_back(static_cast<std::uint32_t>(out.size()));
        const bool last = i + 1 == levels;
        if (last && !cycle) {
            out.push_back(0xA0);
        } else {
            out.push_back(0xA1);
            put32(last ? 0 : i + 1);
        }
    }
    const auto table = static_cast<std::uint32_t>(out.size());
    for (auto offset : offsets)
        put32(offset);
    out.insert(out.end(), {0, 0, 0, 0, 0, 0, 4, 4});
    const auto put64 = [&](std::uint64_t v) {
        put32(static_cast<std::uint32_t>(v >> 32));
        put32(static_cast<std::uint32_t>(v));
    };
    put64(levels);
    put64(0);
    put64(table);
    return out;
}

// libplist reads nested containers by recursion: a binary list 100,000 deep overflowed its stack. It is refused at
// the reader's own depth limit before libplist sees it; one within the limit still reads.
TEST(PropertyListTest, BinaryListsNestedPastTheLimitAreRefused) {
    EXPECT_FALSE(PL::propertyListWithData(nestedBinaryList(100000)));
    EXPECT_FALSE(PL::propertyListWithData(nestedBinaryList(PL::kMaximumDepth + 10)));
    EXPECT_FALSE(PL::propertyListWithData(nestedBinaryList(3, true))) << "an array inside itself";
    auto shallow = PL::propertyListWithData(nestedBinaryList(20));
    ASSERT_TRUE(shallow);
    EXPECT_TRUE(shallow->is_array());
}

// The library under the reader asserts on a text holding a NUL, so such lists are refused before it sees them; a
// character reference to another character still reads.
TEST(PropertyListTest, TextsHoldingANulAreRefused) {
    auto binaryWith = [](const std::string& find, const std::string& put) {
        auto bytes = *PL::dataWithPropertyList({{"kq", "vzw"}}, NSPropertyListFormat::binary);
        std::string text(bytes.begin(), bytes.end());
        auto at = text.find(find);
        EXPECT_NE(at, std::string::npos);
        text.replace(at, find.size(), put);
        return bytesOf(text);
    };
    const std::string head = "<plist version=\"1.0\"><dict><key>";
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"xml string", bytesOf(head + "k</key><string>a" + std::string(1, '\0') + "b</string></dict></plist>")},
        {"xml key", bytesOf(head + "a" + std::string(1, '\0') + "b</key><string>v</string></dict></plist>")},
        {"xml reference", bytesOf(head + "a&#0;</key><string>v</string></dict></plist>")},
        {"xml hex reference", bytesOf(head + "k</key><string>&#x000;</string></dict></plist>")},
        {"binary key", binaryWith("kq", std::string("k\0", 2))},
        {"binary string", binaryWith("vzw", std::string("v\0w", 3))},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_FALSE(PL::propertyListWithData(bytes)) << name;
    auto line = PL::propertyListWithData(bytesOf(head + "k</key><string>a&#10;b</string></dict></plist>"));
    ASSERT_TRUE(line);
    EXPECT_EQ((*line)["k"], "a\nb");
}

TEST(PropertyListTest, FileReadersAnswerEmptyForMissingCorruptOrOtherShapes) {
    TestSandbox sandbox;
    auto& fm = NSFileManager::defaultManager();
    const std::string list = sandbox.path("list.plist"), dict = sandbox.path("dict.plist"),
                      corrupt = sandbox.path("corrupt.plist");
    ASSERT_TRUE(fm.writeAtomically(list, *PL::dataWithPropertyList({"[a]"}, NSPropertyListFormat::binary)));
    ASSERT_TRUE(fm.writeAtomically(dict, *PL::dataWithPropertyList({{"1", "x"}}, NSPropertyListFormat::xml)));
    ASSERT_TRUE(fm.writeAtomically(corrupt, std::string_view("<plist><dict><key>")));

    EXPECT_EQ(PL::arrayWithContentsOfFile(list), nlohmann::json({"[a]"}));
    EXPECT_EQ(PL::dictionaryWithContentsOfFile(dict), nlohmann::json({{"1", "x"}}));
    EXPECT_EQ(PL::arrayWithContentsOfFile(dict), nlohmann::json::array());
    EXPECT_EQ(PL::dictionaryWithContentsOfFile(list), nlohmann::json::object());
    EXPECT_EQ(PL::arrayWithContentsOfFile(corrupt), nlohmann::json::array());
    EXPECT_EQ(PL::arrayWithContentsOfFile(sandbox.path("missing.plist")), nlohmann::json::array());
    EXPECT_FALSE(PL::propertyListWithContentsOfFile(sandbox.path("missing.plist")));
}

TEST(ComposedCharactersTest, SequencesKeepPairsMarksAndJoinedEmojiWhole) {
    struct Case {
        std::string text;
        std::size_t index;
        NSRange expected;
    } cases[] = {
        {"ab", 1, {1, 1}},
        {"a😀", 2, {1, 2}},                  // the low half of a pair
        {"e\u0301x", 0, {0, 2}},            // a letter and its combining mark
        {"👍🏽", 3, {0, 4}},            // a skin-tone modifier
        {"x👨‍👩‍👧", 8, {1, 8}}, // a joined family
        {"🇨🇳🇨🇳", 4, {4, 4}},                // the second of two flags
        {"ab", 2, {2, 0}},                  // past the end
        {"", 0, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf16::rangeOfComposedCharacterSequenceAtIndex(c.text, c.index), c.expected) << c.text;
}
