// One envelope reader under both channels: the same bodies through the request channel's mapping and the HTTP
// commands' reading, each with its own rule for the code.
#include "Classes/Network/ATNetwork.h"
#include "Classes/Network/ATResponseEnvelope.h"
#include "Classes/Network/ATUdpNetwork.h"

#include <gtest/gtest.h>

namespace {

struct ChannelCase {
    const char* body;
    // Request channel: status, code, message.
    unsigned udpStatus;
    std::int32_t udpCode;
    std::optional<std::string> udpMessage;
    // HTTP command: ok, code, message.
    bool httpOk;
    long httpCode;
    std::optional<std::string> httpMessage;
};

TEST(ATResponseEnvelope, BothChannelsReadCodeAndMessageTheSameWay) {
    const std::optional<std::string> none;
    const std::string notEnvelope = "返回内容格式错误";
    std::vector<ChannelCase> cases = {
        {R"({"code":0,"msg":"好"})", 0, 0, "好", true, 0, "好"},
        {R"({"code":0.0,"msg":"好"})", 0, 0, "好", true, 0, "好"},
        {R"({"code":2001.0,"msg":"坏"})", 3, 2001, "坏", true, 2001, "坏"},
        {R"({"code":2001.7,"msg":"坏"})", 3, 2001, "坏", true, 2001, "坏"},
        {R"({"code":-3.2})", 3, -3, none, true, -3, none},
        // Where the rules part: the request channel wants the text "0", the commands the number 0.
        {R"({"code":0.5})", 3, 0, none, true, 0, none},
        {R"({"code":"00"})", 3, 0, none, true, 0, none},
        {R"({"code":"2001x","msg":"m"})", 3, 2001, "m", false, -2, notEnvelope},
        // A message that is not a text is handed on as its JSON text by both; null is no message.
        {R"({"code":5,"msg":12})", 3, 5, "12", true, 5, "12"},
        {R"({"code":5,"msg":{"a":[1,"x"]}})", 3, 5, R"({"a":[1,"x"]})", true, 5, R"({"a":[1,"x"]})"},
        {R"({"code":5,"msg":true})", 3, 5, "true", true, 5, "true"},
        {R"({"code":5,"msg":null})", 3, 5, none, true, 5, none},
        // No usable code: no envelope on either channel.
        {R"({"code":true,"msg":"m"})", 3, -2, "Json解析错误", false, -2, notEnvelope},
        {R"({"code":null})", 3, -2, "Json解析错误", false, -2, notEnvelope},
        {R"({"msg":"m"})", 3, -2, "Json解析错误", false, -2, notEnvelope},
        {R"([0])", 3, -2, "Json解析错误", false, -2, notEnvelope},
        {R"({"code":1e400})", 3, -2, "Json解析错误", false, -2, notEnvelope},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        auto udp = ATUdpNetwork::mapAnswer(0, c.body);
        EXPECT_EQ(udp.status, c.udpStatus);
        EXPECT_EQ(udp.code, c.udpCode);
        EXPECT_EQ(udp.message, c.udpMessage);
        std::string text = c.body;
        auto http = ATNetwork::readEnvelope(std::vector<std::uint8_t>(text.begin(), text.end()));
        EXPECT_EQ(http.ok, c.httpOk);
        EXPECT_EQ(http.code, c.httpCode);
        EXPECT_EQ(http.message, c.httpMessage);
    }
}

TEST(ATResponseEnvelope, DataIsHandedOnAsItStands) {
    auto envelope = ATResponseEnvelope::read(R"({"code":"0","data":[{"id":1}]})");
    ASSERT_TRUE(envelope);
    EXPECT_EQ(envelope->codeText, "0");
    EXPECT_EQ(envelope->codeNumber, 0);
    EXPECT_EQ(envelope->data, nlohmann::json::parse(R"([{"id":1}])"));
    EXPECT_FALSE(ATResponseEnvelope::read(R"({"code":0})")->data) << "no data member, no data";
    EXPECT_EQ(ATResponseEnvelope::read(R"({"code":0,"data":null})")->data, nlohmann::json()) << "null is a value";
}

} // namespace
