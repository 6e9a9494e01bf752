// The frame reader against streams cut at every byte, broken payloads and oversized lengths.
#include "kits/imclient/ServiceFrame.h"

#include <gtest/gtest.h>

using imclient::FrameReader;

TEST(ServiceFrame, FramesSurviveAnySplitOfTheStream) {
    std::string stream = imclient::encodeFrame({{"type", "resp"}, {"id", 7}, {"data", "体"}}) +
                         imclient::encodeFrame({{"type", "pong"}});
    // Feed one byte at a time: every header and payload boundary falls inside a feed at some point.
    FrameReader reader;
    std::vector<std::string> types;
    for (char c : stream) {
        reader.feed(&c, 1);
        for (auto r = reader.next(); r.status == FrameReader::Status::Frame; r = reader.next())
            types.push_back(r.type);
    }
    EXPECT_EQ(types, (std::vector<std::string>{"resp", "pong"}));
    EXPECT_EQ(reader.bufferedBytes(), 0u);
}

TEST(ServiceFrame, HeaderIsBigEndianPayloadLength) {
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
        EXPECT_EQ(reader.next().status, FrameReader::Status::Malformed);
        auto good = reader.next();
        EXPECT_EQ(good.status, FrameReader::Status::Frame);
        EXPECT_EQ(good.type, "pong");
    }
}

TEST(ServiceFrame, OversizedLengthBreaksTheStreamForGood) {
    FrameReader reader(16);
    std::string stream = imclient::encodeRawFrame(std::string(17, ' ')) + imclient::encodeFrame({{"type", "pong"}});
    reader.feed(stream.data(), 4); // the header alone is enough to refuse it
    EXPECT_EQ(reader.next().status, FrameReader::Status::Oversized);
    reader.feed(stream.data() + 4, stream.size() - 4);
    EXPECT_EQ(reader.next().status, FrameReader::Status::Oversized);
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
    EXPECT_EQ(r.payload["data"].get<std::string>().substr(0, 1), "a");
}
