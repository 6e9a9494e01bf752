// The frame reader against streams cut at every byte, broken payloads and oversized lengths.
#include "kits/imclient/ServiceFrame.h"

#include <gtest/gtest.h>

using imclient::FrameReader;

// The tests encode frames, a 4-byte length followed by the payload, and push them through
// FrameReader. feed buffers bytes and next hands out one result, so a caller repeats next until
// the status is no longer Frame. A malformed payload costs just its own frame, while an oversized
// length stops the reader until reset. The last test holds encodeRequestFrame to the bytes that
// encodeFrame gives for the same object.
TEST(ServiceFrame, FramesSurviveAnySplitOfTheStream) {
    std::string stream = imclient::encodeFrame({{"type", "resp"}, {"id", 7}, {"data", "体"}}) +
                         imclient::encodeFrame({{"type", "pong"}});
    // Feed one byte at a time: every header and payload boundary falls inside a feed at some point.
    FrameReader reader;
    std::vector<std::string> types;
    for (char c : stream) {
        reader.feed(&c, 1);
        // The loop ends on whatever status is not Frame, which includes a frame that is still
        // incomplete, so most bytes fed here yield nothing.
        for (auto r = reader.next(); r.status == FrameReader::Status::Frame; r = reader.next())
            types.push_back(r.type);
    }
    EXPECT_EQ(types, (std::vector<std::string>{"resp", "pong"}));
    EXPECT_EQ(reader.bufferedBytes(), 0u);
}

TEST(ServiceFrame, HeaderIsBigEndianPayloadLength) {
    // 0x0102 is 258, picked so that the two low bytes differ: a little-endian header would read 02
    // 01 00 00. The length leaves out the header itself, hence 262 bytes in total.
    std::string frame = imclient::encodeRawFrame(std::string(0x0102, 'x'));
    ASSERT_EQ(frame.size(), 4u + 0x0102);
    EXPECT_EQ(frame.substr(0, 4), std::string("\x00\x00\x01\x02", 4));
}

TEST(ServiceFrame, BadPayloadsAreSkippedAndTheStreamGoesOn) {
    // A payload nested past what any later walk of it could survive.
    const std::string deep = "{\"type\":\"resp\",\"data\":" + std::string(10000, '[') + std::string(10000, ']') + "}";
    struct Case {
        const char* payload;
    } cases[] = {{"not json"},  {"[1,2]"}, {"{\"no\":\"type\"}"}, {"{\"type\":5}"}, {""}, {"{\"type\":\"a\xff\"}"},
                 {deep.c_str()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        FrameReader reader;
        std::string stream = imclient::encodeRawFrame(c.payload) + imclient::encodeFrame({{"type", "pong"}});
        reader.feed(stream.data(), stream.size());
        // The bad payloads sit in frames with a correct length, so the reader knows where the next
        // frame begins and can step over them. The empty payload is a header of four zero bytes
        // and counts as malformed, not as a lack of data.
        EXPECT_EQ(reader.next().status, FrameReader::Status::Malformed);
        auto good = reader.next();
        EXPECT_EQ(good.status, FrameReader::Status::Frame);
        EXPECT_EQ(good.type, "pong");
    }
}

TEST(ServiceFrame, OversizedLengthBreaksTheStreamForGood) {
    FrameReader reader(16);
    // 17 is the smallest length over the limit of 16. The pong payload has 15 bytes and would pass
    // by itself, so the second refusal comes from the reader's state and not from that frame.
    std::string stream = imclient::encodeRawFrame(std::string(17, ' ')) + imclient::encodeFrame({{"type", "pong"}});
    reader.feed(stream.data(), 4); // the header alone is enough to refuse it
    EXPECT_EQ(reader.next().status, FrameReader::Status::Oversized);
    reader.feed(stream.data() + 4, stream.size() - 4);
    EXPECT_EQ(reader.next().status, FrameReader::Status::Oversized);
    // Reset drops both the refusal and the buffered bytes, and the 12-byte payload that follows is
    // read normally.
    reader.reset();
    std::string ok = imclient::encodeFrame({{"type", "a"}});
    reader.feed(ok.data(), ok.size());
    EXPECT_EQ(reader.next().status, FrameReader::Status::Frame);
}

TEST(ServiceFrame, BrokenUtf8InTextsIsReplacedNotThrown) {
    std::string frame = imclient::encodeFrame({{"type", "msg"}, {"data", std::string("a\xff\xfe")}});
    FrameReader reader;
    reader.feed(frame.data(), frame.size());
    auto r = reader.next();
    ASSERT_EQ(r.status, FrameReader::Status::Frame);
    // Just the intact first character is checked; what takes the place of the broken bytes is left
    // open here.
    EXPECT_EQ(r.payload["data"].get<std::string>().substr(0, 1), "a");
}

TEST(ServiceFrame, RequestFrameHasTheBytesOfTheEncodedObject) {
    std::string controls;
    // The loop includes the zero byte, which a std::string can hold but a C string would end at.
    for (int c = 0; c < 0x20; ++c)
        controls.push_back(static_cast<char>(c));
    controls += "\x7f";
    // The dumped parameters are JSON text themselves, so their quotes and backslashes have to be
    // escaped a second time inside the frame.
    const nlohmann::json params = {{"page", "1"}, {"text", "他说\"好\"\\ \n"}, {"n", 2}};
    struct Case {
        const char* what;
        std::uint64_t id;
        std::string cmd, data;
    };
    const Case cases[] = {
        {"empty texts", 0, "", ""},
        {"a usual call", 42, "qly.brand.list", params.dump(2)},
        {"every control character", 7, "c", controls},
        {"quotes, backslashes, slashes", 8, "a\"b\\c/d", "\"\\\""},
        {"Chinese and emoji", 9, "qly.会员", "表情 \xF0\x9F\x98\x80 \xE2\x9A\xA0\xEF\xB8\x8F"},
        {"the largest id", UINT64_MAX, "x", "y"},
        // Broken UTF-8: a lone continuation byte, a cut sequence, an overlong form, a surrogate, bytes past U+10FFFF.
        {"lone continuation", 1, "a\x80z", "\xbf"},
        {"cut sequence", 2, "\xe4\xb8", "ok \xe4\xb8"},
        {"overlong", 3, "\xc0\xaf", "\xe0\x80\xaf"},
        {"surrogate", 4, "\xed\xa0\x80", "x\xed\xbf\xbfy"},
        {"past the last code point", 5, "\xf4\x90\x80\x80", "\xf5\x80\x80\x80\xff"},
    };
    for (const Case& c : cases) {
        // The general encoder serves as the reference, so a match covers key order, escaping and
        // the treatment of broken UTF-8 in one comparison.
        const std::string expected =
            imclient::encodeFrame({{"type", "req"}, {"id", c.id}, {"cmd", c.cmd}, {"data", c.data}});
        EXPECT_EQ(imclient::encodeRequestFrame(c.id, c.cmd, c.data), expected) << c.what;
    }
}
